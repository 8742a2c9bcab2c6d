// A menu command, from the first key to the line in the room.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <map>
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

constexpr const char* kPunishLine = "/setopt punish_timeout 7200";

struct CommandTimes {
  double total = std::nan("");    // the Alt press to the line in the transcript
  double toMenu = std::nan("");   // the Alt press to the first menu on the screen
  double toShown = std::nan("");  // the last key to the line in the room's box
  double toLine = std::nan("");   // the line in the box to the line taken
};

CommandTimes OneCommand(e2e::Scene& scene, HWND window) {
  CommandTimes times;
  const size_t before = scene.Transcript().size();
  const auto path = MenuPath(window, "AP2");
  if (!path) return times;
  const auto shown = WaitFor([&] { return !e2e::TextOf(scene.box()).empty(); }, 5000, 1);
  const auto arrived = WaitFor([&] { return scene.Transcript().size() > before; }, 10000, 1);
  if (!arrived) {
    Say("  the line did not arrive");
    return times;
  }
  const auto lines = scene.Transcript();
  if (lines.empty() || lines.back() != kPunishLine) {
    Say("  an unexpected line arrived: %s", lines.empty() ? "" : lines.back().c_str());
    return times;
  }
  times.total = *arrived - path->firstKey;
  times.toMenu = path->firstMenu - path->firstKey;
  if (shown) {
    times.toShown = *shown - path->lastKey;
    times.toLine = *arrived - *shown;
  }
  // The box is empty again and nothing else is coming before the next command.
  WaitFor([&] { return e2e::TextOf(scene.box()).empty(); }, 5000, 10);
  Sleep(300);
  return times;
}

}  // namespace

void MenuFigure(const Config& config, Results& results) {
  MenuCommandFigure(config, results, "menu", "Menu command, keys to line", CleanSettings);
}

void MenuCommandFigure(const Config& config, Results& results, const std::string& figure,
                       const std::string& title, const std::function<void()>& cleanStart,
                       const std::function<void(const Running&, bool isTavik)>& settle) {
  // A quarter of the runs a block, eight blocks a program: about twice the runs of each in all.
  const int perBlock = (config.runs + 3) / 4;
  Say("%s: %d runs after a warm-up in each of eight blocks a program", figure.c_str(), perBlock);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  if (!scene.StartRoomsim()) {
    Say("  roomsim did not start");
    return;
  }
  std::vector<double> tavik, floor;
  std::map<std::string, std::vector<double>> parts;
  // Tavik, the floor, the floor, Tavik, four times over: a machine that slows or speeds up over
  // the figure moves both programs alike, where one block each would put the drift in the ratio.
  // The machine's speed also shifts by a tenth from one minute to the next under Wine: one
  // block's commands lie within a few ms of each other, where blocks of the same program have
  // lain up to 12 ms apart. So the blocks are short and many rather than long and few, and the
  // ratio is an average over many such shifts.
  const bool T = true, F = false;
  for (const bool isTavik : {T, F, F, T, T, F, F, T, T, F, F, T, T, F, F, T}) {
    cleanStart();
    Running running;
    const bool ok = isTavik ? Launch(TavikLine(config), kTavikCaption, running)
                            : Launch(FloorLine(config, std::string(kWholeTick) + " --menu"),
                                     kFloorCaption, running);
    if (!ok || !WaitUntilAttached(scene, running.window)) {
      Say("  %s did not attach to the room", isTavik ? "Tavik" : "the floor");
      Close(running);
      continue;
    }
    if (settle) settle(running, isTavik);
    const char* name = isTavik ? "tavik" : "floor";
    for (int run = 0; run <= perBlock; ++run) {
      const CommandTimes times = OneCommand(scene, running.window);
      if (run == 0) continue;
      results.Sample(figure, name, times.total);
      results.Sample(figure, std::string(name) + " to menu", times.toMenu);
      results.Sample(figure, std::string(name) + " key to box", times.toShown);
      results.Sample(figure, std::string(name) + " box to line", times.toLine);
      (isTavik ? tavik : floor).push_back(times.total);
      parts[std::string(name) + " to menu"].push_back(times.toMenu);
      parts[std::string(name) + " key to box"].push_back(times.toShown);
      parts[std::string(name) + " box to line"].push_back(times.toLine);
    }
    Close(running);
  }
  // Each block's program must attach first, so the two cannot take turns command by command;
  // the ratio is of the medians of all the blocks of each.
  const double t = bench::Median(tavik), f = bench::Median(floor);
  char note[256];
  std::snprintf(note, sizeof note,
                "Alt, A, P, 2 to the line in the transcript; to the first menu %.0f / %.0f ms, "
                "last key to the box %.0f / %.0f ms",
                bench::Median(parts["tavik to menu"]), bench::Median(parts["floor to menu"]),
                bench::Median(parts["tavik key to box"]), bench::Median(parts["floor key to box"]));
  results.AddRow({title, "ms", t, f, f > 0 ? t / f : std::nan(""), "<= 1.1", false, 1.1, note});
}

}  // namespace bench
