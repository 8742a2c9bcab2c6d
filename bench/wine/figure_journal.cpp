// The journal's cost to the real tavik.exe: its resident memory with the journal window closed
// and the index read, with journals of 50,000 and 1,000,000 records against an empty journal;
// its start-up with the larger journal against an empty one; and the menu command's keys to
// line with the larger journal in place, against its floor. Here the floor of each is Tavik
// itself with an empty journal (the menu command's is the floor program, as in "menu").
//
// The journals are written on the host beforehand (journal_bench --write-journal, by
// scripts/bench.sh) into --journals DIR, one folder a size (DIR\50000, DIR\1000000); each is
// copied once beside the program's own journal folder (%LOCALAPPDATA%\Tavik\Journal.50000 ...)
// and put in place by renaming folders, so that runs can alternate between them. The folder
// found before is put back at the end.
#include <windows.h>

#include <cmath>
#include <cstdio>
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

struct Size {
  const char* name;   // a folder under --journals, and the journal's name beside the program's
  const char* title;  // in the table
  double limitMb;     // above the empty journal
};

const Size kEmpty{"empty", "empty", 0};
const Size kSizes[] = {{"50000", "50,000 records", 4.0}, {"1000000", "1,000,000 records", 32.0}};

void RemoveFolder(const std::string& folder) {
  for (const std::string& name : e2e::FilesIn(folder, "*"))
    DeleteFileA((folder + "\\" + name).c_str());
  RemoveDirectoryA(folder.c_str());
}

// The journals beside the program's folder, one of them in place at a time.
class Journals {
 public:
  explicit Journals(const Config& config) : live_(e2e::JournalFolder()) {
    if (live_.empty()) return;
    const std::string parent = live_.substr(0, live_.rfind('\\'));
    CreateDirectoryA(parent.c_str(), nullptr);
    // What was there before, set aside whole.
    RemoveFolder(Stash(""));
    hadOne_ = MoveFileA(live_.c_str(), Stash("").c_str()) != 0;
    CreateDirectoryA(live_.c_str(), nullptr);
    current_ = kEmpty.name;
    for (const Size& size : kSizes) {
      const std::string from = config.journals + "\\" + size.name;
      const std::string to = Stash(size.name);
      RemoveFolder(to);
      CreateDirectoryA(to.c_str(), nullptr);
      const std::vector<std::string> names = e2e::FilesIn(from,
                                                          "????"
                                                          "-??.tsv");
      double bytes = 0;
      for (const std::string& name : names) {
        if (!CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE)) {
          Say("  could not copy %s\\%s", from.c_str(), name.c_str());
          return;
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA((to + "\\" + name).c_str(), GetFileExInfoStandard, &data)) {
          bytes += static_cast<double>(data.nFileSizeLow) +
                   static_cast<double>(data.nFileSizeHigh) * 4294967296.0;
        }
      }
      if (names.empty()) {
        Say("  no journal in %s", from.c_str());
        return;
      }
      Say("  journal of %s: %d month files, %.1f MB", size.title, static_cast<int>(names.size()),
          bytes / (1024.0 * 1024.0));
    }
    ready_ = true;
  }
  ~Journals() {
    if (live_.empty()) return;
    Put(kEmpty);
    RemoveFolder(live_);
    for (const Size& size : kSizes) RemoveFolder(Stash(size.name));
    if (hadOne_) MoveFileA(Stash("").c_str(), live_.c_str());
  }
  Journals(const Journals&) = delete;
  Journals& operator=(const Journals&) = delete;

  bool Ready() const { return ready_; }

  // A clean settings branch, as every figure starts with, and then `size`'s journal in place:
  // the clean branch empties the journal's folder, so the empty journal is in place meanwhile.
  bool CleanSettingsWith(const Size& size) {
    if (!Put(kEmpty)) return false;
    CleanSettings();
    return Put(size);
  }

  // `size`'s journal in place, the one there before set aside under its own name.
  bool Put(const Size& size) {
    if (current_ == size.name) return true;
    const std::string aside = Stash(current_);
    const std::string wanted = Stash(size.name);
    if (!MoveFileA(live_.c_str(), aside.c_str())) return false;
    if (!MoveFileA(wanted.c_str(), live_.c_str())) {
      MoveFileA(aside.c_str(), live_.c_str());
      return false;
    }
    current_ = size.name;
    return true;
  }

 private:
  // Journal.NAME beside Journal; Journal.before-bench for "", what was there before.
  std::string Stash(const std::string& name) const {
    return live_ + "." + (name.empty() ? std::string("before-bench") : name);
  }

  std::string live_;
  std::string current_;
  bool hadOne_ = false;
  bool ready_ = false;
};

// The least WaitQuiet waits: 4 s, then a second of CPU time measured.
constexpr DWORD kQuietWaitMs = 5000;

