// The benchmark of the real tavik.exe under Wine (or Windows): each figure measured on Tavik
// and, in the same run and the same way, on a floor program (floor.exe) that makes only the
// Windows calls the measured part of Tavik makes. Runs alternate between the two, so that a
// machine busy with other work slows both alike; a figure is the median over the runs, and its
// ratio the median of the runs' own ratios. scripts/bench.sh builds everything and runs this.
//
//   tavik_bench --tavik EXE --roomsim EXE --logserver EXE --floor EXE --floor-imports EXE
//               --crowd EXE --out DIR
//               [--runs N] [--only NAME,NAME...] [--wineserver-pid PID]
//               [--idle-seconds S] [--walk-seconds S]
//
// NAMEs: startup variants attach idle countdown walk menu list logs. The table goes to stdout and
// DIR/results.md, every sample to DIR/samples.txt. "variants" and the floor with Tavik's refill
// in "list" are the findings' side: floor programs that each add one thing Tavik does, set
// beside the bare floor.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "measure.h"
#include "session.h"

namespace {

using bench::Now;
using bench::WaitFor;

constexpr const char* kFloorCaption = "Tavik Floor";
constexpr const char* kTavikCaption = "Tavik 5.04";
constexpr const char* kPunishLine = "/setopt punish_timeout 7200";
constexpr const char* kConnectionsLine = "/setopt max_connections ";
constexpr int kListRecords = 32767;

struct Config {
  std::string tavik, roomsim, logserver, floor, floorImports, crowd, out;
  int runs = 3;
  std::set<std::string> only;
  unsigned long wineserverPid = 0;
  int idleSeconds = 30;
  int walkSeconds = 20;
};
Config config;

FILE* samples = nullptr;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::printf("\n");
  std::fflush(stdout);
}

void Sample(const std::string& figure, const std::string& who, double value) {
  Say("  %-14s %-22s %10.1f", figure.c_str(), who.c_str(), value);
  if (samples) {
    std::fprintf(samples, "%s\t%s\t%.3f\n", figure.c_str(), who.c_str(), value);
    std::fflush(samples);
  }
}

// One row of the table.
struct Row {
  std::string figure;
  std::string unit;
  double tavik = std::nan("");
  double floor = std::nan("");
  double ratio = std::nan("");  // median of the runs' ratios (or the difference, for memory)
  std::string target;
  bool difference = false;      // the "ratio" is Tavik minus the floor
  double limit = std::nan("");  // the target as a number: ratio <= limit
  std::string note;
  const char* format = "%.1f";  // of the Tavik and floor columns
};
std::vector<Row> rows;

// A finding: one floor variant (or Tavik) against the plain floor, both measured here.
struct Finding {
  std::string what;
  double value = std::nan("");
  double base = std::nan("");
  double ratio = std::nan("");
  std::string against;
};
std::vector<Finding> findings;

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!std::isnan(a[i]) && !std::isnan(b[i]) && b[i] > 0) out.push_back(a[i] / b[i]);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Starting, watching and ending a program under test.

struct Running {
  std::unique_ptr<e2e::Process> process = std::make_unique<e2e::Process>();
  HWND window = nullptr;
  double started = 0;   // just before CreateProcess
  double visible = 0;   // the main window exists and is visible
  double answered = 0;  // ... and its thread has answered a message: it is drawn and takes input
  std::string commandLine;
  DWORD Id() const { return process->Id(); }
};

// Starts `commandLine` and waits for its top-level window `caption` to be visible and to
// answer. False (and the program ended) when that took longer than `timeoutMs`.
bool Launch(const std::string& commandLine, const char* caption, Running& running,
            double timeoutMs = 30000) {
  running.commandLine = commandLine;
  running.started = Now();
  if (!running.process->Start(commandLine)) return false;
  const DWORD id = running.Id();
  const auto visible = WaitFor(
      [&] {
        running.window = e2e::FindTopLevel(caption, id);
        return running.window && IsWindowVisible(running.window);
      },
      timeoutMs);
  if (!visible) {
    Say("  %s did not show its window", caption);
    running.process->Kill();
    return false;
  }
  running.visible = *visible;
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutA(running.window, WM_NULL, 0, 0, SMTO_NORMAL,
                           static_cast<UINT>(timeoutMs), &ignored)) {
    Say("  %s did not answer", caption);
    running.process->Kill();
    return false;
  }
  running.answered = Now();
  return true;
}

// Closes the program as its close box does; killed when it has not ended within 20 s.
void Close(Running& running) {
  if (!running.process->Running()) return;
  if (running.window) PostMessageA(running.window, WM_CLOSE, 0, 0);
  if (!running.process->WaitExit(20000)) {
    Say("  did not end after WM_CLOSE; killed");
    running.process->Kill();
  }
}

std::string TavikLine() { return e2e::Quote(config.tavik); }
std::string FloorLine(const std::string& options) {
  return e2e::Quote(config.floor) + " " + options;
}

// The floor with Tavik's whole poll tick: the capture check, the four hotkey reads, the room
// search every 100th tick of the 10 ms timer.
const char* const kWholeTick = "--timer 10 --poll --keys 4 --walk-every 100";

// A clean settings branch before each start, as the end-to-end tests have: no stored window
// position, no upgrade check.
void CleanSettings() { e2e::Scene::ResetSettings(); }

