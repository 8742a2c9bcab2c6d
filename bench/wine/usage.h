// CPU and memory of a program over a window of time.
#pragma once

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "driving.h"
#include "measure.h"
#include "options.h"
#include "results.h"

namespace bench {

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
double ServerCpuMs(const Config& config, bool fine);

// Lets the program settle (Tavik's logo animation runs 3 s after the first activation), then
// reads its CPU (and the wineserver's) over `seconds`, and its memory at the end. `fine`: read
// to the nanosecond where that can be done (see CpuClock), as the idle figures do.
Usage Measure(const Config& config, const Running& running, int seconds, bool fine = false);

// One program's usage over the runs.
struct Series {
  std::vector<double> cpu, server, resident, own;
};

// Keeps `usage` in `series` and as samples of `figure` for `who`.
void Record(Results& results, Series& series, const std::string& figure, const std::string& who,
            const Usage& usage);

}  // namespace bench
