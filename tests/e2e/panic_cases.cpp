// End-to-end cases of the panic key facing an impostor: another program (a second copy of
// tavik_e2e, started with --impostor) shows a window titled "Camfrog Video Chat" above the
// stand-in client's own. F9, held as a finger holds it, ends the client whose room Tavik is
// attached to, and Tavik; the impostor lives on. Started with --impostor-room, it shows a
// window titled like a room instead, with a message box, above the client's room, as a browser
// tab titled so would: Tavik takes it for the room, and F9 then ends no program but Tavik.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "cases.h"
#include "check.h"
#include "driver.h"

namespace cases {

namespace {

constexpr char kClientTitle[] = "Camfrog Video Chat";
constexpr char kRoomLikeTitle[] = "Spam: Video Chat Room - Web Browser";
constexpr wchar_t kImpostorClass[] = L"Tavik.E2E.Impostor";
// The impostor ends by itself after this, so a case that stopped early leaves nothing behind.
constexpr UINT kImpostorLifeMs = 120000;

LRESULT CALLBACK ImpostorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER || message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int RunImpostor(bool room) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ImpostorProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kImpostorClass;
  if (!RegisterClassW(&windowClass)) return 3;
  HWND window = CreateWindowExW(
      0, kImpostorClass, e2e::Utf16(room ? kRoomLikeTitle : kClientTitle).c_str(),
      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 260, 160, nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
  // A box where the room's would be: what Tavik types into the room it is attached to shows.
  if (room && !CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, 200, 24,
                               window, nullptr, instance, nullptr)) {
    return 5;
  }
  SetTimer(window, 1, kImpostorLifeMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

namespace {

// The scene attached to roomsim (`client`: its main window), and the impostor started with
// `option`: its window, titled `title`.
HWND StartWithImpostor(e2e::Scene& scene, HWND& client, e2e::Process& impostor, const char* option,
                       const char* title) {
  REQUIRE(scene.StartRoomsim() && scene.StartTavik() != nullptr && scene.WaitUntilAttached());
  client = e2e::FindTopLevel(kClientTitle, scene.roomsim().Id());
  REQUIRE(client != nullptr);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  REQUIRE(impostor.Start(e2e::Quote(self) + " " + option));
  const HWND window = e2e::WaitForTopLevel(title, 10000, impostor.Id());
  REQUIRE(window != nullptr);
  return window;
}

}  // namespace

// With a room attached: F9 ends the room's own process, never the impostor's, though the
// impostor's window is the one a search by title finds first.
void PanicImpostor(e2e::Scene& scene) {
  HWND client = nullptr;
  e2e::Process impostor;
  const HWND impostorWindow =
      StartWithImpostor(scene, client, impostor, "--impostor", kClientTitle);
  HWND tavik = scene.tavikWindow();

  REQUIRE(scene.FocusRoom());
  // Above the client's main window, without taking the focus from the room.
  SetWindowPos(impostorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CHECK(e2e::WaitUntil(
      [&] { return FindWindowW(nullptr, e2e::Utf16(kClientTitle).c_str()) == impostorWindow; },
      5000));

  // Pressed and held for a moment, as a finger does.
  e2e::KeyDown(VK_F9);
  Sleep(100);
  e2e::KeyUp(VK_F9);

  const std::optional<DWORD> clientCode = scene.roomsim().WaitExit(15000);
  CHECK(clientCode.has_value());
  const std::optional<DWORD> tavikCode = scene.WaitForTavikEnd(15000);
  REQUIRE(tavikCode.has_value());
  CHECK_EQ(*tavikCode, static_cast<DWORD>(0));
  CHECK(!IsWindow(client));
  CHECK(!IsWindow(tavik));
  // The impostor still runs and still shows its window.
  CHECK(impostor.Running());
  CHECK(IsWindow(impostorWindow));
  std::printf("roomsim ended with exit code %lu; the impostor %s\n",
              clientCode.value_or(static_cast<DWORD>(-1)),
              impostor.Running() ? "still runs" : "was ended");
  PostMessageW(impostorWindow, WM_CLOSE, 0, 0);
  CHECK_EQ(impostor.WaitExit(10000).value_or(99), static_cast<DWORD>(0));
}

// With a room attached, another program's window titled like a room comes up above it and
// Tavik's room search (which looks at titles alone) takes it for the room: F9 then ends
// neither that program, which shows no client main window, nor the client, whose room is no
// longer the attached one. Tavik ends as always, with exit code 0 and without a message.
void PanicRoomImpostor(e2e::Scene& scene) {
  HWND client = nullptr;
  e2e::Process impostor;
  const HWND impostorWindow =
      StartWithImpostor(scene, client, impostor, "--impostor-room", kRoomLikeTitle);
  HWND tavik = scene.tavikWindow();
  HWND impostorBox = nullptr;
  // The box comes a moment after its window.
  e2e::WaitUntil(
      [&] { return (impostorBox = e2e::FindChild(impostorWindow, "Edit", nullptr)) != nullptr; },
      5000);
  REQUIRE(impostorBox != nullptr);
  // Above the client's room, without taking the focus.
  SetWindowPos(impostorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Tavik's next room search attaches it to the impostor: a line asked for lands in its box.
  bool attached = false;
  for (int attempt = 0; attempt < 10 && !attached; ++attempt) {
    scene.ChooseFromMenuBar("AS");
    attached =
        e2e::WaitUntil([&] { return e2e::TextOf(impostorBox) == e2e::kSetConnectionsLine; }, 1000);
  }
  REQUIRE(attached);

  e2e::KeyDown(VK_F9);
  Sleep(100);
  e2e::KeyUp(VK_F9);

  const std::optional<DWORD> tavikCode = scene.WaitForTavikEnd(15000);
  REQUIRE(tavikCode.has_value());
  CHECK_EQ(*tavikCode, static_cast<DWORD>(0));
  CHECK(!IsWindow(tavik));
  // Neither the client nor the other program was ended.
  CHECK(!scene.roomsim().WaitExit(500).has_value());
  CHECK(IsWindow(client));
  CHECK(impostor.Running());
  CHECK(IsWindow(impostorWindow));
  std::printf("roomsim %s; the impostor %s\n", IsWindow(client) ? "still runs" : "was ended",
              impostor.Running() ? "still runs" : "was ended");
  PostMessageW(impostorWindow, WM_CLOSE, 0, 0);
  CHECK_EQ(impostor.WaitExit(10000).value_or(99), static_cast<DWORD>(0));
}

}  // namespace cases