bool InMenuMode(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         (info.flags & GUI_INMENUMODE) != 0;
}

int VisiblePopups(DWORD processId) {
  int count = 0;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
    if (IsWindowVisible(w) && e2e::ProcessOf(w) == processId) ++count;
  }
  return count;
}

void Press(WORD key) {
  e2e::KeyDown(key);
  e2e::KeyUp(key);
}

// When each step of a menu-bar path by access keys happened.
struct MenuTimes {
  double firstKey = 0;   // the lone Alt press
  double menuMode = 0;   // the menu bar is in keyboard mode
  double firstMenu = 0;  // the first menu shows
  double lastKey = 0;    // the last letter pressed
};

// A menu-bar path by access keys, as an operator types it: a lone Alt tap, then each letter
// once the menu it goes to shows. No fixed pauses: each key waits for what the last one did.
std::optional<MenuTimes> MenuPath(HWND window, const std::string& letters) {
  const DWORD id = e2e::ProcessOf(window);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!e2e::BringToFront(window)) continue;
    if (InMenuMode(window)) {
      Press(VK_ESCAPE);
      WaitFor([&] { return !InMenuMode(window); }, 2000);
    }
    Sleep(50);  // lets the foreground change settle before the timed keys
    MenuTimes times;
    times.firstKey = Now();
    Press(VK_MENU);
    const auto mode = WaitFor([&] { return InMenuMode(window); }, 2000);
    if (!mode) {
      Say("  the menu bar did not take the Alt press (attempt %d)", attempt + 1);
      continue;
    }
    times.menuMode = *mode;
    bool lost = false;
    for (size_t i = 0; i < letters.size(); ++i) {
      times.lastKey = Now();
      Press(static_cast<WORD>(std::toupper(static_cast<unsigned char>(letters[i]))));
      if (i + 1 == letters.size()) break;
      const auto shown =
          WaitFor([&] { return VisiblePopups(id) >= static_cast<int>(i) + 1; }, 3000);
      if (!shown) {
        lost = true;
        break;
      }
      if (i == 0) times.firstMenu = *shown;
    }
    if (!lost) return times;
    Say("  a menu did not open (attempt %d)", attempt + 1);
    for (int i = 0; i < 4; ++i) Press(VK_ESCAPE);
    WaitFor([&] { return !InMenuMode(window); }, 2000);
  }
  return std::nullopt;
}