// Waits until the program is quiet: its logo animation over (a few seconds after the first
// activation) and the index read (a quarter of a megabyte a timer tick after the first paint),
// read as its CPU growing by less than 5 ms over a second; at most 120 s.
bool WaitQuiet(const Running& running) {
  Sleep(kQuietWaitMs - 1000);
  const CpuClock clock = CpuClock::Of(running.Id(), running.commandLine);
  double last = clock.Read();
  for (int second = 0; second < 120; ++second) {
    Sleep(1000);
    const double now = clock.Read();
    if (now - last < 5.0) return true;
    last = now;
  }
  return false;
}

void MemoryRows(const Config& config, Journals& journals, Results& results) {
  Say("journal memory: %d runs after a warm-up, empty journal against each size", config.runs);
  std::vector<Size> order = {kEmpty, kSizes[0], kSizes[1]};
  std::vector<std::vector<double>> resident(order.size()), own(order.size());
  for (int run = 0; run <= config.runs; ++run) {
    for (size_t i = 0; i < order.size(); ++i) {
      const size_t which = (i + static_cast<size_t>(run)) % order.size();
      const Size& size = order[which];
      if (!journals.CleanSettingsWith(size)) {
        Say("  could not put the journal of %s in place", size.title);
        continue;
      }
      Running running;
      Memory memory{std::nan(""), std::nan("")};
      if (Launch(TavikLine(config), kTavikCaption, running)) {
        if (!WaitQuiet(running)) Say("  Tavik was not quiet after 120 s");
        if (const auto read = MemoryOf(running.Id())) memory = *read;
      }
      Close(running);
      if (run == 0) continue;
      results.Sample("journal memory", std::string(size.title) + " resident", memory.residentMb);
      results.Sample("journal memory", std::string(size.title) + " private", memory.privateMb);
      resident[which].push_back(memory.residentMb);
      own[which].push_back(memory.privateMb);
    }
  }
  for (size_t i = 1; i < order.size(); ++i) {
    char target[32];
    std::snprintf(target, sizeof target, "<= empty + %.0f MB", order[i].limitMb);
    results.AddRow(
        {std::string("Resident memory, journal of ") + order[i].title + ", window closed", "MB",
         Median(resident[i]), Median(resident[0]), Median(Differences(resident[i], resident[0])),
         target, true, order[i].limitMb,
         "working set once the index is read and Tavik is quiet; the floor column is "
         "Tavik with an empty journal"});
    results.AddFinding({std::string("private MB, journal of ") + order[i].title, Median(own[i]),
                        Median(own[0]), Median(Ratios(own[i], own[0])), "Tavik, empty journal"});
  }
}

void StartupRow(const Config& config, Journals& journals, Results& results) {
  // A difference of a few ms in a start-up of hundreds: more runs than the other figures.
  const int runs = config.runs * 5;
  Say("journal start-up: %d runs after a warm-up, empty journal against 1,000,000 records", runs);
  const Size& large = kSizes[1];
  std::vector<double> empty, full;
  for (int run = 0; run <= runs; ++run) {
    for (int who = 0; who < 2; ++who) {
      const bool isLarge = who == (run % 2);
      if (!journals.CleanSettingsWith(isLarge ? large : kEmpty)) continue;
      Running running;
      const double ms = Launch(TavikLine(config), kTavikCaption, running)
                            ? running.answered - running.started
                            : std::nan("");
      Close(running);
      if (run == 0) continue;
      results.Sample("journal startup", isLarge ? large.title : kEmpty.title, ms);
      (isLarge ? full : empty).push_back(ms);
    }
  }
  results.AddRow({"Start-up, journal of 1,000,000 records", "ms", Median(full), Median(empty),
                  Median(Differences(full, empty)), "<= empty + 5 ms", true, 5.0,
                  "CreateProcess to the main window visible and answering a message; the floor "
                  "column is Tavik with an empty journal"});
}

}  // namespace

void JournalFigures(const Config& config, Results& results) {
  if (config.journals.empty()) {
    Say("journal: no --journals folder given");
    return;
  }
  Journals journals(config);
  if (!journals.Ready()) return;
  MemoryRows(config, journals, results);
  StartupRow(config, journals, results);
  // The scene the menu figure makes cleans the settings too: the empty journal is in place
  // until the figure's own clean start of each program puts the large one there. Tavik's
  // commands are counted once it is quiet, its index read (the read after start-up has figures
  // of its own, bench/journal_bench.cpp). The floor program, whose poll timer never lets it be
  // quiet, waits as long as that takes at the least.
  if (journals.Put(kEmpty)) {
    MenuCommandFigure(
        config, results, "journal menu", "Menu command, keys to line, journal of 1,000,000 records",
        [&] { journals.CleanSettingsWith(kSizes[1]); },
        [](const Running& running, bool isTavik) {
          if (!isTavik) {
            Sleep(kQuietWaitMs);
          } else if (!WaitQuiet(running)) {
            Say("  Tavik was not quiet after 120 s");
          }
        });
  }
}

}  // namespace bench
