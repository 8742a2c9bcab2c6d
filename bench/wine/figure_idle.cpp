// Idle CPU and memory beside the room, against floors with and without a 10 ms timer, and
// the hotkeys on against off.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

namespace {

// Tavik with every hotkey off through its setting: what "&Disable All &Hotkeys" stores, read at
// its first activation.
void StoreHotkeysOff() {
  for (const char* key : {"AllKeys", "MicBlocker", "MixerKeys", "Panic", "SnapShot"}) {
    e2e::WriteSetting("Vardex", "Disable", key, "1");
  }
}

// The cost of four GetAsyncKeyState calls (the hotkeys' keys read from their state), timed by
// the floor in a loop.
double KeyCallsMicroseconds(const Config& config) {
  const std::string log = e2e::TempFile("bench-keys.txt");
  e2e::Process timer;
  if (!timer.Start(FloorLine(config, "--time-keys 20000 --log " + e2e::Quote(log))) ||
      !timer.WaitExit(60000)) {
    return std::nan("");
  }
  const auto lines = e2e::ReadLines(log);
  DeleteFileA(log.c_str());
  if (lines.empty() || lines[0].rfind("keys4 ", 0) != 0) return std::nan("");
  return std::atof(lines[0].c_str() + 6);
}

}  // namespace

