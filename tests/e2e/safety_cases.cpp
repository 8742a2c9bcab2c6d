// End-to-end cases of what keeps a fast operator safe, on the real windows: a double-click on
// any panel button sends nothing (its menu opens beside it, so the second click lands on the
// button again and closes the menu); and with Tavik against the right edge of the screen every
// window it opens lies wholly inside the work area, stays above the main window after a click
// on it, and closes with Esc (Retrieve Logs, which needs a login the log server accepts, in a
// case of its own).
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
#include "tray_icons.h"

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

namespace {

// Stores Tavik's place against the right edge of the work area and starts it beside the room;
// the main window, or 0.
HWND StartAtRightEdge(Scene& scene) {
  const RECT area = WorkArea();
  // The main window is 4320 twips wide; at 96 DPI a pixel is 15 twips.
  const int twipsPerPixel = 1440 / 96;
  e2e::WriteSetting("Vardex", "StartUpPosition", "Left",
                    std::to_string(area.right * twipsPerPixel - 4320));
  e2e::WriteSetting("Vardex", "StartUpPosition", "Top",
                    std::to_string((area.top + 40) * twipsPerPixel));
  if (!scene.StartAttached()) return nullptr;
  HWND main = scene.tavikWindow();
  const RECT mainRect = e2e::ScreenRectOf(main);
  std::printf("work area %s, Tavik at %s\n", Describe(area).c_str(), Describe(mainRect).c_str());
  CHECK(mainRect.right >= area.right - 2);
  return main;
}

struct PlacedWindow {
  const char* caption;
  std::function<void()> open;
  // After it opened, before the click on the main window: what brings the main window back
  // where opening the window took it away.
  std::function<void()> then;
};

// `window` opened from the main window: wholly inside the work area, owned by the main window,
// still above it after a click on the main window, and closed by Esc.
void CheckPlaced(Scene& scene, const PlacedWindow& window) {
  const RECT area = WorkArea();
  HWND main = scene.tavikWindow();
  std::printf("%s\n", window.caption);
  REQUIRE(e2e::BringToFront(main));
  window.open();
  HWND opened = scene.WaitForWindow(window.caption, 10000);
  if (!CHECK(opened != nullptr)) return;
  const RECT rect = e2e::ScreenRectOf(opened);
  if (!CHECK(Inside(rect, area))) {
    std::fprintf(stderr, "  %s at %s, outside the work area\n", window.caption,
                 Describe(rect).c_str());
  }
  CHECK(GetWindow(opened, GW_OWNER) == main);
  if (std::string(window.caption) == "Set Snap Shot Delay") {
    // Nothing stored: the window shows the delay the countdown uses, not its list's first.
    HWND delay = e2e::FindDescendant(opened, [](HWND w) { return e2e::ClassOf(w) == "ComboBox"; });
    if (!CHECK(delay != nullptr && e2e::TextOf(delay) == "10")) {
      std::fprintf(stderr, "  the delay shows \"%s\"\n",
                   delay ? e2e::TextOf(delay).c_str() : "(no box)");
    }
  }
  if (window.then) window.then();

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
  if (!CHECK(e2e::WaitUntil([&] { return !IsWindow(opened) || !IsWindowVisible(opened); }, 5000))) {
    HWND focus = e2e::FocusOf(opened);
    std::fprintf(stderr, "  focus %s \"%s\", foreground \"%s\"\n", e2e::ClassOf(focus).c_str(),
                 e2e::TextOf(focus).c_str(), e2e::TextOf(GetForegroundWindow()).c_str());
    for (HWND w : e2e::TopLevelsOf(scene.tavik().Id())) {
      if (IsWindowVisible(w)) std::fprintf(stderr, "  shown: \"%s\"\n", e2e::TextOf(w).c_str());
    }
  }
  CHECK(IsWindow(main) && IsWindowVisible(main));
}

}  // namespace

