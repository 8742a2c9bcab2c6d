// The driver's command line: where the programs are, where the results go, which figures run
// and for how long.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace bench {

struct Config {
  std::string tavik, roomsim, logserver, floor, floorImports, crowd, out;  // Windows paths
  int runs = 3;
  std::set<std::string> only;  // the figures to run; all when empty
  unsigned long wineserverPid = 0;
  int idleSeconds = 30;
  int walkSeconds = 20;
};

extern const char* const kUsage;

// Options in pairs ("--tavik EXE" ...); nothing when one is unknown or a program or the output
// folder is missing.
std::optional<Config> ParseOptions(int argc, char** argv);

// Whether the figure `name` is among those asked for.
bool Wanted(const Config& config, const char* name);

}  // namespace bench
