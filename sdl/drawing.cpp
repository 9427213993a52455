/*
 * Chooses between SDL's renderer and the window's own pixels. The player's wish and the facts
 * about the display are gathered separately, and the choice is worked out from those two alone, so
 * it can be tried without a window or a server. The facts come from the environment, the X
 * connection behind an existing window, and the device folder.
 */
#include "sdl/drawing.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sdl/xlib.h"

DrawingWish ReadDrawingWish(const char* asked) {
  if (asked && SDL_strcasecmp(asked, "software") == 0) return WISH_SOFTWARE;
  if (asked && SDL_strcasecmp(asked, "gpu") == 0) return WISH_GPU;
  return WISH_NONE;
}

DrawingPath ChooseDrawing(DrawingWish wish, const DisplayOffers& offers) {
  // A wish settles it before any offer is looked at, so "gpu" holds even where the card test below
  // would fail.
  if (wish == WISH_SOFTWARE) return DRAW_INTO_WINDOW;
  if (wish == WISH_GPU) return DRAW_WITH_RENDERER;
  // Elsewhere (Wayland, the console) SDL 2 has no window pixels without a
  // renderer of its own.
  if (!offers.x11) return DRAW_WITH_RENDERER;
  // All three are needed: over ssh the server may offer DRI3, but localConnection is false and the
  // frame goes into the window.
  bool card = offers.directRendering && offers.localConnection && offers.renderNode;
  return card && !offers.softwareGlAsked ? DRAW_WITH_RENDERER : DRAW_INTO_WINDOW;
}

static bool EnvironmentSet(const char* name) {
  const char* value = SDL_getenv(name);
  // Empty and "0" count as unset, so LIBGL_ALWAYS_SOFTWARE=0 does not rule out the card.
  return value && value[0] && SDL_strcmp(value, "0") != 0;
}

static bool SoftwareGlAsked() {
  const char* gallium = SDL_getenv("GALLIUM_DRIVER");
  if (gallium && (SDL_strcmp(gallium, "llvmpipe") == 0 || SDL_strcmp(gallium, "softpipe") == 0 ||
                  SDL_strcmp(gallium, "swr") == 0)) {
    return true;
  }
  return EnvironmentSet("LIBGL_ALWAYS_SOFTWARE");
}

// A render node is where Mesa finds a card to draw with; without one it
// draws in software whatever the server offers.
static bool RenderNodeOpenable() {
  DIR* folder = opendir("/dev/dri");
  if (!folder) return false;
  bool found = false;
  while (struct dirent* entry = readdir(folder)) {
    if (SDL_strncmp(entry->d_name, "renderD", 7) != 0) continue;
    // Room enough: 9 characters of folder, a name of at most 255 and the final null make 265.
    char path[300];
    snprintf(path, sizeof path, "/dev/dri/%s", entry->d_name);
    if (access(path, R_OK | W_OK) == 0) found = true;
  }
  closedir(folder);
  return found;
}

DisplayOffers AskTheDisplay(SDL_Window* window) {
  DisplayOffers offers = {};
  offers.softwareGlAsked = SoftwareGlAsked();
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller has, so it must be set
  // before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return offers;
  offers.x11 = true;
  Xlib x;
  // With x11 set and the rest still false, the choice falls to the window's pixels unless the
  // player wished otherwise.
  if (!LoadXlib(&x)) return offers;
  Display* display = info.info.x11.display;
  int opcode, event, error;
  offers.directRendering = x.queryExtension(display, "DRI3", &opcode, &event, &error) ||
                           x.queryExtension(display, "DRI2", &opcode, &event, &error);
  // ssh's forwarding reaches the server over TCP, where no card is shared.
  struct sockaddr_storage address;
  socklen_t length = sizeof address;
  offers.localConnection =
      getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
      address.ss_family == AF_UNIX;
  offers.renderNode = RenderNodeOpenable();
  return offers;
}
