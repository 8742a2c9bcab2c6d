// roomsim: a stand-in for the Camfrog Video Chat client, so Tavik can be run and tested on a
// desktop without the real client. It opens the main window "Camfrog Video Chat" with a tray
// icon (id 0), the room windows given on the command line, and the "Camfrog Snapshot" window,
// records every line a room takes (and every snapshot) in a transcript file, and exits when the
// main window closes. Options: see kUsage in options.cpp; usage errors exit with code 2.
#include <windows.h>
// These need the types windows.h declares.
#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "options.h"
#include "press_button.h"
#include "room_window.h"
#include "text_mode.h"
#include "transcript.h"

namespace {

constexpr char kMainClass[] = "RoomSimMain";
constexpr char kSnapClass[] = "RoomSimSnapshot";
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr int kIdSnap = 200;
constexpr int kIdSnapCount = 201;

SimContext g_ctx;
std::vector<std::unique_ptr<Room>> g_rooms;
int g_snaps = 0;

// A GUI program has no console of its own; borrow the parent's when our handle is missing.
void WriteStd(DWORD which, const std::string& text) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) {
    AttachConsole(ATTACH_PARENT_PROCESS);
    h = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    SetStdHandle(which, h);
  }
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The command line in the text mode it asks for: with --unicode anywhere on it, as UTF-8 (so
// --users can carry nicks in any script), otherwise in the ANSI code page as always.
std::vector<std::string> Args() {
  std::vector<std::string> args;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return args;
  for (int i = 1; i < argc; ++i) {
    if (lstrcmpW(argv[i], L"--unicode") == 0) textmode::UseUnicode(true);
  }
  for (int i = 1; i < argc; ++i) {
    if (textmode::Unicode()) {
      args.push_back(textmode::Utf8(argv[i]));
      continue;
    }
    int n = WideCharToMultiByte(CP_ACP, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, argv[i], -1, s.data(), n, nullptr, nullptr);
    s.resize(s.size() - 1);  // the terminating zero
    args.push_back(s);
  }
  LocalFree(argv);
  return args;
}

void TrayIcon(HWND wnd, DWORD action) {
  NOTIFYICONDATAA nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = wnd;
  nid.uID = 0;
  nid.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  nid.uCallbackMessage = kTrayMessage;
  nid.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  lstrcpynA(nid.szTip, "Camfrog Video Chat", sizeof nid.szTip);
  Shell_NotifyIconA(action, &nid);
}

LRESULT CALLBACK MainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      textmode::CreateWindowT(0, "Static", "roomsim: stand-in chat client", WS_CHILD | WS_VISIBLE,
                              10, 10, 260, 20, wnd, nullptr, nullptr, nullptr);
      TrayIcon(wnd, NIM_ADD);
      return 0;
    case kTrayMessage:
      if (lp == WM_LBUTTONDBLCLK) {
        ShowWindow(wnd, SW_SHOWNORMAL);
        SetForegroundWindow(wnd);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      TrayIcon(wnd, NIM_DELETE);
      g_ctx.Event("main closed");
      PostQuitMessage(0);
      return 0;
  }
  return textmode::DefWindowProcT(wnd, msg, wp, lp);
}

LRESULT CALLBACK SnapProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      textmode::CreateWindowT(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 160,
                              120, wnd, nullptr, nullptr, nullptr);
      HWND snap = textmode::CreateWindowT(
          0, "Button", "Snap", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 180, 10, 90, 30, wnd,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdSnap)), nullptr, nullptr);
      textmode::CreateWindowT(0, "Static", "Snapshots: 0", WS_CHILD | WS_VISIBLE, 180, 50, 100, 20,
                              wnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdSnapCount)),
                              nullptr, nullptr);
      MakePressButton(snap, [](const std::string& e) { g_ctx.Event("snapshot " + e); });
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kIdSnap && HIWORD(wp) == BN_CLICKED) {
        g_ctx.Record("[snap]");
        ++g_snaps;
        textmode::SetWindowTextT(GetDlgItem(wnd, kIdSnapCount),
                                 "Snapshots: " + std::to_string(g_snaps));
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(wnd);
      return 0;
    case WM_DESTROY:
      g_ctx.Event("snapshot closed");
      return 0;
  }
  return textmode::DefWindowProcT(wnd, msg, wp, lp);
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpfnWndProc = MainProc;
  wc.lpszClassName = kMainClass;
  if (!textmode::RegisterClassT(wc)) return false;
  wc.lpfnWndProc = SnapProc;
  wc.lpszClassName = kSnapClass;
  if (!textmode::RegisterClassT(wc)) return false;
  return RegisterRoomClass(instance);
}

