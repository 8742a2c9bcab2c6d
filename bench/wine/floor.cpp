// The floor of the benchmark: a bare Win32 window that does, call for call, what one part of
// tavik.exe does, and nothing else, so that each of Tavik's figures can be set beside what the
// same work costs without the program around it (its model, renderer and services). Which
// parts run is chosen on the command line:
//
//   --timer MS         a window timer of MS ms; the tick below. Tavik has no poll: it waits for
//                      input events, its room search runs on a 1 s timer, and it reads the
//                      keys' state on a 10 ms timer only while a window with higher rights has
//                      the focus. 10 ms is that period, and the one of the poll it once had.
//   --no-timer         no timer at all (as without --timer): the window only waits in
//                      GetMessage, the floor of a program that waits for events
//   --keys N           N GetAsyncKeyState calls a tick (reading the hotkeys' keys from their
//                      state takes four under Wine)
//   --poll             the former poll tick's own calls: Ctrl, the left button and, while it is
//                      down over the room's pop-up menu, the nick capture (box read, then
//                      emptied)
//   --walk-every N     the room search's walk over the top-level windows every Nth tick
//   --menu             the main window's menu bar; "&AdvCmds > &Punish Timeout > &2 Hrs" types
//                      "/setopt punish_timeout 7200" into the room and presses Send as Tavik does,
//                      "&AdvCmds > &Set Connections" types its line and leaves it in the box
//   --list PATH        a "&Kick" button that reads the reason list PATH and pops up its menu
//   --refill           ... and, as Tavik's renderer did, empties and refills that pop-up from
//                      its entries when it opens (WM_INITMENUPOPUP)
//   --log PATH         appends when each step of a pop-up or a send happened (ms, one a line)
//   --ready-file PATH  written once the window is shown: "pid N" and "main HWND"
//   --split N          ... in submenus of N entries each instead of one long pop-up
//   --left X, --top Y  the window's top-left corner (80 and centred by default; Tavik centres
//                      its window)
//   --time-keys N      no window: times N rounds of those four GetAsyncKeyState
//                      calls, appends "keys4 MICROSECONDS-A-ROUND" to the --log file and ends
//   --controls         (floor_comctl.exe only) the child windows of Tavik's main window, empty:
//                      a group box, eight buttons, a text box, seven picture and three label
//                      statics, and a tooltip control with a tool on one of the pictures
//   --audio            at the first activation, what Tavik's recording-input display asks
//                      first: COM, the audio endpoint enumerator and its capture endpoints, the
//                      first mixer. Loaded with LoadLibrary, as a delay-loaded DLL would be.
//
// Built three times: floor.exe links only what a bare window needs (user32, gdi32 through it,
// advapi32 for the rights check); floor_tavik_imports.exe (FLOOR_TAVIK_IMPORTS) also imports
// every DLL tavik.exe uses, all loaded at the start, and carries its manifest (common controls
// 6); floor_comctl.exe (FLOOR_COMCTL) only adds the common controls and the manifest, what
// Tavik's first window needs and all it loads at the start now that the rest is delay-loaded.
// Side by side they show what loading the rest at the start would cost.
//
// The calls and their arguments follow src/roomlink/room_link.cpp, desktop_watch.cpp,
// src/win32/platform/win32_desktop.cpp and src/win32/ui/host_dialogs.cpp; when those change,
// this file follows, or the figures compare different work.
#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
// From here on, the GUIDs the headers declare are defined in this file.
#include <initguid.h>
// After initguid.h.
#include <mmdeviceapi.h>

