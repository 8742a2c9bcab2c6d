// Implementation of roomsim_check's helpers (see check_driver.h). Waits are bounded so a broken
// roomsim fails a check instead of hanging the test; the bounds are generous because the
// programs run under Wine on a loaded machine, and nothing asserts how long anything took.
#include "check_driver.h"

#include <cstdio>

namespace {

constexpr DWORD kStartLimitMs = 60000;
constexpr DWORD kEventLimitMs = 10000;
constexpr LPARAM kClickPoint = 0x90009;  // x = 9, y = 9, where Tavik presses

// Messages to another process never block this test for long.
LRESULT Send(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(wnd, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::wstring FromCodePage(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), n);
  return out;
}

// Paths are in the ANSI code page (they come from the A functions and argv); the arguments in
// UTF-8, so a nick in any script reaches roomsim's UTF-16 command line as it is.
bool StartProcess(const std::string& exe, const std::string& args, PROCESS_INFORMATION& pi,
                  const std::string& pathArgs = "") {
  std::wstring cmd = FromCodePage(CP_ACP, Quote(exe)) + L" " + FromCodePage(CP_UTF8, args) +
                     FromCodePage(CP_ACP, pathArgs);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return true;
  }
  std::printf("     CreateProcess of %s failed, Windows error %lu\n", exe.c_str(), GetLastError());
  std::fflush(stdout);
  return false;
}

}  // namespace

bool Checker::Expect(bool cond, const std::string& what) {
  std::printf("%s %s\n", cond ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  (cond ? passes : failures)++;
  return cond;
}

bool Checker::ExpectEq(const std::string& got, const std::string& want, const std::string& what) {
  bool same = got == want;
  if (!same) std::printf("     got  \"%s\"\n     want \"%s\"\n", got.c_str(), want.c_str());
  return Expect(same, what);
}

bool Checker::ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want,
                          const std::string& what) {
  bool same = got == want;
  if (!same) {
    std::printf("     got %u line(s):\n", static_cast<unsigned>(got.size()));
    for (const auto& l : got) std::printf("       \"%s\"\n", l.c_str());
    std::printf("     want %u line(s):\n", static_cast<unsigned>(want.size()));
    for (const auto& l : want) std::printf("       \"%s\"\n", l.c_str());
  }
  return Expect(same, what);
}

SimProcess::~SimProcess() {
  if (pi_.hProcess) {
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 9);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  for (const auto* p : {&transcript_, &ready_, &events_}) DeleteFileA(p->c_str());
}

bool SimProcess::Start(const std::string& exe, const std::string& args) {
  transcript_ = TempPath("trn");
  ready_ = TempPath("rdy");
  events_ = TempPath("evt");
  DeleteFileA(ready_.c_str());
  std::string files = " --transcript " + Quote(transcript_) + " --ready-file " + Quote(ready_) +
                      " --events " + Quote(events_);
  if (!StartProcess(exe, args, pi_, files)) return false;
  bool ready = WaitUntil(
      [&] {
        return GetFileAttributesA(ready_.c_str()) != INVALID_FILE_ATTRIBUTES ||
               WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0;
      },
      kStartLimitMs);
  if (!ready || GetFileAttributesA(ready_.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  for (const auto& line : ReadLines(ready_)) {
    if (line.rfind("main ", 0) == 0) {
      main_ = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoull(line.substr(5))));
    }
  }
  return main_ != nullptr;
}

int SimProcess::Close() {
  if (!pi_.hProcess) return -1;
  PostMessageA(main_, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi_.hProcess, kEventLimitMs) != WAIT_OBJECT_0) {
    TerminateProcess(pi_.hProcess, 9);
    WaitForSingleObject(pi_.hProcess, 5000);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi_.hProcess, &code);
  return static_cast<int>(code);
}

std::vector<std::string> SimProcess::Transcript() const { return ReadLines(transcript_); }
std::vector<std::string> SimProcess::Events() const { return ReadLines(events_); }
std::vector<std::string> SimProcess::ReadyLines() const { return ReadLines(ready_); }

bool SimProcess::WaitForEvents(const std::string& line, size_t count) const {
  return WaitUntil(
      [&] {
        size_t n = 0;
        for (const auto& e : Events()) {
          if (e == line) ++n;
        }
        return n >= count;
      },
      kEventLimitMs);
}

std::string SimProcess::WaitForEventAfter(const std::string& prefix) const {
  std::string rest;
  WaitUntil(
      [&] {
        for (const auto& e : Events()) {
          if (e.size() > prefix.size() && e.rfind(prefix, 0) == 0) {
            rest = e.substr(prefix.size());
            return true;
          }
        }
        return false;
      },
      kEventLimitMs);
  return rest;
}

bool ParseRect(const std::string& text, RECT& rc) {
  long v[4] = {};
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    size_t used = 0;
    try {
      v[i] = std::stol(text.substr(at), &used);
    } catch (...) {
      return false;
    }
    at += used;
    if (i < 3 && (at >= text.size() || text[at++] != ',')) return false;
  }
  rc = {v[0], v[1], v[2], v[3]};
  return at == text.size() && rc.left < rc.right && rc.top < rc.bottom;
}

