// The main window's status bar as the operator sees it: its parts' texts, read from another
// process.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "driver.h"

namespace e2e {

inline HWND StatusBarOf(HWND window) {
  return FindDescendant(window, [](HWND w) { return ClassOf(w) == "msctls_statusbar32"; });
}

// Sends `message` to a window of another process with a buffer of `size` bytes in that process
// (a message that carries a pointer cannot take one of ours): `buffer` is copied there first
// and back after. False when the buffer could not be made.
inline bool SendWithBuffer(HWND window, UINT message, WPARAM wParam, void* buffer, size_t size) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  SIZE_T moved = 0;
  if (remote) {
    WriteProcessMemory(process, remote, buffer, size, &moved);
    SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, buffer, size, &moved);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return remote != nullptr;
}

// A part's text.
inline std::string PartText(HWND bar, int part) {
  const size_t units = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0)) + 1;
  std::wstring text(units, L'\0');
  if (!SendWithBuffer(bar, SB_GETTEXTW, part, text.data(), units * sizeof(wchar_t))) return "";
  text.resize(wcsnlen(text.c_str(), text.size()));
  return Utf8(text);
}

inline bool PartShows(HWND bar, int part, const std::string& text, DWORD timeoutMs = 10000) {
  const bool shown = WaitUntil([&] { return PartText(bar, part) == text; }, timeoutMs);
  if (!shown) std::fprintf(stderr, "part %d shows \"%s\"\n", part, PartText(bar, part).c_str());
  return shown;
}

}  // namespace e2e