// "&AdvCmds > &Set Connections" until its line shows in the room's box (the program has found
// the room), which is then emptied again.
bool WaitUntilAttached(e2e::Scene& scene, HWND window, double timeoutMs = 30000) {
  const double start = Now();
  while (Now() - start < timeoutMs) {
    MenuPath(window, "AS");
    if (WaitFor([&] { return e2e::TextOf(scene.box()) == kConnectionsLine; }, 1000, 20)) {
      e2e::SetTextOf(scene.box(), "");
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Start-up.

void StartupFigure() {
  Say("start-up: %d runs after a warm-up", config.runs);
  std::vector<double> tavik, floor;
  for (int run = 0; run <= config.runs; ++run) {
    for (int who = 0; who < 2; ++who) {
      CleanSettings();
      Running running;
      const bool isTavik = who == (run % 2);
      const bool ok = isTavik ? Launch(TavikLine(), kTavikCaption, running)
                              : Launch(FloorLine("--timer 10"), kFloorCaption, running);
      const double ms = ok ? running.answered - running.started : std::nan("");
      if (run > 0) {
        Sample("startup", isTavik ? "tavik" : "floor", ms);
        (isTavik ? tavik : floor).push_back(ms);
      }
      Close(running);
    }
  }
  rows.push_back({"Start-up to a visible main window", "ms", bench::Median(tavik),
                  bench::Median(floor), bench::Median(Ratios(tavik, floor)), "<= 1.3", false, 1.3,
                  "CreateProcess to the main window visible and answering a message"});
}

// Where the start-up goes: the bare floor, then floors that each add what Tavik has: its
// imports and manifest, the audio questions of its first activation, both; and Tavik.
void StartupVariantsFigure() {
  Say("start-up of the floor's variants: %d runs after a warm-up", config.runs);
  struct Variant {
    const char* name;
    std::string line;
    const char* caption;
    std::vector<double> ms = {}, resident = {}, own = {};
  };
  std::vector<Variant> variants = {
      {"bare floor", FloorLine("--timer 10"), kFloorCaption, {}},
      {"floor + audio at activation", FloorLine("--timer 10 --audio"), kFloorCaption, {}},
      {"floor with the common controls and manifest",
       e2e::Quote(config.floorImports.substr(0, config.floorImports.rfind('\\') + 1) +
                  "floor_comctl.exe") +
           " --timer 10",
       kFloorCaption, {}},
      {"floor with the common controls, manifest and Tavik's windows",
       e2e::Quote(config.floorImports.substr(0, config.floorImports.rfind('\\') + 1) +
                  "floor_comctl.exe") +
           " --timer 10 --controls",
       kFloorCaption, {}},
      {"floor with all of Tavik's DLLs loaded at start, and manifest",
       e2e::Quote(config.floorImports) + " --timer 10", kFloorCaption, {}},
      {"floor with all of Tavik's DLLs at start + audio", e2e::Quote(config.floorImports) + " --timer 10 --audio",
       kFloorCaption, {}},
      {"Tavik", TavikLine(), kTavikCaption, {}},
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
        Sample("variants", variant.name, ms);
        Sample("variants", std::string(variant.name) + " resident", memory.residentMb);
        Sample("variants", std::string(variant.name) + " private", memory.privateMb);
        variant.ms.push_back(ms);
        variant.resident.push_back(memory.residentMb);
        variant.own.push_back(memory.privateMb);
      }
      Close(running);
    }
  }
  for (size_t i = 1; i < variants.size(); ++i) {
    findings.push_back({"start-up: " + std::string(variants[i].name), bench::Median(variants[i].ms),
                        bench::Median(variants[0].ms),
                        bench::Median(Ratios(variants[i].ms, variants[0].ms)), "the bare floor"});
  }
  for (size_t i = 1; i < variants.size(); ++i) {
    findings.push_back({"resident MB: " + std::string(variants[i].name),
                        bench::Median(variants[i].resident), bench::Median(variants[0].resident),
                        bench::Median(Ratios(variants[i].resident, variants[0].resident)),
                        "the bare floor"});
    findings.push_back({"private MB: " + std::string(variants[i].name),
                        bench::Median(variants[i].own), bench::Median(variants[0].own),
                        bench::Median(Ratios(variants[i].own, variants[0].own)), "the bare floor"});
  }
}

// The room search's first run, seen from outside: roomsim's user menu is held open with the
// left button down on one of its entries and the room's box holds "alice, ". From the tick
// after the search has found the room, the poll's nick capture sees the click into the room's
// menu and takes the nick, emptying the box: the box emptying is the signal, within one tick.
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
          if (events[i].rfind(prefix, 0) != 0 || events[i].find(" View &Profile ") == std::string::npos) {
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
  result.held = under && e2e::ClassOf(under) == "#32768" &&
                e2e::ProcessOf(under) == scene.roomsim().Id();
  return result;
}

void ReleaseRoomMenu(e2e::Scene& scene) {
  Press(VK_ESCAPE);
  e2e::LeftUp();
  WaitFor([&] { return VisiblePopups(scene.roomsim().Id()) == 0; }, 3000, 10);
  e2e::SetTextOf(scene.box(), "");
}

void AttachFigure() {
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
      const bool ok = held.held && (isTavik ? Launch(TavikLine(), kTavikCaption, running)
                                            : Launch(FloorLine(kWholeTick), kFloorCaption, running));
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
        Sample("attach", isTavik ? "tavik" : "floor", ms);
        (isTavik ? tavik : floor).push_back(ms);
      }
      Close(running);
    }
  }
  rows.push_back({"Start-up to the first room search", "ms", bench::Median(tavik),
                  bench::Median(floor), bench::Median(Ratios(tavik, floor)), "<= 1.3", false, 1.3,
                  "CreateProcess to the nick capture that follows the room's discovery"});
}

// ---------------------------------------------------------------------------------------------
// CPU and memory over a window of time.

struct Usage {
  double cpuMs = std::nan("");
  double serverMs = std::nan("");
  double wallMs = 0;
  double ticksMs = std::nan("");  // cpuMs as GetThreadTimes reads it, where cpuMs is finer
  bench::Memory memory;
};

// A program's CPU as the idle and countdown figures read it: under Wine to the nanosecond from
// its Unix process's threads (bench::UnixTasksCpuMs), where GetThreadTimes reads ticks of 10 ms
// and a quiet program spends only a few of them in a window; from GetThreadTimes where there is
// no Unix process to read (under Windows), or when the figure keeps to the ticks.
struct CpuClock {
  DWORD id = 0;
  unsigned long unixPid = 0;
  static CpuClock Of(DWORD id, const std::string& commandLine) {
    return {id, bench::UnixProcessOf(commandLine)};
  }
  double Read() const {
    if (const auto ms = bench::UnixTasksCpuMs(unixPid)) return *ms;
    return bench::ProcessCpuMs(id);
  }
  bool Fine() const { return unixPid != 0; }
};

// The wineserver's CPU, to the nanosecond or in ticks.
double ServerCpuMs(bool fine) {
  if (fine) {
    if (const auto ms = bench::UnixTasksCpuMs(config.wineserverPid)) return *ms;
  }
  return bench::UnixCpuMs(config.wineserverPid);
}

// Lets the program settle (Tavik's logo animation runs 3 s after the first activation), then
// reads its CPU (and the wineserver's) over `seconds`, and its memory at the end. `fine`: read
// to the nanosecond where that can be done (see CpuClock), as the idle figures do.
Usage Measure(const Running& running, int seconds, bool fine = false) {
  Sleep(5000);
  Usage usage;
  const CpuClock clock =
      fine ? CpuClock::Of(running.Id(), running.commandLine) : CpuClock{running.Id(), 0};
  const double cpu0 = clock.Read();
  const double ticks0 = bench::ProcessCpuMs(running.Id());
  const double server0 = ServerCpuMs(fine);
  const double wall0 = Now();
  Sleep(static_cast<DWORD>(seconds) * 1000);
  usage.cpuMs = clock.Read() - cpu0;
  if (clock.Fine()) usage.ticksMs = bench::ProcessCpuMs(running.Id()) - ticks0;
  if (config.wineserverPid) usage.serverMs = ServerCpuMs(fine) - server0;
  usage.wallMs = Now() - wall0;
  usage.memory = bench::MemoryOf(running.Id()).value_or(bench::Memory{});
  return usage;
}

