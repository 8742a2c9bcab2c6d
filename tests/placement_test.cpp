// Where a secondary window opens: over the middle of the main window while that is wholly on
// the main window's monitor, else beside it, and always inside that monitor's work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/form.h"

namespace {

// Two monitors side by side, 1920 x 1080 pixels at 96 DPI (15 twips a pixel), the taskbar
// (40 pixels) along the bottom of the primary; a third, smaller one above the primary's left.
constexpr ui::Rect kPrimary{0, 0, 28800, 15600};
constexpr ui::Rect kRight{28800, 0, 28800, 16200};
constexpr ui::Rect kAbove{0, -12000, 19200, 12000};
const std::vector<ui::Rect> kMonitors{kPrimary, kRight, kAbove};

constexpr ui::Rect kMain{0, 0, 4320, 5940};  // the main window's size, moved by each case
constexpr ui::Size kEditor{6600, 4950};      // a list editor: wider than the main window
constexpr ui::Size kSmall{3300, 1800};       // Set Snap Shot Delay: narrower

ui::Rect MainAt(int left, int top) { return {left, top, kMain.width, kMain.height}; }

bool Inside(ui::Point at, ui::Size size, const ui::Rect& area) {
  return at.x >= area.left && at.y >= area.top && at.x + size.width <= area.left + area.width &&
         at.y + size.height <= area.top + area.height;
}

TEST(Placement, OverTheMiddleOrBesideTheMainWindowAndAlwaysInsideItsWorkArea) {
  struct Case {
    std::string name;
    ui::Rect main;
    ui::Size window;
    std::vector<ui::Rect> areas;
    ui::Point expected;
  };
  const int rightEdge = kPrimary.width - kMain.width;  // the main window against the right edge
  const int bottomEdge = kPrimary.height - kMain.height;
  const std::vector<Case> cases = {
      // Room all round: over the middle.
      {"middle of the screen", MainAt(12000, 4000), kEditor, kMonitors,
       ui::CentredOver(MainAt(12000, 4000), kEditor)},
      {"a small window at the right edge stays centred", MainAt(rightEdge, 4000), kSmall, kMonitors,
       ui::CentredOver(MainAt(rightEdge, 4000), kSmall)},
      // Centring crosses the right edge: left of the main window, level with its middle.
      {"at the right edge",
       MainAt(rightEdge, 4000),
       kEditor,
       kMonitors,
       {rightEdge - kEditor.width, 4000 + kMain.height / 2 - kEditor.height / 2}},
      // Crosses the left edge: right of it.
      {"at the left edge",
       MainAt(0, 4000),
       kEditor,
       kMonitors,
       {kMain.width, 4000 + kMain.height / 2 - kEditor.height / 2}},
      // Crosses only the top or the bottom: moved down or up, still over the middle across.
      {"at the top edge, narrow window",
       MainAt(12000, 0),
       {3300, 7000},
       kMonitors,
       {12000 + kMain.width / 2 - 3300 / 2, 0}},
      {"at the bottom, above the taskbar",
       MainAt(12000, bottomEdge),
       {3300, 7000},
       kMonitors,
       {12000 + kMain.width / 2 - 3300 / 2, kPrimary.height - 7000}},
      // The right monitor's own edges count, not the primary's.
      {"at the right edge of the right monitor",
       MainAt(kRight.left + kRight.width - kMain.width, 0),
       kEditor,
       kMonitors,
       {kRight.left + kRight.width - kMain.width - kEditor.width,
        kMain.height / 2 - kEditor.height / 2}},
      // Against the edge between the two monitors, mostly on the left one: it opens on the
      // left one, beside the main window, not across the edge.
      {"astride the monitors' edge",
       MainAt(kPrimary.width - 3000, 4000),
       kEditor,
       kMonitors,
       {kPrimary.width - 3000 - kEditor.width, 4000 + kMain.height / 2 - kEditor.height / 2}},
      // On the monitor above, at its top left corner.
      {"top left of the monitor above",
       MainAt(0, -12000),
       kEditor,
       kMonitors,
       {kMain.width, -12000 + kMain.height / 2 - kEditor.height / 2}},
      // Off every monitor (a position stored before one was unplugged): the primary's area.
      {"off every monitor",
       MainAt(100000, 100000),
       kEditor,
       kMonitors,
       {kPrimary.width - kEditor.width, kPrimary.height - kEditor.height}},
      // A window larger than the work area keeps its left and top edges inside it.
      {"larger than the work area", MainAt(0, 0), {40000, 20000}, kMonitors, {0, 0}},
      // A screen too narrow for either side: held inside, over part of the main window.
      {"no room on either side",
       MainAt(5000, 0),
       kEditor,
       {{0, 0, 9000, 9000}},
       {9000 - kEditor.width, kMain.height / 2 - kEditor.height / 2}},
      // Stored numbers at the ends of int: worked out without overflow.
      {"main window at the largest left",
       MainAt(INT32_MAX - kMain.width, 0),
       kEditor,
       kMonitors,
       {kPrimary.width - kEditor.width, kMain.height / 2 - kEditor.height / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Point at = ui::PlaceOver(c.main, c.window, c.areas);
    EXPECT_EQ(at, c.expected);
    if (c.window.width <= 28800 && c.window.height <= 15600) {
      EXPECT_TRUE(Inside(at, c.window, ui::WorkAreaOf(c.main, c.areas)));
    }
  }
}

TEST(Placement, WithNoWorkAreasKnownTheWindowIsCentred) {
  EXPECT_EQ(ui::PlaceOver(MainAt(-3000, -2000), kEditor, {}),
            ui::CentredOver(MainAt(-3000, -2000), kEditor));
}

}  // namespace