int RunToExit(const std::string& exe, const std::string& args) {
  PROCESS_INFORMATION pi{};
  if (!StartProcess(exe, args, pi)) return -1;
  int result = -1;
  if (WaitForSingleObject(pi.hProcess, kStartLimitMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result = static_cast<int>(code);
  } else {
    TerminateProcess(pi.hProcess, 9);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return result;
}

std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out) c = c == '/' ? '\\' : c;
  return out;
}

std::string TempPath(const std::string& tag) {
  char dir[MAX_PATH] = {};
  char file[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  GetTempFileNameA(dir, tag.c_str(), 0, file);
  DeleteFileA(file);  // roomsim creates it when it first writes
  return file;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return lines;
  std::string data;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
  CloseHandle(f);
  size_t start = 0;
  for (size_t nl; (nl = data.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(data.substr(start, nl - start));
  }
  if (start < data.size()) lines.push_back(data.substr(start) + "<no line end>");
  return lines;
}

std::vector<HWND> RoomWindows(DWORD pid) {
  std::vector<HWND> rooms;
  for (HWND w = FindWindowA(nullptr, nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char caption[256] = {};
    int n = GetWindowTextA(w, caption, 255);
    if (n == 0) continue;
    std::string head = std::string(caption, static_cast<size_t>(n)).substr(0, 57);
    if (head.find(": Video Chat Room") == std::string::npos &&
        head.find(", Topic: ") == std::string::npos) {
      continue;
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) rooms.push_back(w);
  }
  return rooms;
}

HWND TopLevelByTitle(DWORD pid, const std::string& title) {
  for (HWND w = FindWindowA(nullptr, title.c_str()); w;
       w = FindWindowExA(nullptr, w, nullptr, title.c_str())) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid) return w;
  }
  return nullptr;
}

int TextLength(HWND wnd) { return static_cast<int>(Send(wnd, WM_GETTEXTLENGTH, 0, 0)); }

std::string Text(HWND wnd) {
  int n = TextLength(wnd);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  LRESULT got =
      Send(wnd, WM_GETTEXT, static_cast<WPARAM>(n) + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

bool SetText(HWND wnd, const std::string& text) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(wnd, WM_SETTEXT, text.size(), reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

std::wstring Utf16(const std::string& utf8) { return FromCodePage(CP_UTF8, utf8); }

std::string Utf8(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring WideText(HWND wnd) {
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &n)) return {};
  std::wstring text(n + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(wnd, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &got)) {
    return {};
  }
  text.resize(got < n ? got : n);
  return text;
}

std::string TextW(HWND wnd) { return Utf8(WideText(wnd)); }

bool SetTextW(HWND wnd, const std::string& utf8) {
  const std::wstring text = Utf16(utf8);
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

std::string ListTextW(HWND list, int index) {
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0, SMTO_ABORTIFHUNG,
                           5000, &n) ||
      static_cast<LRESULT>(n) == LB_ERR) {
    return {};
  }
  std::wstring text(n + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got) ||
      static_cast<LRESULT>(got) == LB_ERR) {
    return {};
  }
  text.resize(got < n ? got : n);
  return Utf8(text);
}

bool Answers(HWND wnd, DWORD limitMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, limitMs, &result) != 0;
}

namespace {
BOOL CALLBACK CountDown(HWND wnd, LPARAM lp) {
  auto* state = reinterpret_cast<std::pair<int, HWND>*>(lp);
  if (--state->first == 0) {
    state->second = wnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND NthDescendant(HWND parent, int n) {
  std::pair<int, HWND> state{n, nullptr};
  EnumChildWindows(parent, CountDown, reinterpret_cast<LPARAM>(&state));
  return state.second;
}

std::string ClassOf(HWND wnd) {
  char cls[64] = {};
  GetClassNameA(wnd, cls, sizeof cls);
  return cls;
}

void PostClick(HWND button, const std::vector<UINT>& messages) {
  for (UINT m : messages) PostMessageA(button, m, 0, kClickPoint);
}

bool PressSend(HWND box, HWND button, int maxPasses) {
  for (int pass = 0; pass < maxPasses; ++pass) {
    if (TextLength(box) == 0) return true;
    PostClick(button, {WM_LBUTTONDOWN});
    Sleep(1);  // stands in for Tavik's event-processing pass
    PostClick(button, {WM_LBUTTONDOWN});
    Sleep(10);
    if (TextLength(box) == 0) return true;
    PostClick(button, {WM_LBUTTONUP});
    Sleep(10);
  }
  return TextLength(box) == 0;
}

bool WaitUntil(const std::function<bool()>& cond, DWORD limitMs) {
  DWORD start = GetTickCount();
  while (!cond()) {
    if (GetTickCount() - start >= limitMs) return false;
    Sleep(20);
  }
  return true;
}

void MouseMoveTo(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  int w = GetSystemMetrics(SM_CXSCREEN);
  int h = GetSystemMetrics(SM_CYSCREEN);
  // Absolute coordinates run 0..65535 over the screen; aim at the pixel's centre.
  in.mi.dx = static_cast<LONG>((screen.x * 65536LL + 32768) / w);
  in.mi.dy = static_cast<LONG>((screen.y * 65536LL + 32768) / h);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

void MouseButton(DWORD flag) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flag;
  SendInput(1, &in, sizeof in);
}