// Tavik with every hotkey off through its setting: what "&Disable All &Hotkeys" stores, read at
// its first activation.
void StoreHotkeysOff() {
  for (const char* key : {"AllKeys", "MicBlocker", "MixerKeys", "Panic", "SnapShot"}) {
    e2e::WriteSetting("Vardex", "Disable", key, "1");
  }
}

struct Series {
  std::vector<double> cpu, server, resident, own;
};

void Record(Series& series, const std::string& figure, const std::string& who, const Usage& usage) {
  series.cpu.push_back(usage.cpuMs);
  series.server.push_back(usage.serverMs);
  series.resident.push_back(usage.memory.residentMb);
  series.own.push_back(usage.memory.privateMb);
  Sample(figure, who + " cpu", usage.cpuMs);
  if (!std::isnan(usage.ticksMs)) Sample(figure, who + " cpu ticks", usage.ticksMs);
  if (!std::isnan(usage.serverMs)) Sample(figure, who + " wineserver", usage.serverMs);
  Sample(figure, who + " resident", usage.memory.residentMb);
  Sample(figure, who + " private", usage.memory.privateMb);
}

std::vector<double> Differences(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] - b[i]);
  return out;
}

std::vector<double> Sums(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] + b[i]);
  return out;
}

// The cost of the hotkey step's four GetAsyncKeyState calls, timed by the floor in a loop.
double KeyCallsMicroseconds() {
  const std::string log = e2e::TempFile("bench-keys.txt");
  e2e::Process timer;
  if (!timer.Start(FloorLine("--time-keys 20000 --log " + e2e::Quote(log))) || !timer.WaitExit(60000)) {
    return std::nan("");
  }
  const auto lines = e2e::ReadLines(log);
  DeleteFileA(log.c_str());
  if (lines.empty() || lines[0].rfind("keys4 ", 0) != 0) return std::nan("");
  return std::atof(lines[0].c_str() + 6);
}

// How far `a` sits from `low` towards `high`, run by run: (a - low) / (high - low), for the
// runs in which `high` is above `low`.
std::vector<double> Positions(const std::vector<double>& a, const std::vector<double>& low,
                              const std::vector<double>& high) {
  return Ratios(Differences(a, low), Differences(high, low));
}

// Idle CPU and memory, and the hotkey tick. Tavik beside the room, and at the same time three
// floors: the bare 10 ms timer with an empty tick, the same timer with the hotkey step's four
// GetAsyncKeyState calls, and a bare window with no timer at all: the four over one window of
// time, so that whatever else the machine does weighs on all four alike. Then the same with
// Tavik's hotkeys all off through its setting. Then, since the wineserver's CPU cannot be
// parted among programs that run at once, Tavik, the 10 ms floor and the timerless one each
// alone beside the room, with the wineserver's CPU over its window.
void IdleFigures() {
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
      const bool ok = Launch(TavikLine(), kTavikCaption, tavik) &&
                      Launch(FloorLine("--timer 10 --left 80"), kFloorCaption, empty) &&
                      Launch(FloorLine("--timer 10 --keys 4 --left 900"), kFloorCaption, keys) &&
                      Launch(FloorLine("--no-timer --left 900 --top 0"), kFloorCaption, quiet);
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
      Record(off ? tavikOff : tavikOn, "idle", "tavik" + suffix, usage[0]);
      Record(off ? emptyOff : emptyOn, "idle", "floor" + suffix, usage[1]);
      Record(off ? keysOff : keysOn, "idle", "floor 4 keys" + suffix, usage[2]);
      Record(off ? quietOff : quietOn, "idle", "floor no timer" + suffix, usage[3]);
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
        const bool ok = which == 0   ? Launch(TavikLine(), kTavikCaption, running)
                        : which == 1 ? Launch(FloorLine("--timer 10"), kFloorCaption, running)
                                     : Launch(FloorLine("--no-timer"), kFloorCaption, running);
        Series* series[3] = {&tavikAlone, &emptyAlone, &quietAlone};
        const char* names[3] = {"tavik", "floor", "floor no timer"};
        Record(*series[which], "idle alone", names[which],
               ok ? Measure(running, config.idleSeconds, true) : Usage{});
        Close(running);
      }
    }
    keyCalls.push_back(KeyCallsMicroseconds());
    Sample("idle", "4 key calls, us", keyCalls.back());
  }
  const std::string window = std::to_string(config.idleSeconds) + " s";
  rows.push_back({"Idle CPU over " + window, "ms CPU", bench::Median(tavikOn.cpu),
                  bench::Median(emptyOn.cpu), bench::Median(Ratios(tavikOn.cpu, emptyOn.cpu)),
                  "<= 1.1", false, 1.1,
                  "beside the room; the floor, a bare window with the same 10 ms timer, runs in "
                  "the same window of time"});
  char note[400];
  std::snprintf(note, sizeof note,
                "Tavik's CPU less the timerless floor's, against the 10 ms floor's less the "
                "timerless floor's, the three in the same %s window as above: the ratio is how "
                "far Tavik sits from a window with no timer towards one with a 10 ms timer (the "
                "timerless floor itself: %.1f ms)",
                window.c_str(), bench::Median(quietOn.cpu));
  rows.push_back({"Idle CPU between the floors", "ms CPU",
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
    rows.push_back({"Idle CPU between the floors, with the wineserver's share", "ms CPU",
                    bench::Median(Differences(tavikBoth, quietBoth)),
                    bench::Median(Differences(emptyBoth, quietBoth)),
                    bench::Median(Positions(tavikBoth, quietBoth, emptyBoth)), "<= 0.25", false,
                    0.25, note});
  }
  rows.push_back({"Resident memory", "MB", bench::Median(tavikOn.resident),
                  bench::Median(emptyOn.resident),
                  bench::Median(Differences(tavikOn.resident, emptyOn.resident)),
                  "<= floor + 6 MB", true, 6.0, "working set at the end of the idle window"});
  rows.push_back({"Private memory", "MB", bench::Median(tavikOn.own), bench::Median(emptyOn.own),
                  bench::Median(Differences(tavikOn.own, emptyOn.own)), "<= floor + 6 MB", true,
                  6.0, "PrivateUsage; under Wine PagefileUsage (anonymous resident memory)"});
  // The hotkey step, switched on against off: Tavik's CPU over its floor's in the same window
  // with the hotkeys on, over the same with them off; against the floor with the step's four
  // calls over the empty floor (both windows). 1.00 is "costs nothing measurable".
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
  std::snprintf(note, sizeof note,
                "CPU with the hotkey step on over off (Tavik, each against its floor in the same "
                "window), against the floor with the step's four GetAsyncKeyState calls over the "
                "empty floor; timed alone, in a loop, the four calls take %.2f us a tick, the "
                "empty tick %.0f us",
                us, emptyTickUs);
  rows.push_back({"Hotkey tick against an empty tick", "CPU ratio", tavikShare, floorShare,
                  floorShare > 0 ? tavikShare / floorShare : std::nan(""), "(none set)", false,
                  std::nan(""), note, "%.2f"});
  findings.push_back({"hotkey step: its four GetAsyncKeyState calls, us a tick", us,
                      emptyTickUs, us / emptyTickUs, "the empty tick, us"});
}

