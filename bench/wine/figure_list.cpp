// The longest reason list: the click on "&Kick" to its pop-up on the screen.
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver.h"
#include "driving.h"
#include "figures.h"
#include "measure.h"
#include "results.h"
#include "statistics.h"

namespace bench {

namespace {

constexpr int kListRecords = 32767;

std::string WriteBigList() {
  const std::string path = e2e::TempFile("bench-reasons.r");
  std::string text;
  text.reserve(static_cast<size_t>(kListRecords) * 64);
  for (int i = 1; i <= kListRecords; ++i) {
    text += "\"Please read the room rules, reason number " + std::to_string(i) + "\",\"Reason " +
            std::to_string(i) + "\"\r\n";
  }
  return e2e::WriteFileBytes(path, text) ? path : std::string();
}

HWND KickButton(HWND window) {
  return e2e::FindDescendant(
      window, [](HWND w) { return e2e::ClassOf(w) == "Button" && e2e::TextOf(w) == "&Kick"; });
}

// One click on the Kick button and the time to a visible pop-up of the program's; the pop-up
// is then closed with Esc and the program given time to finish with it.
double ClickKick(const Running& running) {
  HWND button = KickButton(running.window);
  if (!button || !e2e::BringToFront(running.window)) return std::nan("");
  const POINT at = e2e::CenterOf(button);
  e2e::MoveMouse(at);
  // Within the program's own window is enough: WindowFromPoint may name the group box around
  // the button, which real input passes through (it answers HTTRANSPARENT).
  if (HWND under = WindowFromPoint(at); !under || GetAncestor(under, GA_ROOT) != running.window) {
    Say("  the Kick button is covered by \"%s\" (%s)", e2e::TextOf(under).c_str(),
        e2e::ClassOf(under).c_str());
    return std::nan("");
  }
  e2e::LeftDown();
  Sleep(40);
  const double clicked = Now();
  e2e::LeftUp();  // a button's click is its release
  const auto shown = WaitFor([&] { return VisiblePopups(running.Id()) > 0; }, 60000, 1);
  Press(VK_ESCAPE);
  WaitFor([&] { return VisiblePopups(running.Id()) == 0; }, 30000, 10);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(running.window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
  if (!shown) {
    Say("  no pop-up within 60 s");
    return std::nan("");
  }
  return *shown - clicked;
}

}  // namespace

// Each run starts both programs afresh and clicks each one's button twice: the first click
// fills the menu's entries from nothing, the second first unloads the entries of the first.
void ListFigure(const Config& config, Results& results) {
  Say("the %d-record reason list: %d runs of two clicks each", kListRecords, config.runs);
  const std::string list = WriteBigList();
  if (list.empty()) {
    Say("  the list could not be written");
    return;
  }
  const std::string floorLog = config.out + "\\floor-list-steps.txt";
  DeleteFileA(floorLog.c_str());
  std::vector<double> tavikFirst, floorFirst, tavikAgain, floorAgain, refillFirst, refillAgain,
      splitFirst, splitAgain;
  for (int run = 0; run < config.runs; ++run) {
    CleanSettings();
    e2e::WriteSetting("Vardex", "Reason", "Lists", list);
    // Two more programs for the findings, to the right of Tavik's window: the floor that also
    // empties and refills its pop-up when it opens, as Tavik's renderer did, and the floor
    // that puts the entries in submenus of 1,000.
    Running tavik, floor, refill, split;
    if (Launch(TavikLine(config), kTavikCaption, tavik) &&
        Launch(FloorLine(config, "--list " + e2e::Quote(list) + " --log " + e2e::Quote(floorLog)),
               kFloorCaption, floor) &&
        Launch(FloorLine(config, "--list " + e2e::Quote(list) + " --refill --left 900 --top 0"),
               kFloorCaption, refill) &&
        Launch(
            FloorLine(config, "--list " + e2e::Quote(list) + " --split 1000 --left 900 --top 620"),
            kFloorCaption, split)) {
      Running* programs[4] = {&tavik, &floor, &refill, &split};
      const char* names[4] = {"tavik", "floor", "floor refilling", "floor in submenus"};
      std::vector<double>* firsts[4] = {&tavikFirst, &floorFirst, &refillFirst, &splitFirst};
      std::vector<double>* agains[4] = {&tavikAgain, &floorAgain, &refillAgain, &splitAgain};
      for (int click = 0; click < 2; ++click) {
        for (int who = 0; who < 4; ++who) {
          const int which = (who + run) % 4;
          const double ms = ClickKick(*programs[which]);
          results.Sample(click == 0 ? "list first" : "list again", names[which], ms);
          (click == 0 ? firsts : agains)[which]->push_back(ms);
        }
      }
    }
    Close(tavik);
    Close(floor);
    Close(refill);
    Close(split);
  }
  results.AddFinding({"list, first click: floor refilling its pop-up as Tavik did",
                      bench::Median(refillFirst), bench::Median(floorFirst),
                      bench::Median(Ratios(refillFirst, floorFirst)), "the floor"});
  results.AddFinding({"list, next click: floor refilling its pop-up as Tavik did",
                      bench::Median(refillAgain), bench::Median(floorAgain),
                      bench::Median(Ratios(refillAgain, floorAgain)), "the floor"});
  results.AddFinding({"list, first click: floor with the entries in submenus of 1,000",
                      bench::Median(splitFirst), bench::Median(floorFirst),
                      bench::Median(Ratios(splitFirst, floorFirst)), "the floor"});
  results.AddFinding({"list, next click: floor with the entries in submenus of 1,000",
                      bench::Median(splitAgain), bench::Median(floorAgain),
                      bench::Median(Ratios(splitAgain, floorAgain)), "the floor"});
  DeleteFileA(list.c_str());
  results.AddRow({"32,767-record list, first click to pop-up", "ms", bench::Median(tavikFirst),
                  bench::Median(floorFirst), bench::Median(Ratios(tavikFirst, floorFirst)),
                  "<= 1.2", false, 1.2,
                  "the Kick button's release to the pop-up visible, first click after the start; "
                  "the floor reads the same file and pops up the same entries"});
  results.AddRow({"32,767-record list, next click to pop-up", "ms", bench::Median(tavikAgain),
                  bench::Median(floorAgain), bench::Median(Ratios(tavikAgain, floorAgain)),
                  "<= 1.2", false, 1.2,
                  "the same, the second click (the first one's entries go first)"});
}

}  // namespace bench
