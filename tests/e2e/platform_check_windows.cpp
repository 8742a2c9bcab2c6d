// Win32Desktop and Win32Keyboard checked on real windows: a top-level window with an Edit, a
// "&Send" button and a static holding a grandchild; a window whose thread stops answering (a
// hung program must cost a time-out and read as no answer, not hang the caller); a window that
// is gone; posted mouse messages; the rights of a process; the cursor and the window under it.
#include "platform_check_windows.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "message_pump.h"
#include "win32/platform/win32_desktop.h"
#include "win32/platform/win32_keyboard.h"

namespace platform {

// For the checks' messages.
std::ostream& operator<<(std::ostream& out, Reply reply) {
  switch (reply) {
    case Reply::Answered:
      return out << "Answered";
    case Reply::Gone:
      return out << "Gone";
    case Reply::NoAnswer:
      return out << "NoAnswer";
    case Reply::Refused:
      return out << "Refused";
  }
  return out << "Reply(" << static_cast<int>(reply) << ")";
}

}  // namespace platform

namespace {

const char* const kTopCaption = "Tavik platform check window";
LPARAM g_lastDownLParam = -1;
WPARAM g_lastMouseWParam = 0x55;
int g_downs = 0;
int g_ups = 0;

LRESULT CALLBACK TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    ++g_downs;
    g_lastDownLParam = lParam;
    g_lastMouseWParam = wParam;
    return 0;
  }
  if (message == WM_LBUTTONUP) {
    ++g_ups;
    g_lastMouseWParam = wParam;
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
  CHECK_EQ(desktop.TextLength(W(hung)).reply, platform::Reply::NoAnswer);
  CHECK_EQ(desktop.GetText(W(hung), 42), std::string());
  // Returns despite no answer, and says so.
  CHECK_EQ(desktop.SetText(W(hung), 5, "ignored"), platform::Reply::NoAnswer);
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
  CHECK_EQ(desktop.SetText(W(edit), line.size(), line), platform::Reply::Answered);
  const platform::LengthReply length = desktop.TextLength(W(edit));
  CHECK_EQ(length.reply, platform::Reply::Answered);
  CHECK_EQ(length.length, static_cast<std::int64_t>(line.size()));
  CHECK_EQ(desktop.GetText(W(edit), 255), line);
  CHECK_EQ(desktop.GetText(W(edit), 5), std::string("/set"));
  CHECK_EQ(desktop.SetText(W(edit), 1, ""), platform::Reply::Answered);
  CHECK_EQ(desktop.TextLength(W(edit)).reply, platform::Reply::Answered);
  CHECK_EQ(desktop.TextLength(W(edit)).length, std::int64_t{0});
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string());
  desktop.SetText(W(edit), 7, "alice, ");
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string("alice, "));
  // No room attached: nothing to ask.
  CHECK_EQ(desktop.TextLength(0).reply, platform::Reply::Gone);
  CHECK_EQ(desktop.SetText(0, 1, "x"), platform::Reply::Gone);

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

  CHECK_EQ(desktop.PostMouse(W(top), platform::MouseMessage::LeftDown, 0x90009),
           platform::Reply::Answered);
  Pump();
  CHECK_EQ(g_downs, 1);
  CHECK_EQ(g_lastDownLParam, static_cast<LPARAM>(0x90009));
  CHECK_EQ(g_lastMouseWParam, WPARAM{0});
  g_lastMouseWParam = 0x55;
  CHECK_EQ(desktop.PostMouse(W(top), platform::MouseMessage::LeftUp, 0x90009),
           platform::Reply::Answered);
  Pump();
  CHECK_EQ(g_ups, 1);
  CHECK_EQ(g_downs, 1);
  CHECK_EQ(g_lastMouseWParam, WPARAM{0});
  // A null window would be our own thread's queue: nothing is posted there.
  CHECK_EQ(desktop.PostMouse(0, platform::MouseMessage::LeftDown, 1), platform::Reply::Gone);
  MSG stray{};
  CHECK(
      !PeekMessageA(&stray, reinterpret_cast<HWND>(-1), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));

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
  // A window that is gone says so, and reads as nothing.
  CHECK_EQ(desktop.TextLength(W(edit)).reply, platform::Reply::Gone);
  CHECK_EQ(desktop.SetText(W(edit), 1, "x"), platform::Reply::Gone);
  CHECK_EQ(desktop.PostMouse(W(top), platform::MouseMessage::LeftDown, 0), platform::Reply::Gone);
  CHECK_EQ(desktop.GetText(W(edit), 42), std::string());
  CHECK_EQ(desktop.Caption(W(top), 255), std::string());
  CHECK_EQ(desktop.OwnerProcess(W(top)), platform::ProcessId{0});
  CHECK_EQ(desktop.FindChild(W(top), "Edit", true), platform::Window{0});
}

