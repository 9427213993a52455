/*
 * Fills a table of Xlib calls, looked up by name in the copy already in the process; a name not
 * found leaves a null pointer, which makes LoadXlib return false.
 */
#include "sdl/xlib.h"

#include <dlfcn.h>

template <typename Call>
static void Find(void* library, const char* name, Call* call) {
  *call = reinterpret_cast<Call>(dlsym(library, name));
}

bool LoadXlib(Xlib* x) {
  // RTLD_NOLOAD gives null instead of loading the library.
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return false;
  Find(library, "XInternAtom", &x->internAtom);
  Find(library, "XGetWindowProperty", &x->getWindowProperty);
  Find(library, "XFree", &x->free);
  Find(library, "XSetErrorHandler", &x->setErrorHandler);
  Find(library, "XSync", &x->sync);
  Find(library, "XQueryExtension", &x->queryExtension);
  dlclose(library);  // SDL holds it loaded
  return x->internAtom && x->getWindowProperty && x->free && x->setErrorHandler && x->sync &&
         x->queryExtension;
}
