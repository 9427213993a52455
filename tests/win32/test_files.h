// Scratch folders and files for the tests that run under Wine.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// A new empty folder under the temp folder, e.g. C:\...\Temp\fendra-3f2a.
std::string MakeScratchFolder(const char* name);
void RemoveFolderTree(const std::string& folder);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The whole file, or "<missing>" when it cannot be opened.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// The folder of the running test program, with its backslash.
std::string ProgramFolder();

// Deletes the files it names when it goes out of scope, whatever the test's
// outcome, so that the shared prefix stays as the test found it.
struct DeleteOnExit {
  explicit DeleteOnExit(std::initializer_list<std::string> names) : files(names) {}
  ~DeleteOnExit() {
    for (const std::string& file : files) DeleteFileA(file.c_str());
  }
  std::vector<std::string> files;
};
// The same for a scratch folder and everything in it.
struct RemoveTreeOnExit {
  std::string folder;
  ~RemoveTreeOnExit() { RemoveFolderTree(folder); }
};