#if defined(FLOOR_TAVIK_IMPORTS) || defined(FLOOR_COMCTL)
#include <commctrl.h>
#endif
#ifdef FLOOR_TAVIK_IMPORTS
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <wincrypt.h>
#include <winsock2.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "win32/ui/sleeping_wait.h"

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kWaitFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
constexpr unsigned kReplyTimeoutMs = 1000;
constexpr int kCaptionBuffer = 255;
constexpr size_t kCaptionExamined = 57;
constexpr int kNickBuffer = 42;
constexpr int kClassBuffer = 7;
constexpr LPARAM kClickPoint = 0x90009;
constexpr DWORD kWaitStepMs = 10;
constexpr DWORD kShowLimitMs = 1000;
constexpr DWORD kPressLimitMs = 5000;
constexpr DWORD kCaptureWindowMs = 1500;
constexpr int kMaxTopLevelWalk = 65536;
constexpr int kKickButton = 100;
constexpr UINT kFirstListId = 20000;
constexpr UINT kPunishTimeout2h = 1002;
constexpr UINT kSetConnections = 407;  // its place in "&AdvCmds", counted from 400

struct Options {
  UINT timerMs = 0;
  int keys = 0;
  bool poll = false;
  int walkEvery = 0;
  bool menu = false;
  std::wstring list;
  bool refill = false;
  std::wstring log;
  std::wstring ready;
  bool audio = false;
  bool controls = false;
  int left = 80;
  int top = -1;
  int split = 0;
  int timeKeys = 0;
};

Options options;
HWND mainWindow = nullptr;
HWND room = nullptr;
DWORD roomProcess = 0;
int ticks = 0;
LARGE_INTEGER frequency{};
LARGE_INTEGER started{};
std::vector<std::wstring> listNames;  // the short names of the list last read

double NowMs() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - started.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

// One line of the step log: "WHAT MS" with MS the milliseconds since this program started,
// and also the system tick count, which the driver and Wine's own log use.
void Log(const char* what, double ms) {
  if (options.log.empty()) return;
  if (FILE* out = _wfopen(options.log.c_str(), L"ab")) {
    std::fprintf(out, "%s %.3f tick %lu\n", what, ms, GetTickCount());
    std::fclose(out);
  }
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
  return out;
}

// The first `units` UTF-16 units of a UTF-8 text, as text::CutToUnits counts them.
std::string CutToUnits(const std::string& text, size_t units) {
  size_t at = 0;
  size_t counted = 0;
  while (at < text.size() && counted < units) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const size_t weight = length == 4 ? 2 : 1;
    if (counted + weight > units) break;
    counted += weight;
    at += length;
  }
  return text.substr(0, at);
}

void DoEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PollTimer(bool on) {
  if (options.timerMs == 0) return;
  if (on) {
    SetTimer(mainWindow, kPollTimer, options.timerMs, nullptr);
  } else {
    KillTimer(mainWindow, kPollTimer);
  }
}

// SendMessageTimeout with the room link's wait rules; the answer, or nothing.
std::optional<DWORD_PTR> Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SetLastError(ERROR_SUCCESS);
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, kWaitFlags, kReplyTimeoutMs, &answer)) {
    GetLastError();
    IsWindow(hwnd);
    return std::nullopt;
  }
  return answer;
}

std::optional<LRESULT> BoxLength(HWND box) {
  const auto answer = Send(box, WM_GETTEXTLENGTH, 0, 0);
  if (!answer) return std::nullopt;
  return static_cast<LRESULT>(*answer);
}

bool SetText(HWND box, WPARAM wParam, const std::string& text) {
  const std::wstring wide = Wide(text);
  return Send(box, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(wide.c_str())).has_value();
}

bool PostMouse(HWND button, UINT message) {
  SetLastError(ERROR_SUCCESS);
  return PostMessageW(button, message, 0, kClickPoint) != FALSE;
}

// The wait between presses, by Tavik's own code (Win32Host::Wait): asleep between passes. A
// floor that spun here on GetTickCount would be measuring what Tavik may not do, and waiting
// less than the step whenever the tick turned just after it began.
void Wait(DWORD ms) {
  win32::SleepingWait(ms, [] {
    DoEvents();
    return true;
  });
}

std::optional<bool> WaitForEmptyBox(HWND box) {
  Wait(kWaitStepMs);
  const auto length = BoxLength(box);
  if (!length) return std::nullopt;
  return *length == 0;
}

HWND RoomChild(const wchar_t* className, const wchar_t* caption) {
  if (!room) return nullptr;
  return FindWindowExW(room, nullptr, className, caption);
}