// ---------------------------------------------------------------------------------------------
// The snapshot countdown against the same time idling.

constexpr const char* kSnapshotCaption = "Camfrog Snapshot";
constexpr int kCountdownSeconds = 10;

// One window of Tavik's CPU, attached to the room with the room's box focused: with `countdown`
// F3 is pressed at its start (held 100 ms, as a finger does) and it ends when the snap is in
// roomsim's transcript or after kCountdownSeconds; without, it is the same length of idling.
// Both watch the transcript and the snapshot window's title alike. A countdown that showed no
// title of its own, or an idle window in which the title changed, is a missing sample.
Usage CountdownWindow(e2e::Scene& scene, HWND snapshot, const CpuClock& clock, bool countdown) {
  Usage usage;
  if (!scene.FocusRoom()) return usage;
  Sleep(1000);  // the click's own work is over
  const size_t before = scene.Transcript().size();
  bool counted = false;
  bool snapped = false;
  const double cpu0 = clock.Read();
  const double ticks0 = bench::ProcessCpuMs(scene.tavik().Id());
  const double server0 = ServerCpuMs(true);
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
  const double server = ServerCpuMs(true) - server0;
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

// Tavik attached to roomsim, whose snapshot window is open, the snapshot delay at 10 s: each run
// one countdown and one window of idling, in turns, after a countdown that is not counted.
void CountdownFigure() {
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
  CountdownWindow(scene, snapshot, clock, true);
  for (int run = 0; run < config.runs; ++run) {
    Usage usage[2];  // the countdown, the idling
    for (int i = 0; i < 2; ++i) {
      const int which = (i + run) % 2;
      usage[which] = CountdownWindow(scene, snapshot, clock, which == 0);
    }
    for (int which = 0; which < 2; ++which) {
      const char* name = which == 0 ? "tavik countdown" : "tavik idle";
      Sample("countdown", std::string(name) + " cpu", usage[which].cpuMs);
      Sample("countdown", std::string(name) + " wall", usage[which].wallMs);
      if (!std::isnan(usage[which].ticksMs)) {
        Sample("countdown", std::string(name) + " cpu ticks", usage[which].ticksMs);
      }
      if (!std::isnan(usage[which].serverMs)) {
        Sample("countdown", std::string(name) + " wineserver", usage[which].serverMs);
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
  rows.push_back({"CPU over a 10 s snapshot countdown", "ms CPU", bench::Median(counting),
                  bench::Median(idle), bench::Median(rates), "<= 1.5", false, 1.5,
                  "Tavik attached, roomsim's snapshot window open, the delay 10 s: F3 pressed with "
                  "the room's box focused, Tavik's CPU from the press to the snap in the "
                  "transcript or 10 s; the floor's column: Tavik's own over 10 s idling in the "
                  "same state (the ratio is of CPU a second)"});
  if (config.wineserverPid) {
    rows.push_back({"Snapshot countdown, with the wineserver's share", "ms CPU",
                    bench::Median(countingAll), bench::Median(idleAll), bench::Median(ratesAll),
                    "<= 1.5", false, 1.5,
                    "as above, the wineserver's CPU added (it serves roomsim and this driver too, "
                    "in both windows)"});
  }
}

// The room search over 1,000 other top-level windows, no room open: what the crowd adds to
// Tavik's CPU, against what it adds to the floor making the same calls at the same period.
void WalkFigure() {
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
        const bool ok = isTavik ? Launch(TavikLine(), kTavikCaption, running)
                                : Launch(FloorLine(kWholeTick), kFloorCaption, running);
        Series& series = isTavik ? (withCrowd ? tavikCrowd : tavikAlone)
                                 : (withCrowd ? floorCrowd : floorAlone);
        Record(series, "walk", std::string(isTavik ? "tavik" : "floor") + (withCrowd ? " 1000" : " 0"),
               ok ? Measure(running, config.walkSeconds) : Usage{});
        Close(running);
      }
      crowd.Kill();
    }
  }
  const auto tavikWalk = Differences(tavikCrowd.cpu, tavikAlone.cpu);
  const auto floorWalk = Differences(floorCrowd.cpu, floorAlone.cpu);
  rows.push_back({"Room search over 1,000 windows", "ms CPU", bench::Median(tavikWalk),
                  bench::Median(floorWalk), bench::Median(Ratios(tavikWalk, floorWalk)), "<= 1.2",
                  false, 1.2,
                  "CPU over " + std::to_string(config.walkSeconds) +
                      " s with the 1,000 windows minus without, no room open"});
  if (config.wineserverPid) {
    // Without the crowd each program runs alone: its own CPU and the wineserver's for it.
    const auto tavikIdle = Sums(tavikAlone.cpu, tavikAlone.server);
    const auto floorIdle = Sums(floorAlone.cpu, floorAlone.server);
    findings.push_back({"idle, no room, alone: Tavik's CPU plus the wineserver's", bench::Median(tavikIdle),
                        bench::Median(floorIdle), bench::Median(Ratios(tavikIdle, floorIdle)),
                        "the floor's whole tick, likewise"});
    findings.push_back({"idle, no room, alone: the wineserver's CPU for Tavik",
                        bench::Median(tavikAlone.server), bench::Median(tavikAlone.cpu),
                        bench::Median(Ratios(tavikAlone.server, tavikAlone.cpu)), "Tavik's own CPU"});
    const auto tavikBoth = Differences(Sums(tavikCrowd.cpu, tavikCrowd.server),
                                       Sums(tavikAlone.cpu, tavikAlone.server));
    const auto floorBoth = Differences(Sums(floorCrowd.cpu, floorCrowd.server),
                                       Sums(floorAlone.cpu, floorAlone.server));
    rows.push_back({"Room search, with the wineserver's share", "ms CPU", bench::Median(tavikBoth),
                    bench::Median(floorBoth), bench::Median(Ratios(tavikBoth, floorBoth)), "(info)",
                    false, std::nan(""), "as above, the wineserver's CPU added"});
  }
}

// ---------------------------------------------------------------------------------------------
// A menu command, from the first key to the line in the room.

struct CommandTimes {
  double total = std::nan("");  // the Alt press to the line in the transcript
  double toMenu = std::nan("");  // the Alt press to the first menu on the screen
  double toShown = std::nan("");  // the last key to the line in the room's box
  double toLine = std::nan("");  // the line in the box to the line taken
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

void MenuFigure() {
  Say("menu command: %d runs after a warm-up", config.runs);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  if (!scene.StartRoomsim()) {
    Say("  roomsim did not start");
    return;
  }
  std::vector<double> tavik, floor;
  std::map<std::string, std::vector<double>> parts;
  for (int who = 0; who < 2; ++who) {
    const bool isTavik = who == 0;
    CleanSettings();
    Running running;
    const bool ok = isTavik ? Launch(TavikLine(), kTavikCaption, running)
                            : Launch(FloorLine(std::string(kWholeTick) + " --menu"), kFloorCaption,
                                     running);
    if (!ok || !WaitUntilAttached(scene, running.window)) {
      Say("  %s did not attach to the room", isTavik ? "Tavik" : "the floor");
      Close(running);
      continue;
    }
    const char* name = isTavik ? "tavik" : "floor";
    for (int run = 0; run <= config.runs; ++run) {
      const CommandTimes times = OneCommand(scene, running.window);
      if (run == 0) continue;
      Sample("menu", name, times.total);
      Sample("menu", std::string(name) + " to menu", times.toMenu);
      Sample("menu", std::string(name) + " key to box", times.toShown);
      Sample("menu", std::string(name) + " box to line", times.toLine);
      (isTavik ? tavik : floor).push_back(times.total);
      parts[std::string(name) + " to menu"].push_back(times.toMenu);
      parts[std::string(name) + " key to box"].push_back(times.toShown);
      parts[std::string(name) + " box to line"].push_back(times.toLine);
    }
    Close(running);
  }
  // One program after the other here (each must attach first); the ratio is of the medians.
  const double t = bench::Median(tavik), f = bench::Median(floor);
  char note[256];
  std::snprintf(note, sizeof note,
                "Alt, A, P, 2 to the line in the transcript; to the first menu %.0f / %.0f ms, "
                "last key to the box %.0f / %.0f ms",
                bench::Median(parts["tavik to menu"]), bench::Median(parts["floor to menu"]),
                bench::Median(parts["tavik key to box"]), bench::Median(parts["floor key to box"]));
  rows.push_back({"Menu command, keys to line", "ms", t, f, f > 0 ? t / f : std::nan(""), "<= 1.1",
                  false, 1.1, note});
}

// ---------------------------------------------------------------------------------------------
// The longest reason list: the click on "&Kick" to its pop-up on the screen.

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
  return e2e::FindDescendant(window, [](HWND w) {
    return e2e::ClassOf(w) == "Button" && e2e::TextOf(w) == "&Kick";
  });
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

// Each run starts both programs afresh and clicks each one's button twice: the first click
// fills the menu's entries from nothing, the second first unloads the entries of the first.
void ListFigure() {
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
    if (Launch(TavikLine(), kTavikCaption, tavik) &&
        Launch(FloorLine("--list " + e2e::Quote(list) + " --log " + e2e::Quote(floorLog)),
               kFloorCaption, floor) &&
        Launch(FloorLine("--list " + e2e::Quote(list) + " --refill --left 900 --top 0"),
               kFloorCaption, refill) &&
        Launch(FloorLine("--list " + e2e::Quote(list) + " --split 1000 --left 900 --top 620"),
               kFloorCaption, split)) {
      Running* programs[4] = {&tavik, &floor, &refill, &split};
      const char* names[4] = {"tavik", "floor", "floor refilling", "floor in submenus"};
      std::vector<double>* firsts[4] = {&tavikFirst, &floorFirst, &refillFirst, &splitFirst};
      std::vector<double>* agains[4] = {&tavikAgain, &floorAgain, &refillAgain, &splitAgain};
      for (int click = 0; click < 2; ++click) {
        for (int who = 0; who < 4; ++who) {
          const int which = (who + run) % 4;
          const double ms = ClickKick(*programs[which]);
          Sample(click == 0 ? "list first" : "list again", names[which], ms);
          (click == 0 ? firsts : agains)[which]->push_back(ms);
        }
      }
    }
    Close(tavik);
    Close(floor);
    Close(refill);
    Close(split);
  }
  findings.push_back({"list, first click: floor refilling its pop-up as Tavik did",
                      bench::Median(refillFirst), bench::Median(floorFirst),
                      bench::Median(Ratios(refillFirst, floorFirst)), "the floor"});
  findings.push_back({"list, next click: floor refilling its pop-up as Tavik did",
                      bench::Median(refillAgain), bench::Median(floorAgain),
                      bench::Median(Ratios(refillAgain, floorAgain)), "the floor"});
  findings.push_back({"list, first click: floor with the entries in submenus of 1,000",
                      bench::Median(splitFirst), bench::Median(floorFirst),
                      bench::Median(Ratios(splitFirst, floorFirst)), "the floor"});
  findings.push_back({"list, next click: floor with the entries in submenus of 1,000",
                      bench::Median(splitAgain), bench::Median(floorAgain),
                      bench::Median(Ratios(splitAgain, floorAgain)), "the floor"});
  DeleteFileA(list.c_str());
  rows.push_back({"32,767-record list, first click to pop-up", "ms", bench::Median(tavikFirst),
                  bench::Median(floorFirst), bench::Median(Ratios(tavikFirst, floorFirst)),
                  "<= 1.2", false, 1.2,
                  "the Kick button's release to the pop-up visible, first click after the start; "
                  "the floor reads the same file and pops up the same entries"});
  rows.push_back({"32,767-record list, next click to pop-up", "ms", bench::Median(tavikAgain),
                  bench::Median(floorAgain), bench::Median(Ratios(tavikAgain, floorAgain)),
                  "<= 1.2", false, 1.2, "the same, the second click (the first one's entries go first)"});
}

// ---------------------------------------------------------------------------------------------
// A long log from the log server, in 4 KB pieces.

bool TypeInto(HWND window, HWND box, const std::string& text) {
  if (!e2e::BringToFront(window)) return false;
  e2e::ClickAt(e2e::CenterOf(box));
  if (!e2e::WaitUntil([&] { return e2e::FocusOf(box) == box; }, 3000)) return false;
  e2e::TypeText(text);
  return true;
}

bool PressAccessKey(HWND window, char letter) {
  if (!e2e::BringToFront(window)) return false;
  if (InMenuMode(window)) Press(VK_ESCAPE);
  WaitFor([&] { return !InMenuMode(window); }, 2000, 10);
  e2e::AltLetter(letter);
  return true;
}

// Logs in to the stand-in server, opens the search window and searches: the time from the
// search's key to the whole log in the log box.
double OneLog(e2e::Scene& scene, size_t size) {
  if (!scene.StartLogserver("--date 01/15/06 --log-size " + std::to_string(size) + " --chunk 4096")) {
    return std::nan("");
  }
  CleanSettings();
  Running tavik;
  double ms = std::nan("");
  HWND nickBox = nullptr;
  if (Launch(TavikLine(), kTavikCaption, tavik) &&
      (nickBox = e2e::FindDescendant(tavik.window,
                                     [](HWND w) { return e2e::ClassOf(w) == "Edit"; })) &&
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

void LogFigure() {
  Say("logs of 1 MB and 10 MB in 4 KB pieces: %d runs each", config.runs);
  e2e::Scene scene(config.tavik, config.roomsim, config.logserver);
  std::vector<double> small, big;
  for (int run = 0; run < config.runs; ++run) {
    const double a = OneLog(scene, 1048576);
    Sample("log", "1 MB", a);
    small.push_back(a);
    const double b = OneLog(scene, 10485760);
    Sample("log", "10 MB", b);
    big.push_back(b);
  }
  rows.push_back({"10 MB log against a 1 MB log", "ms", bench::Median(big), bench::Median(small),
                  bench::Median(Ratios(big, small)), "<= 11", false, 11.0,
                  "Tavik's column: 10 MB; the floor's: Tavik's own 1 MB; the search key to the "
                  "whole log in the box"});
}

// ---------------------------------------------------------------------------------------------
// The table.

std::string Number(double value, const char* format = "%.1f") {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Table() {
  std::ostringstream out;
  out << "| figure | unit | Tavik | floor | ratio | target | stands |\n";
  out << "|---|---|---:|---:|---:|---|---|\n";
  for (const Row& row : rows) {
    std::string ratio = row.difference ? Number(row.ratio, "%+.1f MB") : Number(row.ratio, "%.2f");
    std::string stands = "-";
    if (!std::isnan(row.limit) && !std::isnan(row.ratio)) {
      stands = row.ratio <= row.limit ? "meets" : "misses";
    }
    out << "| " << row.figure << " | " << row.unit << " | " << Number(row.tavik, row.format)
        << " | " << Number(row.floor, row.format) << " | " << ratio << " | " << row.target << " | " << stands << " |\n";
  }
  out << "\n";
  for (const Row& row : rows) out << "- " << row.figure << ": " << row.note << "\n";
  if (!findings.empty()) {
    out << "\n| finding | value | against | its value | ratio |\n|---|---:|---|---:|---:|\n";
    for (const Finding& finding : findings) {
      out << "| " << finding.what << " | " << Number(finding.value) << " | " << finding.against
          << " | " << Number(finding.base) << " | " << Number(finding.ratio, "%.2f") << " |\n";
    }
  }
  return out.str();
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--tavik") config.tavik = e2e::WindowsPath(value);
    else if (option == "--roomsim") config.roomsim = e2e::WindowsPath(value);
    else if (option == "--logserver") config.logserver = e2e::WindowsPath(value);
    else if (option == "--floor") config.floor = e2e::WindowsPath(value);
    else if (option == "--crowd") config.crowd = e2e::WindowsPath(value);
    else if (option == "--floor-imports") config.floorImports = e2e::WindowsPath(value);
    else if (option == "--out") config.out = e2e::WindowsPath(value);
    else if (option == "--runs") config.runs = std::max(1, std::atoi(value.c_str()));
    else if (option == "--wineserver-pid") config.wineserverPid = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--idle-seconds") config.idleSeconds = std::max(1, std::atoi(value.c_str()));
    else if (option == "--walk-seconds") config.walkSeconds = std::max(1, std::atoi(value.c_str()));
    else if (option == "--only") {
      std::istringstream names(value);
      std::string name;
      while (std::getline(names, name, ',')) config.only.insert(name);
    } else {
      return false;
    }
  }
  return !config.tavik.empty() && !config.roomsim.empty() && !config.logserver.empty() &&
         !config.floor.empty() && !config.floorImports.empty() && !config.crowd.empty() &&
         !config.out.empty();
}

bool Wanted(const char* name) { return config.only.empty() || config.only.count(name) != 0; }

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr,
                 "usage: tavik_bench --tavik EXE --roomsim EXE --logserver EXE --floor EXE "
                 "--floor-imports EXE --crowd EXE --out DIR [--runs N] [--only NAMES] [--wineserver-pid PID] "
                 "[--idle-seconds S] [--walk-seconds S]\n");
    return 2;
  }
  CreateDirectoryA(config.out.c_str(), nullptr);
  samples = std::fopen((config.out + "\\samples.txt").c_str(), "wb");
  struct Figure {
    const char* name;
    void (*run)();
  };
  const Figure figures[] = {{"startup", StartupFigure}, {"variants", StartupVariantsFigure},
                            {"attach", AttachFigure},
                            {"menu", MenuFigure},       {"list", ListFigure},
                            {"idle", IdleFigures},      {"countdown", CountdownFigure},
                            {"walk", WalkFigure},       {"logs", LogFigure}};
  for (const Figure& figure : figures) {
    if (!Wanted(figure.name)) continue;
    const double start = Now();
    figure.run();
    Say("  (%s took %.0f s)", figure.name, (Now() - start) / 1000.0);
  }
  const std::string table = Table();
  std::printf("\n%s", table.c_str());
  if (FILE* out = std::fopen((config.out + "\\results.md").c_str(), "wb")) {
    std::fputs(table.c_str(), out);
    std::fclose(out);
  }
  if (samples) std::fclose(samples);
  return 0;
}
