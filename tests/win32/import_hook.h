// Replaces an entry of this test program's own import table, so that a test
// can see the arguments the program's code hands to a Windows function (the
// code itself calls it as usual). The replacement usually records, then
// calls the original.
#pragma once

#include <windows.h>

// The original function, or nullptr when `dll` has no such import here.
void* HookImport(const char* dll, const char* function, void* replacement);

// Puts the original back for as long as it is in scope.
class ImportHook {
 public:
  ImportHook(const char* dll, const char* function, void* replacement)
      : dll_(dll), function_(function) {
    original = HookImport(dll, function, replacement);
  }
  ~ImportHook() {
    if (original) HookImport(dll_, function_, original);
  }
  void* original;

 private:
  const char *dll_, *function_;
};
