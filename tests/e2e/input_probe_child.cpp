// The child roles of the input probe. The menu window numbers its commands so the report says
// exactly which entry was chosen: 101 "&Open" and 102 "&Quit" under "&File", 201 "&Alpha" and
// 301 "&2 Hrs" (inside "&Timeout") under "&Tools", 401 "&Kick" and 402 "&Ban" in the pop-up.
#include "input_probe_child.h"

#include <windows.h>

#include <fstream>

namespace {

std::string g_report;

void Report(const std::string& line) {
  std::ofstream file(g_report, std::ios::binary | std::ios::app);
  file << line << '\n';
}

HMENU MenuBar() {
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 101, "&Open");
  AppendMenuA(file, MF_STRING, 102, "&Quit");
  HMENU timeout = CreatePopupMenu();
  AppendMenuA(timeout, MF_STRING, 300, "&1 Hr");
  AppendMenuA(timeout, MF_STRING, 301, "&2 Hrs");
  HMENU tools = CreatePopupMenu();
  AppendMenuA(tools, MF_STRING, 201, "&Alpha");
  AppendMenuA(tools, MF_POPUP, reinterpret_cast<UINT_PTR>(timeout), "&Timeout");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&Tools");
  return bar;
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Report("command " + std::to_string(LOWORD(wParam)));
      return 0;
    case WM_ENTERMENULOOP:
      Report(wParam ? "popup-loop" : "menu-loop");
      return 0;
    case kProbeOpenPopup: {
      HMENU popup = CreatePopupMenu();
      AppendMenuA(popup, MF_STRING, 401, "&Kick");
      AppendMenuA(popup, MF_STRING, 402, "&Ban");
      SetForegroundWindow(hwnd);
      const int chosen =
          TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                         static_cast<int>(wParam), static_cast<int>(lParam), 0, hwnd, nullptr);
      Report("popup " + std::to_string(chosen));
      DestroyMenu(popup);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void CALLBACK PollButton(HWND, UINT, UINT_PTR, DWORD) {
  static bool down = false;
  const SHORT state = GetAsyncKeyState(VK_LBUTTON);
  const bool nowDown = (state & 0x8000) != 0;
  if (nowDown == down) return;
  down = nowDown;
  if (!nowDown) {
    Report("up");
    return;
  }
  POINT at{};
  GetCursorPos(&at);
  HWND under = WindowFromPoint(at);
  char name[64] = {};
  GetClassNameA(under, name, sizeof(name));
  DWORD owner = 0;
  GetWindowThreadProcessId(under, &owner);
  Report("down class=" + std::string(name) + " pid=" + std::to_string(owner));
}

int Loop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace

int RunMenuWindow(const std::string& report) {
  g_report = report;
  WNDCLASSA cls{};
  cls.lpfnWndProc = MenuWindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "TavikInputProbe";
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&cls);
  HWND hwnd = CreateWindowExA(0, cls.lpszClassName, kProbeWindowCaption, WS_OVERLAPPEDWINDOW, 200,
                              150, 400, 300, nullptr, MenuBar(), cls.hInstance, nullptr);
  if (!hwnd) return 3;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  Report("ready");
  return Loop();
}

int RunPoller(const std::string& report) {
  g_report = report;
  SetTimer(nullptr, 0, 10, PollButton);
  Report("ready");
  return Loop();
}
