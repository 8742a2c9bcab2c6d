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
//
// Each figure is in a file of its own (figures.h); the driving of the programs is in driving.*,
// the CPU over a window in usage.*, the arithmetic in statistics.*, the table in results.*, the
// command line in options.*.
#include <windows.h>

#include <cstdio>
#include <string>

#include "figures.h"
#include "measure.h"
#include "options.h"
#include "results.h"

int main(int argc, char** argv) {
  const auto config = bench::ParseOptions(argc, argv);
  if (!config) {
    std::fputs(bench::kUsage, stderr);
    return 2;
  }
  CreateDirectoryA(config->out.c_str(), nullptr);
  bench::Results results(config->out + "\\samples.txt");
  struct Figure {
    const char* name;
    void (*run)(const bench::Config&, bench::Results&);
  };
  const Figure figures[] = {{"startup", bench::StartupFigure},
                            {"variants", bench::StartupVariantsFigure},
                            {"attach", bench::AttachFigure},
                            {"menu", bench::MenuFigure},
                            {"list", bench::ListFigure},
                            {"idle", bench::IdleFigures},
                            {"countdown", bench::CountdownFigure},
                            {"walk", bench::WalkFigure},
                            {"logs", bench::LogFigure}};
  for (const Figure& figure : figures) {
    if (!bench::Wanted(*config, figure.name)) continue;
    const double start = bench::Now();
    figure.run(*config, results);
    bench::Say("  (%s took %.0f s)", figure.name, (bench::Now() - start) / 1000.0);
  }
  const std::string table = results.Table();
  std::printf("\n%s", table.c_str());
  if (FILE* out = std::fopen((config->out + "\\results.md").c_str(), "wb")) {
    std::fputs(table.c_str(), out);
    std::fclose(out);
  }
  return 0;
}
