#include "options.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "session.h"

namespace bench {

const char* const kUsage =
    "usage: tavik_bench --tavik EXE --roomsim EXE --logserver EXE --floor EXE "
    "--floor-imports EXE --crowd EXE --out DIR [--runs N] [--only NAMES] [--wineserver-pid PID] "
    "[--idle-seconds S] [--walk-seconds S] [--journals DIR]\n";

std::optional<Config> ParseOptions(int argc, char** argv) {
  Config config;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--tavik")
      config.tavik = e2e::WindowsPath(value);
    else if (option == "--roomsim")
      config.roomsim = e2e::WindowsPath(value);
    else if (option == "--logserver")
      config.logserver = e2e::WindowsPath(value);
    else if (option == "--floor")
      config.floor = e2e::WindowsPath(value);
    else if (option == "--crowd")
      config.crowd = e2e::WindowsPath(value);
    else if (option == "--floor-imports")
      config.floorImports = e2e::WindowsPath(value);
    else if (option == "--out")
      config.out = e2e::WindowsPath(value);
    else if (option == "--runs")
      config.runs = std::max(1, std::atoi(value.c_str()));
    else if (option == "--wineserver-pid")
      config.wineserverPid = std::strtoul(value.c_str(), nullptr, 10);
    else if (option == "--idle-seconds")
      config.idleSeconds = std::max(1, std::atoi(value.c_str()));
    else if (option == "--journals")
      config.journals = e2e::WindowsPath(value);
    else if (option == "--walk-seconds")
      config.walkSeconds = std::max(1, std::atoi(value.c_str()));
    else if (option == "--only") {
      std::istringstream names(value);
      std::string name;
      while (std::getline(names, name, ',')) config.only.insert(name);
    } else {
      return std::nullopt;
    }
  }
  const bool complete = !config.tavik.empty() && !config.roomsim.empty() &&
                        !config.logserver.empty() && !config.floor.empty() &&
                        !config.floorImports.empty() && !config.crowd.empty() &&
                        !config.out.empty();
  if (!complete) return std::nullopt;
  return config;
}

bool Wanted(const Config& config, const char* name) {
  return config.only.empty() || config.only.count(name) != 0;
}

}  // namespace bench
