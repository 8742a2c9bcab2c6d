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

double UnixCpuMs(unsigned long unixPid) {
  if (unixPid == 0) return 0;
  const std::string path = "Z:\\proc\\" + std::to_string(unixPid) + "\\stat";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char buffer[1024] = {};
  DWORD got = 0;
  ReadFile(file, buffer, sizeof buffer - 1, &got, nullptr);
  CloseHandle(file);
  // "PID (NAME) STATE ..." with utime and stime the 14th and 15th fields; NAME may hold
  // blanks, so the fields are counted from its closing parenthesis.
  const std::string text(buffer, got);
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field && index <= 15; ++index) {
    if (index == 14 || index == 15) ticks += std::atof(field.c_str());
  }
  return ticks * 10.0;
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

double Median(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
               values.end());
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace bench
