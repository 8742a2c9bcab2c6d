// Start-up to a visible main window, Tavik against the bare floor, and the floor's variants
// that each add one thing Tavik does at its start.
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

void StartupFigure(const Config& config, Results& results) {
  Say("start-up: %d runs after a warm-up", config.runs);
  std::vector<double> tavik, floor;
  for (int run = 0; run <= config.runs; ++run) {
    for (int who = 0; who < 2; ++who) {
      CleanSettings();
      Running running;
      const bool isTavik = who == (run % 2);
      const bool ok = isTavik ? Launch(TavikLine(config), kTavikCaption, running)
                              : Launch(FloorLine(config, "--timer 10"), kFloorCaption, running);
      const double ms = ok ? running.answered - running.started : std::nan("");
      if (run > 0) {
        results.Sample("startup", isTavik ? "tavik" : "floor", ms);
        (isTavik ? tavik : floor).push_back(ms);
      }
      Close(running);
    }
  }
  results.AddRow({"Start-up to a visible main window", "ms", bench::Median(tavik),
                  bench::Median(floor), bench::Median(Ratios(tavik, floor)), "<= 1.3", false, 1.3,
                  "CreateProcess to the main window visible and answering a message"});
}

// Where the start-up goes: the bare floor, then floors that each add what Tavik has: its
// imports and manifest, the audio questions of its first activation, both; and Tavik.
void StartupVariantsFigure(const Config& config, Results& results) {
  Say("start-up of the floor's variants: %d runs after a warm-up", config.runs);
  struct Variant {
    const char* name;
    std::string line;
    const char* caption;
    std::vector<double> ms = {}, resident = {}, own = {};
  };
  std::vector<Variant> variants = {
      {"bare floor", FloorLine(config, "--timer 10"), kFloorCaption, {}},
      {"floor + audio at activation", FloorLine(config, "--timer 10 --audio"), kFloorCaption, {}},
      {"floor with the common controls and manifest",
       e2e::Quote(config.floorImports.substr(0, config.floorImports.rfind('\\') + 1) +
                  "floor_comctl.exe") +
           " --timer 10",
       kFloorCaption,
       {}},
      {"floor with the common controls, manifest and Tavik's windows",
       e2e::Quote(config.floorImports.substr(0, config.floorImports.rfind('\\') + 1) +
                  "floor_comctl.exe") +
           " --timer 10 --controls",
       kFloorCaption,
       {}},
      {"floor with all of Tavik's DLLs loaded at start, and manifest",
       e2e::Quote(config.floorImports) + " --timer 10",
       kFloorCaption,
       {}},
      {"floor with all of Tavik's DLLs at start + audio",
       e2e::Quote(config.floorImports) + " --timer 10 --audio",
       kFloorCaption,
       {}},
      {"Tavik", TavikLine(config), kTavikCaption, {}},
  };
  for (int run = 0; run <= config.runs; ++run) {
    for (size_t i = 0; i < variants.size(); ++i) {
      Variant& variant = variants[(i + static_cast<size_t>(run)) % variants.size()];
      CleanSettings();
      Running running;
      const double ms = Launch(variant.line, variant.caption, running)
                            ? running.answered - running.started
                            : std::nan("");
      // Its memory once the first activation's work is done.
      Sleep(2000);
      const bench::Memory memory = bench::MemoryOf(running.Id()).value_or(bench::Memory{});
      if (run > 0) {
        results.Sample("variants", variant.name, ms);
        results.Sample("variants", std::string(variant.name) + " resident", memory.residentMb);
        results.Sample("variants", std::string(variant.name) + " private", memory.privateMb);
        variant.ms.push_back(ms);
        variant.resident.push_back(memory.residentMb);
        variant.own.push_back(memory.privateMb);
      }
      Close(running);
    }
  }
  for (size_t i = 1; i < variants.size(); ++i) {
    results.AddFinding({"start-up: " + std::string(variants[i].name), bench::Median(variants[i].ms),
                        bench::Median(variants[0].ms),
                        bench::Median(Ratios(variants[i].ms, variants[0].ms)), "the bare floor"});
  }
  for (size_t i = 1; i < variants.size(); ++i) {
    results.AddFinding({"resident MB: " + std::string(variants[i].name),
                        bench::Median(variants[i].resident), bench::Median(variants[0].resident),
                        bench::Median(Ratios(variants[i].resident, variants[0].resident)),
                        "the bare floor"});
    results.AddFinding({"private MB: " + std::string(variants[i].name),
                        bench::Median(variants[i].own), bench::Median(variants[0].own),
                        bench::Median(Ratios(variants[i].own, variants[0].own)), "the bare floor"});
  }
}

}  // namespace bench