bool PressSend(HWND box, HWND button) {
  const DWORD shown = GetTickCount();
  for (;;) {
    const auto length = BoxLength(box);
    if (!length) return false;
    if (*length != 0) break;
    if (GetTickCount() - shown >= kShowLimitMs) return false;
    Wait(kWaitStepMs);
  }
  Log("shown", NowMs());
  const DWORD start = GetTickCount();
  for (;;) {
    if (!PostMouse(button, WM_LBUTTONDOWN)) return false;
    DoEvents();
    if (!PostMouse(button, WM_LBUTTONDOWN)) return false;
    auto done = WaitForEmptyBox(box);
    if (!done) return false;
    if (*done) return true;
    if (!PostMouse(button, WM_LBUTTONUP)) return false;
    done = WaitForEmptyBox(box);
    if (!done) return false;
    if (*done) return true;
    if (GetTickCount() - start >= kPressLimitMs) return false;
  }
}

// RoomLink::SendText for one line, with no queue (nothing here sends from inside a send).
bool SendText(const std::string& text, bool clearAllText, bool send = true) {
  PollTimer(false);
  bool taken = false;
  if (HWND box = RoomChild(L"Edit", nullptr)) {
    if (clearAllText) {
      taken = SetText(box, 1, "");
    } else if (SetText(box, text.size(), text)) {
      HWND button = RoomChild(nullptr, L"&Send");
      taken = !send || (button && PressSend(box, button));
    }
  }
  PollTimer(true);
  return taken;
}

// The mandatory integrity level of a process, as Win32Desktop::RunsWithHigherRights reads it.
std::optional<DWORD> ProcessIntegrity(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  std::optional<DWORD> level;
  if (size != 0) {
    std::vector<BYTE> buffer(size);
    if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
      PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
      if (sid && IsValidSid(sid)) {
        const UCHAR count = *GetSidSubAuthorityCount(sid);
        if (count != 0) level = *GetSidSubAuthority(sid, static_cast<DWORD>(count - 1));
      }
    }
  }
  CloseHandle(token);
  return level;
}

void CheckRights(DWORD process) {
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (!handle) return;
  ProcessIntegrity(handle);
  CloseHandle(handle);
  ProcessIntegrity(GetCurrentProcess());
}

std::string Caption(HWND window) {
  std::vector<wchar_t> buffer(static_cast<size_t>(kCaptionBuffer) + 1, L'\0');
  const int copied = GetWindowTextW(window, buffer.data(), kCaptionBuffer);
  if (copied <= 0) return {};
  std::wstring text(buffer.data(), static_cast<size_t>(copied < kCaptionBuffer ? copied : kCaptionBuffer));
  return Utf8(text.substr(0, text.find(L'\0')));
}

// RoomLink::FindRoomWindow: the first top-level window whose caption's first 57 units hold
// the room marker or the topic marker, walking one EnumWindows snapshot of the Z order as
// Tavik's desktop service does.
void FindRoomWindow() {
  static std::vector<HWND> topLevels;
  topLevels.clear();
  EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&topLevels));
  HWND found = nullptr;
  for (size_t walked = 0; walked < topLevels.size() && walked < kMaxTopLevelWalk; ++walked) {
    HWND window = topLevels[walked];
    const std::string caption = Caption(window);
    if (caption.empty()) continue;
    const std::string head = CutToUnits(caption, kCaptionExamined);
    if (head.find(": Video Chat Room") != std::string::npos ||
        head.find(", Topic: ") != std::string::npos) {
      found = window;
      break;
    }
  }
  if (!found) {
    room = nullptr;
    return;
  }
  if (found != room) {
    room = found;
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    roomProcess = process;
    CheckRights(process);
  }
}

