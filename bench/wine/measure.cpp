// Clocks and readings of another process's CPU and memory under Windows or Wine.
#include "measure.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bench {

namespace {

double Milliseconds(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<double>(value.QuadPart) / 10000.0;
}

LARGE_INTEGER Frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency;
}

const LARGE_INTEGER kFrequency = Frequency();
const double kStart = [] {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart);
}();

}  // namespace

double Now() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return (static_cast<double>(now.QuadPart) - kStart) * 1000.0 /
         static_cast<double>(kFrequency.QuadPart);
}

std::optional<double> WaitFor(const std::function<bool()>& done, double timeoutMs, DWORD stepMs) {
  const double start = Now();
  for (;;) {
    if (done()) return Now();
    if (Now() - start >= timeoutMs) return std::nullopt;
    Sleep(stepMs);
  }
}

double ProcessCpuMs(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  double total = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    FILETIME created{}, exited{}, kernel{}, user{};
    if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
      total += Milliseconds(kernel) + Milliseconds(user);
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return total;
}

namespace {

// A file of /proc through Wine's drive Z:, "" when it cannot be read. Its size is 0 to the file
// system, so it is read until the end.
std::string ProcText(const std::string& path) {
  HANDLE file = CreateFileA(("Z:\\proc\\" + path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

// The numeric names in a folder of /proc: the processes, or a process's threads.
std::vector<unsigned long> ProcNumbers(const std::string& folder) {
  std::vector<unsigned long> out;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(("Z:\\proc\\" + folder + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name = found.cFileName;
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
      out.push_back(std::strtoul(name.c_str(), nullptr, 10));
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return out;
}

std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// Field `index` (counted from 1) of a /proc/PID/stat text, "PID (NAME) STATE ...", as a number;
// NAME may hold blanks, so the fields are counted from its closing parenthesis. NaN when absent.
double StatField(const std::string& stat, int index) {
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 > stat.size()) return std::nan("");
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int at = 3; fields >> field; ++at) {
    if (at == index) return std::atof(field.c_str());
  }
  return std::nan("");
}

}  // namespace

double UnixCpuMs(unsigned long unixPid) {
  if (unixPid == 0) return 0;
  // utime and stime, in clock ticks.
  const std::string stat = ProcText(std::to_string(unixPid) + "\\stat");
  const double ticks = StatField(stat, 14) + StatField(stat, 15);
  return std::isnan(ticks) ? 0 : ticks * 10.0;
}

unsigned long UnixProcessOf(const std::string& commandLine) {
  const std::string wanted = WithoutQuotes(commandLine);
  unsigned long best = 0;
  double bestStart = -1;
  for (unsigned long pid : ProcNumbers("")) {
    // Wine writes the Windows command line over the arguments, padded with NULs and blanks.
    std::string line = ProcText(std::to_string(pid) + "\\cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    line.erase(line.find_last_not_of(' ') + 1);
    if (WithoutQuotes(line) != wanted) continue;
    const double start = StatField(ProcText(std::to_string(pid) + "\\stat"), 22);
    if (!std::isnan(start) && start > bestStart) {
      best = pid;
      bestStart = start;
    }
  }
  return best;
}

std::optional<double> UnixTasksCpuMs(unsigned long unixPid) {
  if (unixPid == 0) return std::nullopt;
  const std::string process = std::to_string(unixPid);
  const std::vector<unsigned long> threads = ProcNumbers(process + "\\task\\");
  if (threads.empty()) return std::nullopt;
  double total = 0;
  for (unsigned long thread : threads) {
    // "RUNNING-NS WAITING-NS SLICES"; a thread that ended meanwhile reads "" and counts 0.
    const std::string text =
        ProcText(process + "\\task\\" + std::to_string(thread) + "\\schedstat");
    total += std::atof(text.c_str()) / 1e6;
  }
  return total;
}

std::optional<Memory> MemoryOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (!process) return std::nullopt;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  const BOOL ok = GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                       sizeof counters);
  CloseHandle(process);
  if (!ok) return std::nullopt;
  Memory memory;
  memory.residentMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
  const SIZE_T own = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  memory.privateMb = static_cast<double>(own) / (1024.0 * 1024.0);
  return memory;
}

}  // namespace bench
