// Start-up to the first room search: CreateProcess to the nick capture that follows the
// room's discovery.
#include <windows.h>

#include <cmath>
#include <sstream>
#include <string>

#include "driver.h"
#include "driving.h"
#include "figures.h"
#include "measure.h"
#include "results.h"
#include "statistics.h"

namespace bench {

namespace {

// The room search's first run, seen from outside: roomsim's user menu is held open with the
// left button down on one of its entries and the room's box holds "alice, ". From the tick
// after the search has found the room, a nick capture that reads the button's state (the
// floor's, as Tavik's former poll did) sees the click into the room's menu and takes the nick,
// emptying the box: the box emptying is the signal, within one tick. Tavik now takes the
// capture from the press as an input event, so a press held since before its start is not
// seen, and its samples read "no capture".
struct HeldMenu {
  bool held = false;
  double at = 0;
};

HeldMenu HoldRoomMenu(e2e::Scene& scene) {
  HeldMenu result;
  e2e::SetTextOf(scene.box(), "alice, ");
  if (!e2e::BringToFront(scene.room())) return result;
  // The last user's menu entry "View &Profile" does nothing visible when it is chosen.
  DWORD_PTR height = 0;
  SendMessageTimeoutA(scene.users(), LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 2000, &height);
  POINT at{12, 3 * static_cast<LONG>(height) + static_cast<LONG>(height) / 2};
  ClientToScreen(scene.users(), &at);
  const size_t seen = scene.Events().size();
  e2e::RightClickAt(at);
  RECT item{};
  const std::string prefix = scene.roomName() + " menuitem dave ";
  const auto found = WaitFor(
      [&] {
        const auto events = scene.Events();
        for (size_t i = seen; i < events.size(); ++i) {
          if (events[i].rfind(prefix, 0) != 0 ||
              events[i].find(" View &Profile ") == std::string::npos) {
            continue;
          }
          const size_t rect = events[i].rfind(' ');
          char comma = 0;
          std::istringstream numbers(events[i].substr(rect + 1));
          numbers >> item.left >> comma >> item.top >> comma >> item.right >> comma >> item.bottom;
          return !numbers.fail();
        }
        return false;
      },
      5000, 10);
  if (!found) return result;
  e2e::MoveMouse(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  e2e::LeftDown();
  result.at = Now();
  Sleep(30);
  POINT cursor{};
  GetCursorPos(&cursor);
  HWND under = WindowFromPoint(cursor);
  result.held =
      under && e2e::ClassOf(under) == "#32768" && e2e::ProcessOf(under) == scene.roomsim().Id();
  return result;
}

void ReleaseRoomMenu(e2e::Scene& scene) {
  Press(VK_ESCAPE);
  e2e::LeftUp();
  WaitFor([&] { return VisiblePopups(scene.roomsim().Id()) == 0; }, 3000, 10);
  e2e::SetTextOf(scene.box(), "");
}

}  // namespace

void AttachFigure(const Config& config, Results& results) {
  Say("start-up to the first room search: %d runs after a warm-up", config.runs);
  std::vector<double> tavik, floor;
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  if (!scene.StartRoomsim()) {
    Say("  roomsim did not start");
    return;
  }
  for (int run = 0; run <= config.runs; ++run) {
    for (int who = 0; who < 2; ++who) {
      const bool isTavik = who == (run % 2);
      CleanSettings();
      double ms = std::nan("");
      Running running;
      HeldMenu held = HoldRoomMenu(scene);
      const bool ok =
          held.held && (isTavik ? Launch(TavikLine(config), kTavikCaption, running)
                                : Launch(FloorLine(config, kWholeTick), kFloorCaption, running));
      if (ok) {
        // The program's start may have closed the menu (its window took the foreground); then
        // it is held again, and the sample counts only if the capture came a tick after that.
        if (VisiblePopups(scene.roomsim().Id()) == 0) {
          Say("  the room's menu closed at the start; held again");
          e2e::LeftUp();
          held = HoldRoomMenu(scene);
        }
        const auto captured = WaitFor([&] { return e2e::TextOf(scene.box()).empty(); }, 15000);
        if (captured && held.held && *captured - held.at > 20) ms = *captured - running.started;
        if (!captured) Say("  no capture within 15 s");
      } else if (!held.held) {
        Say("  the room's user menu could not be held open");
      }
      ReleaseRoomMenu(scene);
      if (run > 0) {
        results.Sample("attach", isTavik ? "tavik" : "floor", ms);
        (isTavik ? tavik : floor).push_back(ms);
      }
      Close(running);
    }
  }
  results.AddRow({"Start-up to the first room search", "ms", bench::Median(tavik),
                  bench::Median(floor), bench::Median(Ratios(tavik, floor)), "<= 1.3", false, 1.3,
                  "CreateProcess to the nick capture that follows the room's discovery"});
}

}  // namespace bench
