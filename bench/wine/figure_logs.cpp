// A long log from the log server, in 4 KB pieces.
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

// Logs in to the stand-in server, opens the search window and searches: the time from the
// search's key to the whole log in the log box.
double OneLog(const Config& config, e2e::Scene& scene, size_t size) {
  if (!scene.StartLogserver("--date 01/15/06 --log-size " + std::to_string(size) +
                            " --chunk 4096")) {
    return std::nan("");
  }
  CleanSettings();
  Running tavik;
  double ms = std::nan("");
  HWND nickBox = nullptr;
  if (Launch(TavikLine(config), kTavikCaption, tavik) &&
      (nickBox =
           e2e::FindDescendant(tavik.window, [](HWND w) { return e2e::ClassOf(w) == "Edit"; })) &&
      TypeInto(tavik.window, nickBox, "bob")) {
    // The search window takes the main window's nick; a search without one is refused.
    HWND login = nullptr;
    for (int attempt = 0; attempt < 3 && !login; ++attempt) {
      MenuPath(tavik.window, "AO");
      login = scene.WaitForWindow("Connect To Quibbet", 5000);
    }
    // WaitForWindow looks at the scene's own Tavik; this one is ours.
    if (!login) login = e2e::FindTopLevel("Connect To Quibbet", tavik.Id());
    const std::vector<HWND> edits = login ? e2e::EditsOf(login) : std::vector<HWND>{};
    if (edits.size() == 3 && TypeInto(login, edits[0], e2e::kLogServerAddress) &&
        TypeInto(login, edits[1], "opal") && TypeInto(login, edits[2], "Lantern-42x") &&
        PressAccessKey(login, 'c')) {
      HWND access = nullptr;
      WaitFor(
          [&] {
            access = e2e::FindTopLevel("Retrieve Logs", tavik.Id());
            return access && IsWindowVisible(access);
          },
          20000, 20);
      HWND logs = nullptr;
      if (access) {
        for (HWND w : e2e::EditsOf(access)) {
          if ((GetWindowLongPtrA(w, GWL_STYLE) & ES_MULTILINE) != 0) logs = w;
        }
      }
      if (logs && PressAccessKey(access, 's')) {
        // AltLetter ends with a settle pause: the search went out at its key press, 60 ms
        // before this point, which is counted in.
        const double searched = Now() - 60;
        // Given up when the box stops growing for a minute.
        size_t last = 0;
        double grew = Now();
        const auto whole = WaitFor(
            [&] {
              const size_t now = e2e::TextLengthOf(logs).value_or(last);
              if (now != last) grew = Now();
              last = now;
              return now >= size || Now() - grew > 60000;
            },
            900000, 50);
        if (whole && last >= size) {
          ms = *whole - searched;
        } else {
          Say("  the log did not arrive whole (%.0f of %.0f characters)", static_cast<double>(last),
              static_cast<double>(size));
        }
      } else {
        Say("  no search window");
      }
    } else {
      Say("  no login window");
    }
  }
  Close(tavik);
  scene.StopLogserver();
  return ms;
}

}  // namespace

void LogFigure(const Config& config, Results& results) {
  Say("logs of 1 MB and 10 MB in 4 KB pieces: %d runs each", config.runs);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  std::vector<double> small, big;
  for (int run = 0; run < config.runs; ++run) {
    const double a = OneLog(config, scene, 1048576);
    results.Sample("log", "1 MB", a);
    small.push_back(a);
    const double b = OneLog(config, scene, 10485760);
    results.Sample("log", "10 MB", b);
    big.push_back(b);
  }
  results.AddRow({"10 MB log against a 1 MB log", "ms", bench::Median(big), bench::Median(small),
                  bench::Median(Ratios(big, small)), "<= 11", false, 11.0,
                  "Tavik's column: 10 MB; the floor's: Tavik's own 1 MB; the search key to the "
                  "whole log in the box"});
}

}  // namespace bench
