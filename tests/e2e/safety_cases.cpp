// End-to-end cases of what keeps a fast operator safe, on the real windows: a double-click on
// any panel button sends nothing (its menu opens beside it, so the second click lands on the
// button again and closes the menu); and with Tavik against the right edge of the screen every
// window it opens lies wholly inside the work area, stays above the main window after a click
// on it, and closes with Esc.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"

namespace cases {

namespace {

using e2e::Scene;

RECT WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// True when `above` comes before `below` in the desktop's order of top-level windows.
bool IsAbove(HWND above, HWND below) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == above) return true;
    if (w == below) return false;
  }
  return false;
}

// No pop-up menu of Tavik's shows, and none comes within `ms`.
bool NoMenuFor(Scene& scene, DWORD ms) {
  return !e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) != nullptr; }, ms);
}

}  // namespace

// Each button that opens a menu: one click opens it beside the button, not over it; a second
// click on the button closes it and opens nothing; a double-click (two clicks 60 ms apart)
// leaves no menu open. "&Ads" (no ad list yet: its editor opens) and "&G Msg" open a window,
// which the double-click's second click does not reach into. The room receives nothing.
void DoubleClick(Scene& scene) {
  REQUIRE(scene.StartAttached());
  e2e::TypeNick(scene, "carol");
  for (const char* caption : {"&Kick", "&Punish", "&Ban", "&Warn", "U&sers", "&Mic"}) {
    std::printf("%s\n", caption);
    HWND button = scene.PanelButton(caption);
    REQUIRE(button != nullptr);
    REQUIRE(e2e::BringToFront(scene.tavikWindow()));
    const RECT buttonRect = e2e::ScreenRectOf(button);
    e2e::ClickAt(e2e::CenterOf(button));
    HWND menu = nullptr;
    CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())); }, 5000));
    REQUIRE(menu != nullptr);
    e2e::WaitUntil([] { return false; }, 100);  // where it settles
    const RECT menuRect = e2e::ScreenRectOf(menu);
    if (!CHECK(!Overlap(menuRect, buttonRect))) {
      std::fprintf(stderr, "  menu %s over button %s\n", Describe(menuRect).c_str(),
                   Describe(buttonRect).c_str());
    }
    // Below the button where there is room, as here.
    CHECK(menuRect.top >= buttonRect.bottom);
    e2e::ClickAt(e2e::CenterOf(button));
    CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 3000));
    CHECK(NoMenuFor(scene, 700));

    REQUIRE(e2e::BringToFront(scene.tavikWindow()));
    e2e::DoubleClickAt(e2e::CenterOf(button));
    CHECK(
        e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) == nullptr; }, 3000));
    CHECK(NoMenuFor(scene, 700));
  }
  for (const auto& [caption, window] :
       {std::pair<const char*, const char*>{"&Ads", "Edit Ads"}, {"&G Msg", "Global Message"}}) {
    std::printf("%s\n", caption);
    HWND button = scene.PanelButton(caption);
    REQUIRE(button != nullptr);
    REQUIRE(e2e::BringToFront(scene.tavikWindow()));
    e2e::DoubleClickAt(e2e::CenterOf(button));
    HWND opened = scene.WaitForWindow(window, 5000);
    REQUIRE(opened != nullptr);
    CHECK(NoMenuFor(scene, 300));
    REQUIRE(e2e::BringToFront(opened));
    e2e::Tap(VK_ESCAPE);
    CHECK(e2e::WaitUntil([&] { return !IsWindow(opened) || !IsWindowVisible(opened); }, 5000));
  }
  // Moved down (as a drag of its caption would) until "&Kick" is just above the taskbar: its
  // menu has no room below and opens above the button, still clear of it.
  {
    HWND main = scene.tavikWindow();
    HWND button = scene.PanelButton("&Kick");
    REQUIRE(button != nullptr);
    const RECT area = WorkArea();
    const RECT mainRect = e2e::ScreenRectOf(main);
    const int down = (area.bottom - 30) - e2e::ScreenRectOf(button).bottom;
    SetWindowPos(main, nullptr, mainRect.left, mainRect.top + down, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(
        e2e::WaitUntil([&] { return e2e::ScreenRectOf(button).bottom == area.bottom - 30; }, 3000));
    REQUIRE(e2e::BringToFront(main));
    const RECT buttonRect = e2e::ScreenRectOf(button);
    e2e::ClickAt(e2e::CenterOf(button));
    HWND menu = nullptr;
    CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())); }, 5000));
    REQUIRE(menu != nullptr);
    e2e::WaitUntil([] { return false; }, 100);
    const RECT menuRect = e2e::ScreenRectOf(menu);
    std::printf("at the bottom: menu %s, button %s\n", Describe(menuRect).c_str(),
                Describe(buttonRect).c_str());
    CHECK(!Overlap(menuRect, buttonRect));
    CHECK(menuRect.bottom <= buttonRect.top);
    e2e::ClickAt(e2e::CenterOf(button));
    CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 3000));
    CHECK(NoMenuFor(scene, 700));
    e2e::DoubleClickAt(e2e::CenterOf(button));
    CHECK(
        e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) == nullptr; }, 3000));
    CHECK(NoMenuFor(scene, 700));
  }
  // A follow-up kick would come 1.25 s after its line; give it the time.
  e2e::WaitUntil([&] { return !scene.Transcript().empty(); }, 2500);
  const std::vector<std::string> lines = scene.Transcript();
  for (const std::string& line : lines) std::fprintf(stderr, "  sent: %s\n", line.c_str());
  CHECK(lines.empty());
}

