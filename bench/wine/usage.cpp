#include "usage.h"

namespace bench {

double ServerCpuMs(const Config& config, bool fine) {
  if (fine) {
    if (const auto ms = bench::UnixTasksCpuMs(config.wineserverPid)) return *ms;
  }
  return bench::UnixCpuMs(config.wineserverPid);
}

Usage Measure(const Config& config, const Running& running, int seconds, bool fine) {
  Sleep(5000);
  Usage usage;
  const CpuClock clock =
      fine ? CpuClock::Of(running.Id(), running.commandLine) : CpuClock{running.Id(), 0};
  const double cpu0 = clock.Read();
  const double ticks0 = bench::ProcessCpuMs(running.Id());
  const double server0 = ServerCpuMs(config, fine);
  const double wall0 = Now();
  Sleep(static_cast<DWORD>(seconds) * 1000);
  usage.cpuMs = clock.Read() - cpu0;
  if (clock.Fine()) usage.ticksMs = bench::ProcessCpuMs(running.Id()) - ticks0;
  if (config.wineserverPid) usage.serverMs = ServerCpuMs(config, fine) - server0;
  usage.wallMs = Now() - wall0;
  usage.memory = bench::MemoryOf(running.Id()).value_or(bench::Memory{});
  return usage;
}

void Record(Results& results, Series& series, const std::string& figure, const std::string& who,
            const Usage& usage) {
  series.cpu.push_back(usage.cpuMs);
  series.server.push_back(usage.serverMs);
  series.resident.push_back(usage.memory.residentMb);
  series.own.push_back(usage.memory.privateMb);
  results.Sample(figure, who + " cpu", usage.cpuMs);
  if (!std::isnan(usage.ticksMs)) results.Sample(figure, who + " cpu ticks", usage.ticksMs);
  if (!std::isnan(usage.serverMs)) results.Sample(figure, who + " wineserver", usage.serverMs);
  results.Sample(figure, who + " resident", usage.memory.residentMb);
  results.Sample(figure, who + " private", usage.memory.privateMb);
}

}  // namespace bench
