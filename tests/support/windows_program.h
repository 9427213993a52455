// Where the native tests find the Windows build's programs that they run
// under Wine: the folder WINDOWS_BIN names (make test points it at the
// 64-bit build on a machine that runs no 32-bit code), else the 32-bit
// build's.
#pragma once

#include <stdlib.h>

#include <string>

inline std::string WindowsProgram(const char* name) {
  const char* folder = getenv("WINDOWS_BIN");
  return std::string(folder && *folder ? folder : WIN32_BIN_DIR) + "/" + name;
}