void CheckReplies() {
  using platform::Reply;
  // The system drops a message to a program with higher rights as access denied.
  CHECK_EQ(win32::FailedReply(ERROR_ACCESS_DENIED, true), Reply::Refused);
  CHECK_EQ(win32::FailedReply(ERROR_INVALID_WINDOW_HANDLE, true), Reply::Gone);
  CHECK_EQ(win32::FailedReply(ERROR_TIMEOUT, false), Reply::Gone);
  CHECK_EQ(win32::FailedReply(ERROR_TIMEOUT, true), Reply::NoAnswer);
  CHECK_EQ(win32::FailedReply(ERROR_SUCCESS, true), Reply::NoAnswer);

  win32::Win32Desktop desktop;
  // Our own process runs with our rights; a process that does not exist with none.
  CHECK(!desktop.RunsWithHigherRights(GetCurrentProcessId()));
  CHECK(!desktop.RunsWithHigherRights(0));
  DWORD unused = 0x7FFFFFF0;
  while (unused > 4) {
    HANDLE probe = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, unused);
    if (!probe && GetLastError() == ERROR_INVALID_PARAMETER) break;
    if (probe) CloseHandle(probe);
    unused -= 4;
  }
  CHECK(!desktop.RunsWithHigherRights(unused));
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

  // The events: a key pressed and let go in one SendInput, as automation tools send it, is a
  // key-down and a key-up, and a click's press is told; a window of ours coming to the front is
  // a foreground change. Nothing of it is taken from the window with the focus.
  std::vector<platform::InputEvent> events;
  int foregroundChanges = 0;
  const bool listening = keyboard.Listen(
      {[&](const platform::InputEvent& e) { events.push_back(e); }, [&] { ++foregroundChanges; }});
  CHECK(listening);
  HWND front = CreateWindowExW(0, L"EDIT", L"front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300,
                               120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  CHECK(front != nullptr);
  SetForegroundWindow(front);
  SetFocus(front);
  // Wine 8 raises no EVENT_SYSTEM_FOREGROUND (checked with a bare hook of its own); it has no
  // programs of higher rights either, which is what the change is needed for.
  const bool underWine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
  if (underWine) {
    PumpFor(300);
    std::printf("under Wine: the foreground change was %s\n",
                foregroundChanges > 0 ? "told" : "not told (Wine raises no such event)");
  } else {
    CHECK(PumpUntil([&] { return foregroundChanges > 0; }, 5000));
  }
  INPUT tap[2] = {};
  tap[0].type = tap[1].type = INPUT_KEYBOARD;
  tap[0].ki.wVk = tap[1].ki.wVk = 'Q';
  tap[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, tap, sizeof(INPUT));
  using Kind = platform::InputEvent::Kind;
  const platform::InputEvent down{Kind::KeyDown, 'Q', false}, up{Kind::KeyUp, 'Q', false};
  auto seen = [&](const platform::InputEvent& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
  };
  CHECK(PumpUntil([&] { return seen(down) && seen(up); }, 5000));
  CHECK(PumpUntil([&] { return GetWindowTextLengthW(front) > 0; }, 5000));  // the edit got it
  INPUT click[2] = {};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  CHECK(PumpUntil([&] { return seen({Kind::LeftButtonDown, 0, false}); }, 5000));
  DestroyWindow(front);
}
