// The test prefix itself: a crash ends its program at once, so a test that
// crashes fails there and then instead of waiting for ctest's timeout.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/win32/test_files.h"

TEST(TestPrefix, ACrashedProgramEndsAtOnceWithItsExceptionCode) {
  std::string exe = ProgramFolder() + "crash.exe";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info));
  // A debugger would hold it until someone closed its window.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0) << "held by a debugger";
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(code, 0xC0000005u) << "an access violation";
  if (code == STILL_ACTIVE) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}
