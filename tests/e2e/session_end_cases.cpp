// The end of the session, told as Windows tells it: WM_QUERYENDSESSION to every top-level
// window of Tavik's, then WM_ENDSESSION to each. Asked, Tavik stores what a close stores and
// answers yes; a cancelled end (WM_ENDSESSION with FALSE) leaves it running as before, its
// menus working; asked again and ended, it ends by itself with exit code 0 and the position
// stored where the window was last.
#include <windows.h>

#include <cstdio>
#include <string>

#include "cases.h"
#include "check.h"
#include "driver.h"

namespace cases {

namespace {

using e2e::Scene;

std::string TwipsOf(LONG pixels) { return std::to_string(pixels * 15); }

// Sends `message` to every top-level window of the process, as Windows does at a log-off; true
// when each answered `wanted` (a window that went meanwhile, as at the end, counts as none).
bool SendToEveryWindow(DWORD process, UINT message, WPARAM wParam, LPARAM lParam,
                       DWORD_PTR wanted) {
  bool all = true;
  for (HWND window : e2e::TopLevelsOf(process)) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_BLOCK, 10000, &answer) ||
        answer != wanted) {
      std::fprintf(stderr, "window %p (%s) answered %lu to message %u\n",
                   static_cast<void*>(window), e2e::ClassOf(window).c_str(),
                   static_cast<unsigned long>(answer), message);
      all = false;
    }
  }
  return all;
}

void MoveTo(HWND window, int x, int y) {
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK(e2e::WaitUntil([&] { return e2e::ScreenRectOf(window).left == x; }, 5000));
}

std::string Stored(const char* key) {
  return e2e::ReadSetting("Vardex", "StartUpPosition", key).value_or("<absent>");
}

}  // namespace

void SessionEnd(Scene& scene) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  REQUIRE(dpi == 96);  // 15 twips a pixel
  REQUIRE(scene.StartAttached());
  HWND window = scene.tavikWindow();
  const DWORD process = scene.tavik().Id();

  // Asked, then cancelled by another program.
  MoveTo(window, 140, 90);
  CHECK(SendToEveryWindow(process, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, TRUE));
  CHECK_EQ(Stored("Left"), TwipsOf(140));
  CHECK_EQ(Stored("Top"), TwipsOf(90));
  SendToEveryWindow(process, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, 0);
  CHECK(!scene.WaitForTavikEnd(3000).has_value());
  REQUIRE(scene.tavik().Running());
  CHECK(IsWindow(window) && IsWindowVisible(window));
  CHECK(e2e::WaitUntilResponsive(window, 5000));
  // Running as before: a line from its menu still reaches the room.
  scene.ChooseFromMenuBar(e2e::kTwoHoursKeys);
  CHECK(scene.WaitForTranscriptLines(1));

  // Asked again, and this time the session ends.
  MoveTo(window, 200, 120);
  CHECK(SendToEveryWindow(process, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, TRUE));
  SendToEveryWindow(process, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, 0);
  const std::optional<DWORD> code = scene.WaitForTavikEnd(15000);
  REQUIRE(code.has_value());
  CHECK_EQ(*code, static_cast<DWORD>(0));
  CHECK_EQ(Stored("Left"), TwipsOf(200));
  CHECK_EQ(Stored("Top"), TwipsOf(120));
}

}  // namespace cases
