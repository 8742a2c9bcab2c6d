// Win32Desktop and Win32Keyboard checked on real windows: a top-level window with an Edit, a
// "&Send" button and a static holding a grandchild; a window whose thread stops answering (a
// hung program must cost a time-out and read as empty, not hang the caller); posted mouse
// messages; the cursor and the window under it.
#include "platform_check_windows.h"

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "win32/platform/win32_desktop.h"
#include "win32/platform/win32_keyboard.h"

namespace {

const char* const kTopCaption = "Tavik platform check window";
LPARAM g_lastDownLParam = -1;
int g_downs = 0;

LRESULT CALLBACK TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    ++g_downs;
    g_lastDownLParam = lParam;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

platform::Window W(HWND hwnd) { return reinterpret_cast<platform::Window>(hwnd); }

HWND Child(HWND parent, const char* cls, const char* text, int x, int y, int w, int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// The order the system itself gives: depth first, siblings in Z order.
void SystemOrder(HWND parent, std::vector<platform::Window>& out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    out.push_back(W(child));
    SystemOrder(child, out);
  }
}

void CheckHungWindow() {
  HANDLE created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND hung = nullptr;
  std::thread owner([&] {
    hung = CreateWindowExA(0, "STATIC", "answers when asked", WS_POPUP, 0, 0, 10, 10, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    SetEvent(created);
    // Stops pumping messages: from outside this thread looks like a frozen program.
    WaitForSingleObject(release, 120000);
    DestroyWindow(hung);
  });
  WaitForSingleObject(created, 60000);
  win32::Win32Desktop desktop(300);
  CHECK(hung != nullptr);
  CHECK_EQ(desktop.TextLength(W(hung)), 0);
  CHECK_EQ(desktop.GetText(W(hung), 42), std::string());
  desktop.SetText(W(hung), 5, "ignored");  // returns despite no answer
  // GetWindowText of another thread's window in this process would send a message; the
  // caption the chat client reads is another process's, answered by the system.
  SetEvent(release);
  owner.join();
  CloseHandle(created);
  CloseHandle(release);
}

}  // namespace

void CheckDesktop() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = TopProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "TavikPlatformCheckTop";
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&cls);
  HWND top = CreateWindowExA(WS_EX_TOPMOST, cls.lpszClassName, kTopCaption,
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                             cls.hInstance, nullptr);
  REQUIRE(top != nullptr);
  HWND edit = Child(top, "EDIT", "", 10, 10, 200, 24);
  HWND send = Child(top, "BUTTON", "&Send", 220, 10, 80, 24);
  HWND panel = Child(top, "STATIC", "panel", 10, 50, 200, 100);
  HWND inner = Child(panel, "STATIC", "inner", 5, 5, 50, 20);
  HWND last = Child(top, "BUTTON", "Last", 220, 50, 80, 24);
  REQUIRE(edit && send && panel && inner && last);
  Pump();

  win32::Win32Desktop desktop;
  CHECK_EQ(desktop.FindTopLevel(kTopCaption), W(top));
  CHECK_EQ(desktop.FindTopLevel("No window has this caption 8c1f"), platform::Window{0});
  bool walked = false;
  int steps = 0;
  for (platform::Window w = desktop.FirstTopLevel(); w && steps < 10000;
       w = desktop.NextTopLevel(w), ++steps) {
    walked = walked || w == W(top);
  }
  CHECK(walked);
  CHECK_EQ(desktop.NextTopLevel(0), platform::Window{0});

  CHECK_EQ(desktop.Caption(W(top), 255), std::string(kTopCaption));
  CHECK_EQ(desktop.Caption(W(top), 6), std::string("Tavik"));
  CHECK_EQ(desktop.ClassName(W(edit), 7), std::string("Edit"));
  CHECK_EQ(desktop.ClassName(W(top), 7), std::string("TavikP"));
  CHECK_EQ(desktop.OwnerProcess(W(top)), static_cast<platform::ProcessId>(GetCurrentProcessId()));
  CHECK_EQ(desktop.OwnerProcess(W(inner)), static_cast<platform::ProcessId>(GetCurrentProcessId()));

  CHECK_EQ(desktop.FindChild(W(top), "Edit", true), W(edit));
  CHECK_EQ(desktop.FindChild(W(top), "&Send", false), W(send));
  CHECK_EQ(desktop.FindChild(W(top), "inner", false), platform::Window{0});  // not direct
  CHECK_EQ(desktop.FindChild(W(top), "ComboBox", true), platform::Window{0});
  CHECK_EQ(desktop.FindChild(0, "Edit", true), platform::Window{0});

  const std::string line = "/setopt punish_timeout 7200";
  desktop.SetText(W(edit), line.size(), line);
  CHECK_EQ(desktop.TextLength(W(edit)), static_cast<int>(line.size()));
  CHECK_EQ(desktop.GetText(W(edit), 255), line);
  CHECK_EQ(desktop.GetText(W(edit), 5), std::string("/set"));
  desktop.SetText(W(edit), 1, "");
  CHECK_EQ(desktop.TextLength(W(edit)), 0);
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string());
  desktop.SetText(W(edit), 7, "alice, ");
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string("alice, "));

  std::vector<platform::Window> expected;
  SystemOrder(top, expected);
  std::vector<platform::Window> seen;
  desktop.EnumDescendants(W(top), [&](platform::Window w) {
    seen.push_back(w);
    return true;
  });
  CHECK_EQ(seen.size(), static_cast<size_t>(5));
  CHECK(seen == expected);
  bool innerAfterPanel = false;
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    innerAfterPanel = innerAfterPanel || (seen[i] == W(panel) && seen[i + 1] == W(inner));
  }
  CHECK(innerAfterPanel);
  int visits = 0;
  desktop.EnumDescendants(W(top), [&](platform::Window) { return ++visits < 2; });
  CHECK_EQ(visits, 2);
  visits = 0;
  desktop.EnumDescendants(0, [&](platform::Window) { return ++visits > 0; });
  CHECK_EQ(visits, 0);
  bool carried = false;
  try {
    desktop.EnumDescendants(W(top), [](platform::Window) -> bool { throw 42; });
  } catch (int) {
    carried = true;
  }
  CHECK(carried);

  desktop.PostMouse(W(top), platform::kWmLButtonDown, 0, 0x90009);
  Pump();
  CHECK_EQ(g_downs, 1);
  CHECK_EQ(g_lastDownLParam, static_cast<LPARAM>(0x90009));

  // The cursor, and the window under a point: the middle of the Edit.
  RECT box{};
  GetWindowRect(edit, &box);
  const POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  SetCursorPos(middle.x, middle.y);
  Pump();
  const platform::ScreenPoint cursor = desktop.CursorPos();
  CHECK_EQ(cursor.x, static_cast<int>(middle.x));
  CHECK_EQ(cursor.y, static_cast<int>(middle.y));
  CHECK_EQ(desktop.WindowAt({middle.x, middle.y}), W(edit));

  CheckHungWindow();

  DestroyWindow(top);
  Pump();
  // A window that is gone reads as nothing.
  CHECK_EQ(desktop.TextLength(W(edit)), 0);
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string());
  CHECK_EQ(desktop.Caption(W(top), 255), std::string());
  CHECK_EQ(desktop.OwnerProcess(W(top)), platform::ProcessId{0});
  CHECK_EQ(desktop.FindChild(W(top), "Edit", true), platform::Window{0});
}

void CheckKeyboard() {
  win32::Win32Keyboard keyboard;
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VK_SHIFT;
  SendInput(1, &input, sizeof(INPUT));
  const bool downSeen = (keyboard.AsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof(INPUT));
  const bool upSeen = (keyboard.AsyncKeyState(VK_SHIFT) & 0x8000) == 0;
  CHECK(downSeen);
  CHECK(upSeen);
}