bool CaptureNick() {
  HWND box = RoomChild(L"Edit", nullptr);
  if (!box) return false;
  const auto length = BoxLength(box);
  if (!length || *length == 0) return false;
  std::vector<wchar_t> buffer(static_cast<size_t>(kNickBuffer) + 1, L'\0');
  Send(box, WM_GETTEXT, kNickBuffer, reinterpret_cast<LPARAM>(buffer.data()));
  const std::wstring text(buffer.data());
  if (text.size() < 2 || text.compare(text.size() - 2, 2, L", ") != 0) return true;
  SendText("", true);
  Log("captured", NowMs());
  return true;
}

bool ClickedIntoRoomMenu() {
  if (GetAsyncKeyState(VK_LBUTTON) == 0) return false;
  POINT point{0, 0};
  if (!GetCursorPos(&point)) return false;
  HWND window = WindowFromPoint(point);
  if (!window) return false;
  wchar_t name[kClassBuffer + 1] = {};
  const int copied = GetClassNameW(window, name, kClassBuffer);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return std::wstring(name, copied > 0 ? static_cast<size_t>(copied) : 0) == L"#32768" &&
         process == roomProcess;
}

void Tick() {
  if (options.poll) {
    if (GetAsyncKeyState(VK_CONTROL) != 0) return;
    if (ClickedIntoRoomMenu()) {
      PollTimer(false);
      const DWORD start = GetTickCount();
      while (!CaptureNick() && GetTickCount() - start < kCaptureWindowMs) {
      }
      PollTimer(true);
      return;
    }
  }
  // The hotkey step: panic, block, unblock, snapshot, then the mixer's two.
  static const int kKeys[] = {VK_F9, VK_F5, VK_F6, VK_F3, VK_F7, VK_F8};
  for (int i = 0; i < options.keys && i < 6; ++i) {
    if ((static_cast<unsigned short>(GetAsyncKeyState(kKeys[i])) & 0x8000) != 0) {
      // Never pressed while measuring; kept so the call cannot be left out.
      MessageBeep(0);
    }
  }
  if (options.walkEvery > 0 && ++ticks >= options.walkEvery) {
    ticks = 0;
    FindRoomWindow();
  }
}

// Reads a reason list as Tavik does: the whole file, then its "text","short name" records.
// Only the quoted form the benchmark writes is taken; each record's short name is kept.
void ReadList(const std::wstring& path) {
  listNames.clear();
  FILE* in = _wfopen(path.c_str(), L"rb");
  if (!in) return;
  std::string bytes;
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  std::fclose(in);
  size_t at = 0;
  while (at < bytes.size() && listNames.size() < 32767) {
    const size_t end = bytes.find('\n', at);
    const std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    const size_t q1 = line.find("\",\"");
    if (q1 == std::string::npos) continue;
    const size_t q2 = line.find('"', q1 + 3);
    std::string text = line.substr(1, q1 - 1);
    std::string shortName = line.substr(q1 + 3, q2 == std::string::npos ? std::string::npos : q2 - q1 - 3);
    (void)text;
    listNames.push_back(Wide(shortName));
  }
}

void FillList(HMENU menu) {
  UINT id = kFirstListId;
  if (options.split > 0) {
    // Submenus of `split` entries each, captioned with the first and last entry they hold.
    for (size_t first = 0; first < listNames.size(); first += static_cast<size_t>(options.split)) {
      const size_t end = std::min(listNames.size(), first + static_cast<size_t>(options.split));
      HMENU part = CreatePopupMenu();
      for (size_t i = first; i < end; ++i) AppendMenuW(part, MF_STRING, id++, listNames[i].c_str());
      const std::wstring caption = listNames[first] + L" - " + listNames[end - 1];
      AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(part), caption.c_str());
    }
  } else {
    for (const std::wstring& name : listNames) AppendMenuW(menu, MF_STRING, id++, name.c_str());
  }
  AppendMenuW(menu, MF_STRING, id, L"[CUSTOM KICK]");
}

HMENU listPopup = nullptr;
bool firstIdle = false;