// Tavik stored against the right edge of the work area: every window opens wholly inside the
// work area, owned by the main window; a click on the main window leaves it above; Esc closes
// it.
void WindowsPlaced(Scene& scene) {
  const RECT area = WorkArea();
  // The main window is 4320 twips wide; at 96 DPI a pixel is 15 twips.
  const int twipsPerPixel = 1440 / 96;
  e2e::WriteSetting("Vardex", "StartUpPosition", "Left",
                    std::to_string(area.right * twipsPerPixel - 4320));
  e2e::WriteSetting("Vardex", "StartUpPosition", "Top",
                    std::to_string((area.top + 40) * twipsPerPixel));
  REQUIRE(scene.StartAttached());
  HWND main = scene.tavikWindow();
  const RECT mainRect = e2e::ScreenRectOf(main);
  std::printf("work area %s, Tavik at %s\n", Describe(area).c_str(), Describe(mainRect).c_str());
  CHECK(mainRect.right >= area.right - 2);

  const struct {
    const char* caption;
    std::function<void()> open;
  } windows[] = {
      {"About Tavik", [&] { scene.ChooseFromMenuBar("FA"); }},
      // The reason editor is captioned with its list's path; the ad editor, with no list yet,
      // is "Edit Ads".
      {"Edit Ads", [&] { scene.ChooseFromMenuBar("PEE"); }},
      {"Personnel Signature", [&] { scene.ChooseFromMenuBar("PES"); }},
      {"Set Snap Shot Delay", [&] { e2e::ChooseFromPrefsBottom(scene, 3); }},
      {"Hot Key Editor", [&] { e2e::ChooseFromPrefsBottom(scene, 2); }},
      {"New Topic", [&] { scene.ChooseFromMenuBar("CS"); }},
      {"OpList Options", [&] { scene.ChooseFromMenuBar("AL"); }},
      {"Connect To Quibbet", [&] { scene.ChooseFromMenuBar("AO"); }},
      {"Ban List", [&] { scene.ChooseFromMenuBar("CBI"); }},
      {"Global Message", [&] { e2e::PressAccessKey(main, 'g'); }},
  };
  for (const auto& window : windows) {
    std::printf("%s\n", window.caption);
    REQUIRE(e2e::BringToFront(main));
    window.open();
    HWND opened = scene.WaitForWindow(window.caption, 10000);
    if (!CHECK(opened != nullptr)) continue;
    const RECT rect = e2e::ScreenRectOf(opened);
    if (!CHECK(Inside(rect, area))) {
      std::fprintf(stderr, "  %s at %s, outside the work area\n", window.caption,
                   Describe(rect).c_str());
    }
    CHECK(GetWindow(opened, GW_OWNER) == main);
    if (std::string(window.caption) == "Set Snap Shot Delay") {
      // Nothing stored: the window shows the delay the countdown uses, not its list's first.
      HWND delay =
          e2e::FindDescendant(opened, [](HWND w) { return e2e::ClassOf(w) == "ComboBox"; });
      if (!CHECK(delay != nullptr && e2e::TextOf(delay) == "10")) {
        std::fprintf(stderr, "  the delay shows \"%s\"\n",
                     delay ? e2e::TextOf(delay).c_str() : "(no box)");
      }
    }

    // A click on the main window's own background, where the window leaves it uncovered (a
    // modal window, About, keeps the main window disabled: the click does not reach it).
    const std::optional<POINT> free = e2e::UncoveredPointOf(main);
    if (CHECK(free.has_value())) {
      e2e::ClickAt(*free);
      if (IsWindowEnabled(main)) {
        CHECK(e2e::WaitUntil([&] { return GetForegroundWindow() == main; }, 3000));
      }
      e2e::WaitUntil([] { return false; }, 200);
      CHECK(IsWindowVisible(opened));
      CHECK(IsAbove(opened, main));
    }

    // Back to the window with a click on its background, as the operator would (a lone Alt,
    // which BringToFront may tap, would put a menu bar in keyboard mode, where Esc leaves it).
    const std::optional<POINT> inside = e2e::UncoveredPointOf(opened);
    REQUIRE(inside.has_value());
    e2e::ClickAt(*inside);
    CHECK(e2e::WaitUntil([&] { return GetForegroundWindow() == opened; }, 3000));
    e2e::Tap(VK_ESCAPE);
    if (!CHECK(
            e2e::WaitUntil([&] { return !IsWindow(opened) || !IsWindowVisible(opened); }, 5000))) {
      HWND focus = e2e::FocusOf(opened);
      std::fprintf(stderr, "  focus %s \"%s\", foreground \"%s\"\n", e2e::ClassOf(focus).c_str(),
                   e2e::TextOf(focus).c_str(), e2e::TextOf(GetForegroundWindow()).c_str());
      for (HWND w : e2e::TopLevelsOf(scene.tavik().Id())) {
        if (IsWindowVisible(w)) std::fprintf(stderr, "  shown: \"%s\"\n", e2e::TextOf(w).c_str());
      }
    }
    CHECK(IsWindow(main) && IsWindowVisible(main));
  }
  // Esc in the main window does not end Tavik.
  const std::optional<POINT> free = e2e::UncoveredPointOf(main);
  REQUIRE(free.has_value());
  e2e::ClickAt(*free);
  CHECK(e2e::WaitUntil([&] { return GetForegroundWindow() == main; }, 3000));
  e2e::Tap(VK_ESCAPE);
  CHECK(!scene.WaitForTavikEnd(1000).has_value());
  CHECK(IsWindowVisible(main));
  CHECK(scene.Transcript().empty());
}

}  // namespace cases