std::string HandleText(HWND wnd) {
  return std::to_string(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd)));
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void WriteReadyFile(const std::string& path, HWND main, HWND snapshot) {
  std::string text = "pid " + std::to_string(GetCurrentProcessId()) + "\n";
  text += "main " + HandleText(main) + "\n";
  for (const auto& room : g_rooms) {
    text += "room " + HandleText(room->wnd) + " " + EscapeLine(RoomCaption(room->config)) + "\n";
  }
  if (snapshot) text += "snapshot " + HandleText(snapshot) + "\n";
  std::string temp = path + ".tmp";
  textmode::DeleteFileT(temp);
  if (!AppendFileLine(temp, text.substr(0, text.size() - 1)) ||
      !textmode::ReplaceFileT(temp, path)) {
    WriteStd(STD_ERROR_HANDLE, "roomsim: cannot write ready file " + path + "\n");
  }
}

HWND CreateTopLevel(HINSTANCE instance, const char* cls, const char* title, int x, int y, int w,
                    int h) {
  return textmode::CreateWindowT(0, cls, title,
                                 WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, w,
                                 h, nullptr, nullptr, instance, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::string error;
  if (!ParseOptions(Args(), g_ctx.options, error)) {
    WriteStd(STD_ERROR_HANDLE, "roomsim: " + error + "\n" + kUsage);
    return 2;
  }
  const Options& opt = g_ctx.options;
  if (opt.help) {
    WriteStd(STD_OUTPUT_HANDLE, kUsage);
    return 0;
  }
  g_ctx.prefixRooms = opt.rooms.size() > 1;

  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  if (!RegisterClasses(instance)) {
    WriteStd(STD_ERROR_HANDLE, "roomsim: cannot register window classes\n");
    return 1;
  }

  HWND main = CreateTopLevel(instance, kMainClass, "Camfrog Video Chat", 10, 10, 300, 220);
  for (size_t i = 0; i < opt.rooms.size(); ++i) {
    auto room = std::make_unique<Room>();
    room->config = opt.rooms[i];
    room->ctx = &g_ctx;
    CreateRoomWindow(instance, *room, static_cast<int>(i));
    g_rooms.push_back(std::move(room));
  }
  HWND snapshot = nullptr;
  if (!opt.noSnapshot) {
    snapshot = CreateTopLevel(instance, kSnapClass, "Camfrog Snapshot", 10, 260, 300, 200);
  }
  bool created = main != nullptr && (opt.noSnapshot || snapshot != nullptr);
  for (const auto& room : g_rooms) created = created && room->wnd != nullptr;
  if (!created) {
    WriteStd(STD_ERROR_HANDLE, "roomsim: cannot create the windows\n");
    return 1;
  }

  if (opt.selfcheck) {
    std::string report;
    bool ok = true;
    for (const auto& room : g_rooms) ok = CheckRoomLayout(*room, report) && ok;
    WriteStd(STD_OUTPUT_HANDLE, report + (ok ? "selfcheck ok\n" : "selfcheck FAILED\n"));
    DestroyWindow(main);
    return ok ? 0 : 1;
  }

  ShowWindow(main, SW_SHOWNORMAL);
  if (snapshot) ShowWindow(snapshot, SW_SHOWNORMAL);
  // Rooms last, so the first room ends up on top of the Z order.
  for (auto it = g_rooms.rbegin(); it != g_rooms.rend(); ++it) {
    ShowWindow((*it)->wnd, SW_SHOWNORMAL);
    UpdateWindow((*it)->wnd);
  }
  SetForegroundWindow(g_rooms.front()->wnd);
  if (!opt.readyFile.empty()) WriteReadyFile(opt.readyFile, main, snapshot);

  MSG msg;
  while (textmode::GetMessageT(&msg) > 0) {
    TranslateMessage(&msg);
    textmode::DispatchMessageT(&msg);
  }
  return static_cast<int>(msg.wParam);
}
