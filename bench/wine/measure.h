// What the benchmark driver reads off a running program from the outside, and the clock it
// reads it with. Every wait is bounded; a figure whose wait ran out is a missing sample, never
// a hang.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Milliseconds on the performance counter since the driver started.
double Now();

// Polls `done` every `stepMs` (without pumping messages: the driver has no windows) and gives
// the time it first held, or nothing once `timeoutMs` passed.
std::optional<double> WaitFor(const std::function<bool()>& done, double timeoutMs,
                              DWORD stepMs = 1);

// CPU time of a process, as the sum over its threads. GetProcessTimes cannot be used: Wine 8
// answers it for another process with the caller's own times. GetThreadTimes of another
// process's thread reads that thread's real times (/proc/PID/task/TID/stat). A thread that
// ended between two readings takes its time with it; Tavik's threads live as long as it does.
double ProcessCpuMs(DWORD processId);

// CPU time of a Unix process (the prefix's wineserver) read from /proc/PID/stat through
// Wine's drive Z:, 0 when it cannot be read. Clock ticks of 10 ms.
double UnixCpuMs(unsigned long unixPid);

// Under Wine, the Unix process of a program this driver started, found by its command line
// (`commandLine` as given to CreateProcess; Wine shows it in /proc/PID/cmdline without the
// quotes): the newest such process, 0 when there is none (under Windows, always).
unsigned long UnixProcessOf(const std::string& commandLine);

// CPU time of a Unix process to the nanosecond: the sum over its threads of the time the
// kernel counts them on a CPU (/proc/PID/task/TID/schedstat), the same time /proc/.../stat
// gives in ticks of 10 ms, which is what GetThreadTimes and UnixCpuMs read. Nothing when it
// cannot be read. A quiet program spends a few ms in a window of seconds, where the ticks would
// read 0 or 10.
std::optional<double> UnixTasksCpuMs(unsigned long unixPid);

struct Memory {
  double residentMb = 0;  // WorkingSetSize (VmRSS under Wine)
  double privateMb = 0;   // PrivateUsage, or under Wine, which leaves it 0, PagefileUsage
                          // (RssAnon + VmSwap: the process's own anonymous memory)
};
std::optional<Memory> MemoryOf(DWORD processId);

}  // namespace bench
