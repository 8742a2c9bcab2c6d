// The room search over 1,000 other top-level windows.
#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"
#include "driving.h"
#include "figures.h"
#include "measure.h"
#include "results.h"
#include "statistics.h"
#include "usage.h"

namespace bench {

// The room search over 1,000 other top-level windows, no room open: what the crowd adds to
// Tavik's CPU, against what it adds to the floor making the same calls at the same period.
void WalkFigure(const Config& config, Results& results) {
  Say("room search over 1,000 windows: %d runs of %d s, four programs each", config.runs,
      config.walkSeconds);
  Series tavikAlone, tavikCrowd, floorAlone, floorCrowd;
  const std::string ready = e2e::TempFile("bench-crowd-ready.txt");
  for (int run = 0; run < config.runs; ++run) {
    for (int crowded = 0; crowded < 2; ++crowded) {
      const bool withCrowd = crowded == (run % 2);
      e2e::Process crowd;
      if (withCrowd) {
        DeleteFileA(ready.c_str());
        crowd.Start(e2e::Quote(config.crowd) + " --count 1000 --ready-file " + e2e::Quote(ready));
        if (!WaitFor([&] { return e2e::FileExists(ready); }, 60000, 20)) {
          Say("  the crowd did not report ready");
          return;
        }
      }
      for (int who = 0; who < 2; ++who) {
        const bool isTavik = who == (run % 2);
        CleanSettings();
        Running running;
        const bool ok = isTavik ? Launch(TavikLine(config), kTavikCaption, running)
                                : Launch(FloorLine(config, kWholeTick), kFloorCaption, running);
        Series& series =
            isTavik ? (withCrowd ? tavikCrowd : tavikAlone) : (withCrowd ? floorCrowd : floorAlone);
        Record(results, series, "walk",
               std::string(isTavik ? "tavik" : "floor") + (withCrowd ? " 1000" : " 0"),
               ok ? Measure(config, running, config.walkSeconds) : Usage{});
        Close(running);
      }
      crowd.Kill();
    }
  }
  const auto tavikWalk = Differences(tavikCrowd.cpu, tavikAlone.cpu);
  const auto floorWalk = Differences(floorCrowd.cpu, floorAlone.cpu);
  results.AddRow({"Room search over 1,000 windows", "ms CPU", bench::Median(tavikWalk),
                  bench::Median(floorWalk), bench::Median(Ratios(tavikWalk, floorWalk)), "<= 1.2",
                  false, 1.2,
                  "CPU over " + std::to_string(config.walkSeconds) +
                      " s with the 1,000 windows minus without, no room open"});
  if (config.wineserverPid) {
    // Without the crowd each program runs alone: its own CPU and the wineserver's for it.
    const auto tavikIdle = Sums(tavikAlone.cpu, tavikAlone.server);
    const auto floorIdle = Sums(floorAlone.cpu, floorAlone.server);
    results.AddFinding({"idle, no room, alone: Tavik's CPU plus the wineserver's",
                        bench::Median(tavikIdle), bench::Median(floorIdle),
                        bench::Median(Ratios(tavikIdle, floorIdle)),
                        "the floor's whole tick, likewise"});
    results.AddFinding({"idle, no room, alone: the wineserver's CPU for Tavik",
                        bench::Median(tavikAlone.server), bench::Median(tavikAlone.cpu),
                        bench::Median(Ratios(tavikAlone.server, tavikAlone.cpu)),
                        "Tavik's own CPU"});
    const auto tavikBoth = Differences(Sums(tavikCrowd.cpu, tavikCrowd.server),
                                       Sums(tavikAlone.cpu, tavikAlone.server));
    const auto floorBoth = Differences(Sums(floorCrowd.cpu, floorCrowd.server),
                                       Sums(floorAlone.cpu, floorAlone.server));
    results.AddRow({"Room search, with the wineserver's share", "ms CPU", bench::Median(tavikBoth),
                    bench::Median(floorBoth), bench::Median(Ratios(tavikBoth, floorBoth)), "(info)",
                    false, std::nan(""), "as above, the wineserver's CPU added"});
  }
}

}  // namespace bench