// The Kick button: the list read, its pop-up built and shown at the window's middle.
void PopUpList() {
  const double clicked = NowMs();
  Log("clicked", clicked);
  ReadList(options.list);
  Log("read", NowMs());
  listPopup = CreatePopupMenu();
  FillList(listPopup);
  Log("built", NowMs());
  RECT client{};
  GetClientRect(mainWindow, &client);
  POINT at{client.right / 2, client.bottom / 2};
  ClientToScreen(mainWindow, &at);
  SetForegroundWindow(mainWindow);
  firstIdle = true;
  Log("track", NowMs());
  TrackPopupMenuEx(listPopup, TPM_RETURNCMD | TPM_TOPALIGN | TPM_CENTERALIGN | TPM_LEFTBUTTON, at.x,
                   at.y, mainWindow, nullptr);
  Log("tracked", NowMs());
  PostMessageW(mainWindow, WM_NULL, 0, 0);
  DestroyMenu(listPopup);
  listPopup = nullptr;
  Log("destroyed", NowMs());
}

// The main window's menu bar, with the captions Tavik's has, the path the benchmark takes
// ("&AdvCmds > &Punish Timeout > &2 Hrs") among them.
HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  auto popup = [](std::initializer_list<const wchar_t*> entries, UINT firstId) {
    HMENU menu = CreatePopupMenu();
    UINT id = firstId;
    for (const wchar_t* entry : entries) {
      if (std::wstring(entry) == L"-") {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      } else {
        AppendMenuW(menu, MF_STRING, id, entry);
      }
      ++id;
    }
    return menu;
  };
  auto sub = [](HMENU menu, HMENU child, const wchar_t* caption) {
    AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(child), caption);
  };
  HMENU file = CreatePopupMenu();
  sub(file, popup({L"[CUSTOM WARN]"}, 100), L"&Warn");
  sub(file, popup({L"[CUSTOM KICK]"}, 110), L"&Kick");
  sub(file, popup({L"[UNPUNISH]"}, 120), L"&Punish");
  sub(file, popup({L"[CUSTOM BAN]"}, 130), L"&Ban");
  sub(file, popup({L"&Block Mic", L"&Un Block Mic"}, 140), L"&Block Mic");
  sub(file, popup({L"&Watching", L"W&hos Watching", L"&Ip User"}, 150), L"&Users");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 160, L"&About");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 161, L"&Send To Tray");
  AppendMenuW(file, MF_STRING, 162, L"&Global Msg");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 163, L"&Check Ver @ Startup");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 164, L"&Corvessa");
  AppendMenuW(file, MF_STRING, 165, L"&Quillwear");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, 166, L"&Exit");
  sub(bar, file, L"&File");

  HMENU prefs = popup({L"&Always On Top", L"&Run On Startup", L"Loa&d In Tray", L"Disable Mic/&Wave",
                       L"&Button Color", L"-"},
                      200);
  sub(prefs, popup({L"&Edit Ads", L"Edit &Reasons", L"-", L"E&nable Signature", L"Edit &Signature"}, 210),
      L"&Edit");
  sub(prefs, popup({L"&1 Hr", L"&2 Hrs", L"&4 Hrs", L"&6 Hrs", L"12 &Hrs", L"-", L"&1 Day", L"&2 Days", L"&Forever"}, 220),
      L"&Set Punish Time");
  sub(prefs, popup({L"&Nick", L"&Ip", L"&Both"}, 230), L"Ba&n Settings");
  AppendMenuW(prefs, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(prefs, MF_STRING, 244, L"Keep &Journal");
  AppendMenuW(prefs, MF_STRING, 245, L"Clear Journal\u2026");
  AppendMenuW(prefs, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(prefs, MF_STRING, 240, L"S&et Snapshot Delay");
  AppendMenuW(prefs, MF_STRING, 241, L"&Set HotKeys");
  AppendMenuW(prefs, MF_STRING, 242, L"&Disable All &Hotkeys");
  AppendMenuW(prefs, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(prefs, MF_STRING, 243, L"Personnel &Caption");
  sub(bar, prefs, L"&Prefs");

  HMENU cmds = CreatePopupMenu();
  sub(cmds, popup({L"&Nick", L"&Ip"}, 300), L"&Ban");
  sub(cmds, popup({L"&Nick", L"&Ip"}, 310), L"&Un Ban");
  sub(cmds, popup({L"Allow &Nick", L"Allow &Ip"}, 320), L"&Allow");
  AppendMenuW(cmds, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(cmds, MF_STRING, 330, L"&Set Topic");
  AppendMenuW(cmds, MF_STRING, 331, L"&Reset Topic");
  AppendMenuW(cmds, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(cmds, MF_STRING, 332, L"N&otify On");
  AppendMenuW(cmds, MF_STRING, 333, L"&Notify Off");
  AppendMenuW(cmds, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(cmds, MF_STRING, 334, L"&Hands Free Snapshot");
  AppendMenuW(cmds, MF_STRING, 335, L"&Play BlackJack");
  sub(bar, cmds, L"&Cmds");

  HMENU adv = popup({L"&Add Op", L"A&dd Op Plus", L"Add &Friend", L"Demote To &User", L"&Change Status",
                     L"Op &List Options", L"-", L"&Set Connections", L"-"},
                    400);
  sub(adv, popup({L"&30 Secs", L"&60 Secs", L"&120 Secs", L"&Unlimited"}, 410), L"Set &Talk Time");
  AppendMenuW(adv, MF_SEPARATOR, 0, nullptr);
  HMENU timeout = CreatePopupMenu();
  AppendMenuW(timeout, MF_STRING, kPunishTimeout2h, L"&2 Hrs");
  AppendMenuW(timeout, MF_STRING, 1003, L"&6 Hrs");
  AppendMenuW(timeout, MF_STRING, 1004, L"12 &Hrs");
  AppendMenuW(timeout, MF_STRING, 1005, L"24 H&rs");
  sub(adv, timeout, L"&Punish Timeout");
  AppendMenuW(adv, MF_SEPARATOR, 0, nullptr);
  sub(adv, popup({L"&ON", L"&OFF"}, 420), L"&Moderate Room");
  AppendMenuW(adv, MF_SEPARATOR, 0, nullptr);
  sub(adv, popup({L"Lock &Room", L"&UnLock Room"}, 430), L"Lock &Room");
  AppendMenuW(adv, MF_STRING, 440, L"S&ervers Status");
  AppendMenuW(adv, MF_STRING, 441, L"C&onnect To Quibbet");
  AppendMenuW(adv, MF_STRING, 442, L"&Journal\u2026");
  sub(bar, adv, L"&AdvCmds");
  return bar;
}

// What the recording-input display asks at the first activation: COM on this thread, the
// endpoint enumerator, the active capture endpoints, then the first mixer.
void AskAudio() {
  HMODULE ole = LoadLibraryW(L"ole32.dll");
  HMODULE winmm = LoadLibraryW(L"winmm.dll");
  if (!ole || !winmm) return;
  using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
  using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  using Devices = UINT(WINAPI*)();
  const auto initialize = reinterpret_cast<Initialize>(
      reinterpret_cast<void*>(GetProcAddress(ole, "CoInitializeEx")));
  const auto create = reinterpret_cast<Create>(
      reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")));
  const auto mixers = reinterpret_cast<Devices>(
      reinterpret_cast<void*>(GetProcAddress(winmm, "mixerGetNumDevs")));
  if (!initialize || !create || !mixers) return;
  initialize(nullptr, COINIT_APARTMENTTHREADED);
  IMMDeviceEnumerator* enumerator = nullptr;
  if (SUCCEEDED(create(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IMMDeviceEnumerator, reinterpret_cast<void**>(&enumerator))) &&
      enumerator) {
    IMMDeviceCollection* collection = nullptr;
    if (SUCCEEDED(enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &collection)) &&
        collection) {
      UINT count = 0;
      collection->GetCount(&count);
      collection->Release();
    }
    enumerator->Release();
  }
  mixers();
}

#ifdef FLOOR_COMCTL
void TouchTavikImports(bool) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}
#endif

#ifdef FLOOR_TAVIK_IMPORTS
// One function of each DLL tavik.exe imports, so that each is loaded at the start as there.
// Only InitCommonControlsEx runs (Tavik calls it first thing); the others are behind a test
// that never holds but that the compiler cannot see through.
void TouchTavikImports(bool never) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  if (!never) return;
  OPENFILENAMEW file{};
  GetOpenFileNameW(&file);
  NOTIFYICONDATAW icon{};
  Shell_NotifyIconW(NIM_DELETE, &icon);
  CoUninitialize();
  PlaySoundW(nullptr, nullptr, 0);
  WSACleanup();
  CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
}
#endif

#ifdef FLOOR_COMCTL
// The windows Tavik's main window is made of, at their places (pixels at 96 dpi), in the order
// Tavik makes them: what a window of real child controls costs, without Tavik's model,
// pictures, fonts or menus.
void CreateTavikControls(HWND parent, HINSTANCE instance) {
  const auto child = [&](HWND owner, const wchar_t* className, const wchar_t* text, DWORD style,
                         int x, int y, int w, int h) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, owner,
                           nullptr, instance, nullptr);
  };
  child(parent, L"STATIC", L"", SS_NOTIFY, 60, 6, 168, 90);      // the logo
  child(parent, L"STATIC", L"", SS_NOTIFY, 60, 6, 168, 90);      // its wink, hidden in Tavik
  child(parent, L"STATIC", L"Nick", 0, 6, 80, 60, 16);           // the nick's label
  child(parent, L"EDIT", L"", WS_BORDER | ES_AUTOHSCROLL, 6, 96, 276, 20);
  HWND frame = child(parent, L"BUTTON", L"Control Panel", BS_GROUPBOX, 6, 104, 270, 164);
  for (int i = 0; i < 8; ++i) {
    child(frame, L"BUTTON", L"&Kick", BS_PUSHBUTTON, 8 + (i % 2) * 130, 18 + (i / 2) * 36, 124, 30);
  }
  HWND mic = nullptr;
  for (int i = 0; i < 4; ++i) {
    HWND picture = child(parent, L"STATIC", L"", SS_NOTIFY, 132, 276, 24, 24);
    if (!mic) mic = picture;
  }
  child(parent, L"STATIC", L"", 0, 0, 308, 288, 4);   // the blend line
  child(parent, L"STATIC", L"", 0, 6, 100, 270, 1);   // the rule
  child(parent, L"STATIC", L"", SS_NOTIFY, 248, 276, 24, 24);  // the site link
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
  if (tip && mic) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(mic);
    wchar_t text[] = L"SWITCH TO WAVE";
    tool.lpszText = text;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}
#endif

bool activated = false;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !activated) {
        activated = true;
        if (options.audio) AskAudio();
      }
      break;
    case WM_TIMER:
      if (wParam == kPollTimer) Tick();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kKickButton && HIWORD(wParam) == BN_CLICKED) {
        PopUpList();
        return 0;
      }
      if (LOWORD(wParam) == kPunishTimeout2h && HIWORD(wParam) == 0) {
        Log("chosen", NowMs());
        // Tavik finds the room by its search; without --walk-every the floor searches now.
        if (options.walkEvery == 0) FindRoomWindow();
        SendText("/setopt punish_timeout 7200", false);
        Log("sent", NowMs());
        return 0;
      }
      if (LOWORD(wParam) == kSetConnections && HIWORD(wParam) == 0) {
        // Typed only, never sent: what the driver's attach wait looks for in the room's box.
        if (options.walkEvery == 0) FindRoomWindow();
        SendText("/setopt max_connections ", false, false);
        return 0;
      }
      break;
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(wParam) == listPopup) {
        Log("initpopup", NowMs());
        if (options.refill) {
          // Tavik's MenuPeers::Refill: every entry deleted from the front, then all again.
          while (GetMenuItemCount(listPopup) > 0) {
            GetSubMenu(listPopup, 0);
            DeleteMenu(listPopup, 0, MF_BYPOSITION);
          }
          FillList(listPopup);
          Log("refilled", NowMs());
        }
      }
      return 0;
    case WM_ENTERIDLE:
      // The menu loop has nothing more to do: the pop-up is on the screen.
      if (wParam == MSGF_MENU && firstIdle) {
        firstIdle = false;
        Log("idle", NowMs());
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool ParseOptions() {
  const std::vector<std::wstring> argv = bench::Arguments();
  const size_t argc = argv.size();
  for (size_t i = 1; i < argc; ++i) {
    const std::wstring& option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == L"--poll") {
      options.poll = true;
    } else if (option == L"--menu") {
      options.menu = true;
    } else if (option == L"--refill") {
      options.refill = true;
    } else if (option == L"--audio") {
      options.audio = true;
    } else if (option == L"--controls") {
      options.controls = true;
    } else if (option == L"--no-timer") {
      options.timerMs = 0;
    } else if (hasValue && option == L"--timer") {
      options.timerMs = static_cast<UINT>(_wtoi(argv[++i].c_str()));
    } else if (hasValue && option == L"--keys") {
      options.keys = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--walk-every") {
      options.walkEvery = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--list") {
      options.list = argv[++i];
    } else if (hasValue && option == L"--log") {
      options.log = argv[++i];
    } else if (hasValue && option == L"--time-keys") {
      options.timeKeys = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--split") {
      options.split = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--top") {
      options.top = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--left") {
      options.left = _wtoi(argv[++i].c_str());
    } else if (hasValue && option == L"--ready-file") {
      options.ready = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

void WriteReady() {
  if (options.ready.empty()) return;
  const std::wstring temporary = options.ready + L".tmp";
  FILE* out = _wfopen(temporary.c_str(), L"wb");
  if (!out) return;
  std::fprintf(out, "pid %lu\nmain %llu\n", GetCurrentProcessId(),
               static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(mainWindow)));
  std::fclose(out);
  MoveFileExW(temporary.c_str(), options.ready.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!ParseOptions()) return 2;
  if (options.timeKeys > 0) {
    // The hotkey step's calls alone, in a loop: their cost without the tick around them.
    int down = 0;
    const double start = NowMs();
    for (int i = 0; i < options.timeKeys; ++i) {
      for (int key : {VK_F9, VK_F5, VK_F6, VK_F3}) {
        down += (static_cast<unsigned short>(GetAsyncKeyState(key)) & 0x8000) != 0;
      }
    }
    const double us = (NowMs() - start) * 1000.0 / options.timeKeys;
    if (FILE* out = _wfopen(options.log.c_str(), L"ab")) {
      std::fprintf(out, "keys4 %.3f down %d\n", us, down);
      std::fclose(out);
    }
    return 0;
  }
#if defined(FLOOR_TAVIK_IMPORTS) || defined(FLOOR_COMCTL)
  TouchTavikImports(options.timerMs == 12345);
#endif
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"TavikFloor";
  if (!RegisterClassExW(&windowClass)) return 3;
  // Tavik's main window is 4320 x 5940 twips: 288 x 396 pixels at 96 dpi. Tavik centres it;
  // a floor stands beside it, so that with both open neither covers the other's buttons
  // (there is no window manager under Xvfb to raise the one clicked).
  const int width = 288;
  const int height = 396;
  const int left = options.left;
  const int top = options.top >= 0 ? options.top : (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  mainWindow = CreateWindowExW(0, windowClass.lpszClassName, L"Tavik Floor",
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left, top,
                               width, height, nullptr, options.menu ? BuildMenuBar() : nullptr,
                               instance, nullptr);
  if (!mainWindow) return 3;
#ifdef FLOOR_COMCTL
  if (options.controls) CreateTavikControls(mainWindow, instance);
#endif
  if (!options.list.empty()) {
    CreateWindowExW(0, L"BUTTON", L"&Kick", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 22, 116, 28,
                    mainWindow, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kKickButton)),
                    instance, nullptr);
  }
  ShowWindow(mainWindow, show);
  UpdateWindow(mainWindow);
  PollTimer(true);
  WriteReady();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
