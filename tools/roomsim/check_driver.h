// Test-side helpers for roomsim_check: start roomsim as a separate process, find its windows the
// way Tavik does (top-level Z-order walk, direct children by class or caption, the 26th
// descendant), press Send the way Tavik does, inject real mouse input, and read back the
// transcript and events files. Everything here talks to roomsim only through its windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Counts failed expectations; each check prints one "ok"/"FAIL" line.
struct Checker {
  int failures = 0;
  int passes = 0;
  bool Expect(bool cond, const std::string& what);
  bool ExpectEq(const std::string& got, const std::string& want, const std::string& what);
  bool ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want,
                   const std::string& what);
};

class SimProcess {
 public:
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess();

  // Starts `exe` with `args` (UTF-8, passed on as UTF-16) plus its own transcript, ready and
  // events files, and waits until the ready file appears (false when the process exits first
  // or never gets ready).
  bool Start(const std::string& exe, const std::string& args);
  // Closes the main window and waits for the exit; returns the exit code, or -1 when the
  // process had to be terminated.
  int Close();

  DWORD pid() const { return pi_.dwProcessId; }
  HWND mainWindow() const { return main_; }
  std::vector<std::string> Transcript() const;
  std::vector<std::string> Events() const;
  std::vector<std::string> ReadyLines() const;
  // Waits until the events file holds at least `count` lines equal to `line`.
  bool WaitForEvents(const std::string& line, size_t count) const;
  // Waits for the first event line starting with `prefix`; returns the rest of it, or "" .
  std::string WaitForEventAfter(const std::string& prefix) const;

 private:
  PROCESS_INFORMATION pi_{};
  std::string transcript_, ready_, events_;
  HWND main_ = nullptr;
};

// "L,T,R,B" -> RECT; false when malformed.
bool ParseRect(const std::string& text, RECT& rc);

// Runs `exe args` (args in UTF-8) to completion (bounded) and returns its exit code, -1 on
// time-out.
int RunToExit(const std::string& exe, const std::string& args);

std::string WindowsPath(const std::string& path);  // "/x/y" -> "Z:\x\y" under Wine
std::string TempPath(const std::string& tag);
std::vector<std::string> ReadLines(const std::string& path);

// Tavik's room search, limited to windows of `pid`: every top-level window, in Z order, whose
// first 57 caption characters hold ": Video Chat Room" or ", Topic: ".
std::vector<HWND> RoomWindows(DWORD pid);
HWND TopLevelByTitle(DWORD pid, const std::string& title);
std::string Text(HWND wnd);  // WM_GETTEXTLENGTH + WM_GETTEXT, as Tavik reads
int TextLength(HWND wnd);
bool SetText(HWND wnd, const std::string& text);  // false when roomsim did not answer
// The same through the W messages: the text as UTF-16, or given and returned as UTF-8.
std::wstring WideText(HWND wnd);
std::string TextW(HWND wnd);
bool SetTextW(HWND wnd, const std::string& utf8);
std::string ListTextW(HWND list, int index);  // LB_GETTEXT, "" when there is no such row
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);
// Whether the thread of `wnd` answers a WM_NULL within `limitMs`.
bool Answers(HWND wnd, DWORD limitMs);
HWND NthDescendant(HWND parent, int n);  // 1-based, EnumChildWindows order; null if fewer
std::string ClassOf(HWND wnd);

// Tavik's press loop: while the box holds text, post down, (pass), down, wait, up, wait; at most
// `maxPasses` rounds. Returns true once the box is empty.
bool PressSend(HWND box, HWND button, int maxPasses);
void PostClick(HWND button, const std::vector<UINT>& messages);

bool WaitUntil(const std::function<bool()>& cond, DWORD limitMs);

// Real input through SendInput.
void MouseMoveTo(POINT screen);
void MouseButton(DWORD flag);  // MOUSEEVENTF_LEFTDOWN, ..._RIGHTUP, ...
