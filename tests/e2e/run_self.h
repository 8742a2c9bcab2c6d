// For the Windows check programs that test something in a second copy of themselves (the
// single-instance token, an exit code): start this program again with some arguments.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Starts this program again with `arguments` and returns its exit code (100 and up when it
// could not be run or did not end within a minute). With `keep`, returns 0 at once and hands
// over the running process instead.
inline DWORD RunSelf(const std::string& arguments, PROCESS_INFORMATION* keep = nullptr) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string commandLine = std::string("\"") + self + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 100;
  }
  if (keep) {
    *keep = process;
    return 0;
  }
  DWORD code = 101;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  } else {
    TerminateProcess(process.hProcess, 102);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace e2e