// Tavik stored against the right edge of the work area: every window opens wholly inside the
// work area, owned by the main window; a click on the main window leaves it above; Esc closes
// it.
void WindowsPlaced(Scene& scene) {
  HWND main = StartAtRightEdge(scene);
  REQUIRE(main != nullptr);
  // Black Jack parks the main window in the tray; its icon's double-click brings it back.
  std::vector<HWND> iconsBefore;
  const auto fromTray = [&] {
    HWND icon = nullptr;
    CHECK(e2e::WaitUntil(
        [&] {
          icon = e2e::NewIcon(iconsBefore, e2e::TrayIcons());
          return icon && !IsWindowVisible(main);
        },
        10000));
    REQUIRE(icon != nullptr);
    REQUIRE(e2e::WaitUntilResponsive(main, 10000));
    // In the tray it stays while nothing happens.
    e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 1000);
    CHECK(!IsWindowVisible(main));
    // roomsim's main window lies over the tray, and without a window manager the X server's
    // order of the two may not follow Wine's, which Uncover sets: the click could land on
    // roomsim. Its place matters to nothing here, so it moves clear of the tray.
    const RECT tray = e2e::ScreenRectOf(GetAncestor(icon, GA_ROOT));
    if (HWND client = e2e::FindTopLevel("Camfrog Video Chat")) {
      const RECT r = e2e::ScreenRectOf(client);
      if (Overlap(r, tray)) {
        SetWindowPos(client, nullptr, r.left, tray.bottom + 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CHECK(e2e::WaitUntil([&] { return !Overlap(e2e::ScreenRectOf(client), tray); }, 3000));
      }
    }
    REQUIRE(e2e::Uncover(icon));
    e2e::DoubleClickAt(e2e::CenterOf(icon));
    CHECK(e2e::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }, 10000));
  };
  const PlacedWindow windows[] = {
      {"About Tavik", [&] { scene.ChooseFromMenuBar("FA"); }, nullptr},
      // The reason editor is captioned with its list's path; the ad editor, with no list yet,
      // is "Edit Ads".
      {"Edit Ads", [&] { scene.ChooseFromMenuBar("PEE"); }, nullptr},
      {"Personnel Signature", [&] { scene.ChooseFromMenuBar("PES"); }, nullptr},
      {"Set Snap Shot Delay", [&] { e2e::ChooseFromPrefsBottom(scene, 3); }, nullptr},
      {"Hot Key Editor", [&] { e2e::ChooseFromPrefsBottom(scene, 2); }, nullptr},
      {"New Topic", [&] { scene.ChooseFromMenuBar("CS"); }, nullptr},
      {"OpList Options", [&] { scene.ChooseFromMenuBar("AL"); }, nullptr},
      {"Connect To Quibbet", [&] { scene.ChooseFromMenuBar("AO"); }, nullptr},
      {"Ban List", [&] { scene.ChooseFromMenuBar("CBI"); }, nullptr},
      {"Global Message", [&] { e2e::PressAccessKey(main, 'g'); }, nullptr},
      {"Journal", [&] { scene.ChooseFromMenuBar("AJ"); }, nullptr},
      {"Black Jack",
       [&] {
         iconsBefore = e2e::TrayIcons();
         scene.ChooseFromMenuBar("CP");
       },
       fromTray},
  };
  for (const PlacedWindow& window : windows) CheckPlaced(scene, window);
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

// "Retrieve Logs" opens only after a login the log server accepts (the stand-in log server
// here, on the log server's port): then it behaves as every other window does.
void LogWindowPlaced(Scene& scene) {
  const char* const user = "opal";
  const char* const password = "Lantern-42x";
  REQUIRE(scene.StartLogserver(std::string("--user ") + user + " --password " + password +
                               " --date 01/15/06"));
  HWND main = StartAtRightEdge(scene);
  REQUIRE(main != nullptr);
  // The login typed into its window, each box clicked into first, and Connect by its key.
  const auto logIn = [&] {
    scene.ChooseFromMenuBar("AO");
    HWND login = scene.WaitForWindow("Connect To Quibbet");
    REQUIRE(login != nullptr);
    const std::vector<HWND> boxes = e2e::EditsOf(login);
    REQUIRE(boxes.size() == 3u);
    const std::string typed[] = {e2e::kLogServerAddress, user, password};
    for (size_t i = 0; i < boxes.size(); ++i) {
      REQUIRE(e2e::BringToFront(login));
      e2e::ClickAt(e2e::CenterOf(boxes[i]));
      REQUIRE(e2e::WaitUntil([&] { return e2e::FocusOf(boxes[i]) == boxes[i]; }, 3000));
      e2e::TypeText(typed[i]);
    }
    REQUIRE(e2e::PressAccessKey(login, 'c'));
  };
  CheckPlaced(scene, {"Retrieve Logs", logIn, nullptr});
  // The search window's close ends the session: the login window goes with it.
  CHECK(e2e::WaitUntil([&] { return !e2e::FindTopLevel("Connect To Quibbet", scene.tavik().Id()); },
                       5000));
  CHECK(scene.Transcript().empty());
}

}  // namespace cases
