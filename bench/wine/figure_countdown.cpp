// The snapshot countdown against the same time idling.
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
#include "usage.h"

namespace bench {

namespace {

constexpr const char* kSnapshotCaption = "Camfrog Snapshot";
constexpr int kCountdownSeconds = 10;

// One window of Tavik's CPU, attached to the room with the room's box focused: with `countdown`
// F3 is pressed at its start (held 100 ms, as a finger does) and it ends when the snap is in
// roomsim's transcript or after kCountdownSeconds; without, it is the same length of idling.
// Both watch the transcript and the snapshot window's title alike. A countdown that showed no
// title of its own, or an idle window in which the title changed, is a missing sample.
Usage CountdownWindow(const Config& config, e2e::Scene& scene, HWND snapshot, const CpuClock& clock,
                      bool countdown) {
  Usage usage;
  if (!scene.FocusRoom()) return usage;
  Sleep(1000);  // the click's own work is over
  const size_t before = scene.Transcript().size();
  bool counted = false;
  bool snapped = false;
  const double cpu0 = clock.Read();
  const double ticks0 = bench::ProcessCpuMs(scene.tavik().Id());
  const double server0 = ServerCpuMs(config, true);
  const double wall0 = Now();
  if (countdown) {
    e2e::KeyDown(VK_F3);
    Sleep(100);
    e2e::KeyUp(VK_F3);
  }
  WaitFor(
      [&] {
        counted = counted || e2e::TextOf(snapshot) != kSnapshotCaption;
        snapped = scene.Transcript().size() > before;
        return snapped;
      },
      kCountdownSeconds * 1000.0, 50);
  const double cpu = clock.Read() - cpu0;
  const double ticks = bench::ProcessCpuMs(scene.tavik().Id()) - ticks0;
  const double server = ServerCpuMs(config, true) - server0;
  usage.wallMs = Now() - wall0;
  if (countdown) {
    // The snap, the title back and the sound that follows, before the next window.
    WaitFor([&] { return scene.Transcript().size() > before; }, 15000, 50);
    WaitFor([&] { return e2e::TextOf(snapshot) == kSnapshotCaption; }, 5000, 50);
    Sleep(3000);
  }
  if (countdown != counted || (!countdown && snapped)) {
    Say(countdown ? "  the countdown did not start" : "  the snapshot window changed while idle");
    return usage;
  }
  usage.cpuMs = cpu;
  if (clock.Fine()) usage.ticksMs = ticks;
  if (config.wineserverPid) usage.serverMs = server;
  return usage;
}

}  // namespace

// Tavik attached to roomsim, whose snapshot window is open, the snapshot delay at 10 s: each run
// one countdown and one window of idling, in turns, after a countdown that is not counted.
void CountdownFigure(const Config& config, Results& results) {
  Say("snapshot countdown: %d runs of a %d s countdown and as long idle, after a warm-up",
      config.runs, kCountdownSeconds);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  if (!scene.StartRoomsim()) {
    Say("  roomsim did not start");
    return;
  }
  HWND snapshot = e2e::FindTopLevel(kSnapshotCaption, scene.roomsim().Id());
  if (!snapshot) {
    Say("  roomsim shows no snapshot window");
    return;
  }
  e2e::WriteSetting("Vardex", "SnapShot", "Delay", std::to_string(kCountdownSeconds));
  if (!scene.StartTavik() || !scene.WaitUntilAttached()) {
    Say("  Tavik did not attach to the room");
    return;
  }
  // Tavik's logo animation runs 3 s after the first activation.
  Sleep(5000);
  const CpuClock clock = CpuClock::Of(scene.tavik().Id(), e2e::Quote(config.tavik));
  std::vector<double> counting, idle, countingAll, idleAll, countingWall, idleWall;
  CountdownWindow(config, scene, snapshot, clock, true);
  for (int run = 0; run < config.runs; ++run) {
    Usage usage[2];  // the countdown, the idling
    for (int i = 0; i < 2; ++i) {
      const int which = (i + run) % 2;
      usage[which] = CountdownWindow(config, scene, snapshot, clock, which == 0);
    }
    for (int which = 0; which < 2; ++which) {
      const char* name = which == 0 ? "tavik countdown" : "tavik idle";
      results.Sample("countdown", std::string(name) + " cpu", usage[which].cpuMs);
      results.Sample("countdown", std::string(name) + " wall", usage[which].wallMs);
      if (!std::isnan(usage[which].ticksMs)) {
        results.Sample("countdown", std::string(name) + " cpu ticks", usage[which].ticksMs);
      }
      if (!std::isnan(usage[which].serverMs)) {
        results.Sample("countdown", std::string(name) + " wineserver", usage[which].serverMs);
      }
    }
    // A run counts only with both of its windows.
    if (std::isnan(usage[0].cpuMs) || std::isnan(usage[1].cpuMs)) continue;
    counting.push_back(usage[0].cpuMs);
    idle.push_back(usage[1].cpuMs);
    countingAll.push_back(usage[0].cpuMs + usage[0].serverMs);
    idleAll.push_back(usage[1].cpuMs + usage[1].serverMs);
    countingWall.push_back(usage[0].wallMs);
    idleWall.push_back(usage[1].wallMs);
  }
  scene.CloseTavik();
  // CPU a second: a countdown may end a little before its 10 s.
  const auto perSecond = [](const std::vector<double>& cpu, const std::vector<double>& wall) {
    std::vector<double> out;
    for (size_t i = 0; i < cpu.size() && i < wall.size(); ++i) out.push_back(cpu[i] / wall[i]);
    return out;
  };
  const auto rates = Ratios(perSecond(counting, countingWall), perSecond(idle, idleWall));
  const auto ratesAll = Ratios(perSecond(countingAll, countingWall), perSecond(idleAll, idleWall));
  results.AddRow({"CPU over a 10 s snapshot countdown", "ms CPU", bench::Median(counting),
                  bench::Median(idle), bench::Median(rates), "<= 1.5", false, 1.5,
                  "Tavik attached, roomsim's snapshot window open, the delay 10 s: F3 pressed with "
                  "the room's box focused, Tavik's CPU from the press to the snap in the "
                  "transcript or 10 s; the floor's column: Tavik's own over 10 s idling in the "
                  "same state (the ratio is of CPU a second)"});
  if (config.wineserverPid) {
    results.AddRow({"Snapshot countdown, with the wineserver's share", "ms CPU",
                    bench::Median(countingAll), bench::Median(idleAll), bench::Median(ratesAll),
                    "<= 1.5", false, 1.5,
                    "as above, the wineserver's CPU added (it serves roomsim and this driver too, "
                    "in both windows)"});
  }
}

}  // namespace bench
