// For the Windows check programs that test something in a second copy of themselves (the
// single-instance token, an exit code, a pass under other system settings): start this program
// again with some arguments.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace e2e {

struct SelfRun {
  DWORD timeoutMs = 60000;    // after this the copy is ended, and its exit code is 102
  bool sharesOutput = false;  // its standard handles are ours, so what it prints is in our log
};

// Starts this program again with `arguments` and returns its exit code (100 and up when it
// could not be run or did not end in time). With `keep`, returns 0 at once and hands over the
// running process instead.
inline DWORD RunSelf(const std::string& arguments, PROCESS_INFORMATION* keep = nullptr,
                     SelfRun how = {}) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" ";
  commandLine.append(arguments.begin(), arguments.end());  // the arguments are ASCII
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (how.sharesOutput) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::fflush(stdout);
  }
  PROCESS_INFORMATION process{};
  const BOOL inherit = how.sharesOutput ? TRUE : FALSE;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, inherit, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 100;
  }
  if (keep) {
    *keep = process;
    return 0;
  }
  DWORD code = 101;
  if (WaitForSingleObject(process.hProcess, how.timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  } else {
    TerminateProcess(process.hProcess, 102);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

}  // namespace e2e