// Idle CPU and memory, and the hotkeys on against off. Tavik beside the room, and at the same
// time three floors: the bare 10 ms timer with an empty tick, the same timer with four
// GetAsyncKeyState calls a tick (what reading the hotkeys' state costs: Tavik does it only while
// a window with higher rights has the focus), and a bare window with no timer at all: the four over
// one window of time, so that whatever else the machine does weighs on all four alike. Then the
// same with Tavik's hotkeys all off through its setting. Then, since the wineserver's CPU cannot be
// parted among programs that run at once, Tavik, the 10 ms floor and the timerless one each
// alone beside the room, with the wineserver's CPU over its window.
void IdleFigures(const Config& config, Results& results) {
  Say("idle: %d runs of two windows of %d s, Tavik and three floors at once, then three alone",
      config.runs, config.idleSeconds);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  if (!scene.StartRoomsim()) {
    Say("  roomsim did not start");
    return;
  }
  Series tavikOn, tavikOff, emptyOn, emptyOff, keysOn, keysOff, quietOn, quietOff;
  Series tavikAlone, emptyAlone, quietAlone;
  std::vector<double> keyCalls;
  for (int run = 0; run < config.runs; ++run) {
    for (int phase = 0; phase < 2; ++phase) {
      const bool off = phase == (run % 2);
      CleanSettings();
      if (off) StoreHotkeysOff();
      Running tavik, empty, keys, quiet;
      const bool ok =
          Launch(TavikLine(config), kTavikCaption, tavik) &&
          Launch(FloorLine(config, "--timer 10 --left 80"), kFloorCaption, empty) &&
          Launch(FloorLine(config, "--timer 10 --keys 4 --left 900"), kFloorCaption, keys) &&
          Launch(FloorLine(config, "--no-timer --left 900 --top 0"), kFloorCaption, quiet);
      Usage usage[4];
      if (ok) {
        // Tavik's logo animation runs 3 s after the first activation.
        Sleep(5000);
        const Running* programs[4] = {&tavik, &empty, &keys, &quiet};
        CpuClock clocks[4];
        double cpu0[4], ticks0[4];
        for (int i = 0; i < 4; ++i) {
          clocks[i] = CpuClock::Of(programs[i]->Id(), programs[i]->commandLine);
        }
        for (int i = 0; i < 4; ++i) {
          cpu0[i] = clocks[i].Read();
          ticks0[i] = bench::ProcessCpuMs(programs[i]->Id());
        }
        Sleep(static_cast<DWORD>(config.idleSeconds) * 1000);
        for (int i = 0; i < 4; ++i) {
          usage[i].cpuMs = clocks[i].Read() - cpu0[i];
          if (clocks[i].Fine()) {
            usage[i].ticksMs = bench::ProcessCpuMs(programs[i]->Id()) - ticks0[i];
          }
          usage[i].memory = bench::MemoryOf(programs[i]->Id()).value_or(bench::Memory{});
        }
      }
      const std::string suffix = off ? " (hotkeys off)" : "";
      Record(results, off ? tavikOff : tavikOn, "idle", "tavik" + suffix, usage[0]);
      Record(results, off ? emptyOff : emptyOn, "idle", "floor" + suffix, usage[1]);
      Record(results, off ? keysOff : keysOn, "idle", "floor 4 keys" + suffix, usage[2]);
      Record(results, off ? quietOff : quietOn, "idle", "floor no timer" + suffix, usage[3]);
      Close(tavik);
      Close(empty);
      Close(keys);
      Close(quiet);
    }
    if (config.wineserverPid) {
      for (int i = 0; i < 3; ++i) {
        const int which = (i + run) % 3;
        CleanSettings();
        Running running;
        const bool ok = which == 0 ? Launch(TavikLine(config), kTavikCaption, running)
                        : which == 1
                            ? Launch(FloorLine(config, "--timer 10"), kFloorCaption, running)
                            : Launch(FloorLine(config, "--no-timer"), kFloorCaption, running);
        Series* series[3] = {&tavikAlone, &emptyAlone, &quietAlone};
        const char* names[3] = {"tavik", "floor", "floor no timer"};
        Record(results, *series[which], "idle alone", names[which],
               ok ? Measure(config, running, config.idleSeconds, true) : Usage{});
        Close(running);
      }
    }
    keyCalls.push_back(KeyCallsMicroseconds(config));
    results.Sample("idle", "4 key calls, us", keyCalls.back());
  }
  const std::string window = std::to_string(config.idleSeconds) + " s";
  results.AddRow({"Idle CPU over " + window, "ms CPU", bench::Median(tavikOn.cpu),
                  bench::Median(emptyOn.cpu), bench::Median(Ratios(tavikOn.cpu, emptyOn.cpu)),
                  "<= 1.1", false, 1.1,
                  "beside the room; the floor, a bare window with a 10 ms timer, runs in "
                  "the same window of time"});
  char note[400];
  std::snprintf(note, sizeof note,
                "Tavik's CPU less the timerless floor's, against the 10 ms floor's less the "
                "timerless floor's, the three in the same %s window as above: the ratio is how "
                "far Tavik sits from a window with no timer towards one with a 10 ms timer (the "
                "timerless floor itself: %.1f ms)",
                window.c_str(), bench::Median(quietOn.cpu));
  results.AddRow({"Idle CPU between the floors", "ms CPU",
                  bench::Median(Differences(tavikOn.cpu, quietOn.cpu)),
                  bench::Median(Differences(emptyOn.cpu, quietOn.cpu)),
                  bench::Median(Positions(tavikOn.cpu, quietOn.cpu, emptyOn.cpu)), "<= 0.25", false,
                  0.25, note});
  if (config.wineserverPid) {
    const auto tavikBoth = Sums(tavikAlone.cpu, tavikAlone.server);
    const auto emptyBoth = Sums(emptyAlone.cpu, emptyAlone.server);
    const auto quietBoth = Sums(quietAlone.cpu, quietAlone.server);
    std::snprintf(note, sizeof note,
                  "the same with the wineserver's CPU added, each program alone beside the room "
                  "for %s (the wineserver serves the room and this driver too, alike in the "
                  "three windows; the timerless floor with it: %.1f ms)",
                  window.c_str(), bench::Median(quietBoth));
    results.AddRow({"Idle CPU between the floors, with the wineserver's share", "ms CPU",
                    bench::Median(Differences(tavikBoth, quietBoth)),
                    bench::Median(Differences(emptyBoth, quietBoth)),
                    bench::Median(Positions(tavikBoth, quietBoth, emptyBoth)), "<= 0.25", false,
                    0.25, note});
  }
  results.AddRow({"Resident memory", "MB", bench::Median(tavikOn.resident),
                  bench::Median(emptyOn.resident),
                  bench::Median(Differences(tavikOn.resident, emptyOn.resident)), "<= floor + 6 MB",
                  true, 6.0, "working set at the end of the idle window"});
  results.AddRow({"Private memory", "MB", bench::Median(tavikOn.own), bench::Median(emptyOn.own),
                  bench::Median(Differences(tavikOn.own, emptyOn.own)), "<= floor + 6 MB", true,
                  6.0, "PrivateUsage; under Wine PagefileUsage (anonymous resident memory)"});
  // The hotkeys, switched on against off: Tavik's CPU over its floor's in the same window with
  // the hotkeys on, over the same with them off; against the floor with the four key reads a
  // tick over the empty floor (both windows). 1.00 is "costs nothing measurable".
  std::vector<double> tavikStep;
  const auto onShare = Ratios(tavikOn.cpu, emptyOn.cpu);
  const auto offShare = Ratios(tavikOff.cpu, emptyOff.cpu);
  for (size_t i = 0; i < onShare.size() && i < offShare.size(); ++i) {
    if (offShare[i] > 0) tavikStep.push_back(onShare[i] / offShare[i]);
  }
  std::vector<double> floorStep = Ratios(keysOn.cpu, emptyOn.cpu);
  for (double share : Ratios(keysOff.cpu, emptyOff.cpu)) floorStep.push_back(share);
  const double tavikShare = bench::Median(tavikStep);
  const double floorShare = bench::Median(floorStep);
  const double us = bench::Median(keyCalls);
  // The empty tick's own cost a tick: its CPU over the window, 100 ticks a second.
  const double emptyTickUs = bench::Median(emptyOn.cpu) * 1000.0 / (config.idleSeconds * 100.0);
  std::snprintf(
      note, sizeof note,
      "CPU with the hotkeys on over off (Tavik, each against its floor in the same "
      "window), against the floor with four GetAsyncKeyState calls a tick over the "
      "empty floor (the key-state reading Tavik does only while a window with higher "
      "rights has the focus); timed alone, in a loop, the four calls take %.2f us a tick, the "
      "empty tick %.0f us",
      us, emptyTickUs);
  results.AddRow({"Hotkeys on against off, idle", "CPU ratio", tavikShare, floorShare,
                  floorShare > 0 ? tavikShare / floorShare : std::nan(""), "(none set)", false,
                  std::nan(""), note, "%.2f"});
  results.AddFinding({"key-state reading: four GetAsyncKeyState calls, us a tick", us, emptyTickUs,
                      us / emptyTickUs, "the empty tick, us"});
}

}  // namespace bench
