// The journal's figures on the host, with real files in a scratch folder: journals of 50,000
// and 1,000,000 records (a busy room's year, and twenty of them) over twelve month files, 5,000
// nicks. For each: the cost the program's start pays (none is read until first needed), the
// first history line (which reads the index), a history line after that (the figure of a
// capture), the journal window opened and filled (its model, with the headless host: the
// list view asks only for the rows it shows), a filter keystroke, and the resident memory the
// index takes with the window closed. Each against its floor in the same run: reading the
// files' bytes once, in the same pieces, without parsing.
//
//   journal_bench [--records N] [--out FILE]   (one journal a run: memory is the process's)
//   journal_bench --records N --write-journal DIR
//       writes the same journal, over the twelve months up to now, into DIR and ends: the
//       journal the figures of the real program under Wine put in place (scripts/bench.sh).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frm_journal.h"
#include "app/journal_keeper.h"
#include "journal/journal.h"
#include "support/fakes.h"
#include "support/headless_host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The journal's folder as real files.
class DiskJournalFiles : public platform::JournalFiles {
 public:
  explicit DiskJournalFiles(fs::path dir) : dir_(std::move(dir)) {}
  std::int64_t UtcNow() override { return now; }
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::optional<std::uint64_t> Size(const std::string& name) override {
    std::error_code ec;
    const auto size = fs::file_size(dir_ / name, ec);
    if (ec) return std::nullopt;
    return size;
  }
  std::optional<std::string> ReadAt(const std::string& name, std::uint64_t offset,
                                    std::size_t length) override {
    std::FILE* f = std::fopen((dir_ / name).c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes(length, '\0');
    std::fseek(f, static_cast<long>(offset), SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, length, f));
    std::fclose(f);
    return bytes;
  }
  bool Append(const std::string& name, std::string_view bytes) override {
    fs::create_directories(dir_);
    std::FILE* f = std::fopen((dir_ / name).c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    return ok;
  }
  bool RemoveAll() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    return !ec;
  }
  std::string Folder() override { return dir_.string(); }
  std::int64_t LocalOffset(std::int64_t) override { return 3600; }
  std::int64_t now = 1830297600;  // 2028-01-01 00:00 UTC

 private:
  fs::path dir_;
};

const char* const kReasons[] = {"Spam", "Flooding the text", "Language", "Caps, please",
                                "Advertising other rooms"};

// Writes `count` records over the twelve months before `now`, oldest first, file by file.
void Generate(const fs::path& dir, std::size_t count, std::int64_t now) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::int64_t span = 365 * journal::kDay;
  std::string current;
  std::string name;
  auto flush = [&] {
    if (name.empty()) return;
    std::ofstream(dir / name, std::ios::binary | std::ios::app) << current;
    current.clear();
  };
  std::uint64_t seed = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    journal::Record r;
    r.time = now - span + static_cast<std::int64_t>(span * (static_cast<double>(i) / count));
    r.room = (seed >> 60) % 4 == 0 ? "Second room" : "Lobby";
    r.action = static_cast<journal::Action>((seed >> 33) % 6);
    r.nick = "nick" + std::to_string((seed >> 40) % 5000);
    r.reason = kReasons[(seed >> 20) % 5];
    r.line = "/kick " + r.nick + " " + r.reason;
    r.outcome = (seed >> 10) % 50 == 0 ? journal::Outcome::LeftInBox : journal::Outcome::Taken;
    const std::string file = journal::MonthFile(r.time);
    if (file != name) {
      flush();
      name = file;
      if (!fs::exists(dir / name)) current = std::string(journal::kHeader) + "\n";
    }
    current += journal::FormatLine(r);
    if (current.size() > (8u << 20)) flush();
  }
  flush();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Row {
  std::string what;
  double value;
  double floor;
  std::string unit;
  std::string target;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes{50000};
  std::string out, writeTo;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--records") {
      sizes = {std::stoul(argv[i + 1])};
    } else if (arg == "--out") {
      out = argv[i + 1];
    } else if (arg == "--write-journal") {
      writeTo = argv[i + 1];
    }
  }
  if (!writeTo.empty()) {
    Generate(writeTo, sizes.front(), static_cast<std::int64_t>(std::time(nullptr)));
    return 0;
  }
  const fs::path base =
      fs::temp_directory_path() / ("tavik_journal_bench_" + std::to_string(getpid()));
  std::vector<Row> rows;
  for (const std::size_t count : sizes) {
    const fs::path dir = base / std::to_string(count);
    DiskJournalFiles files(dir);
    Generate(dir, count, files.now);
    std::uint64_t bytes = 0;
    for (const std::string& n : files.Names()) bytes += *files.Size(n);
    const std::string n = count >= 1000000 ? std::to_string(count / 1000000) + "M"
                                           : std::to_string(count / 1000) + "k";

    // The floor: the files' bytes read once, in the reader's pieces.
    auto start = Clock::now();
    std::size_t seen = 0;
    for (const std::string& name : files.Names()) {
      const std::uint64_t size = *files.Size(name);
      for (std::uint64_t at = 0; at < size; at += 1 << 20)
        seen += files.ReadAt(name, at, 1 << 20)->size();
    }
    const double readFloor = MsSince(start);
    if (seen != bytes)
      std::fprintf(stderr, "read %zu of %llu bytes\n", seen,
                   static_cast<unsigned long long>(bytes));

    const long before = ResidentKb();
    {
      start = Clock::now();
      journal::Journal j(files, app::kLoaderPieceBytes);
      const double construct = MsSince(start);
      rows.push_back(
          {n + ": start-up (the journal made, nothing read)", construct, 0, "ms", "<= 5 ms more"});

      // The index read after start-up as the program reads it: a quarter of a megabyte a
      // timer tick.
      std::vector<double> ticks;
      const auto loadStart = Clock::now();
      for (bool done = false; !done;) {
        start = Clock::now();
        done = j.LoadSome(app::kLoaderPieceBytes);
        ticks.push_back(MsSince(start));
      }
      const double loadTotal = MsSince(loadStart);
      rows.push_back(
          {n + ": index read after start-up, all " + std::to_string(ticks.size()) + " ticks",
           loadTotal, readFloor, "ms", ""});
      rows.push_back({n + ": index read after start-up, slowest tick",
                      *std::max_element(ticks.begin(), ticks.end()), 0, "ms", ""});
      const long afterLoad = ResidentKb();
      const std::string first = j.HistoryLine("nick42", "Lobby", files.now);

      std::vector<double> each;
      for (int k = 0; k < 200; ++k) {
        start = Clock::now();
        const std::string line =
            j.HistoryLine("NICK" + std::to_string(k * 7 % 5000), "Lobby", files.now);
        each.push_back(MsSince(start));
        if (line.empty()) return 1;
      }
      rows.push_back({n + ": history line after a capture (median of 200)", Median(each), 0, "ms",
                      count >= 1000000 ? "<= 50 ms" : "<= 10 ms"});
      rows.push_back({n + ": resident memory of the index, window closed",
                      (afterLoad - before) / 1024.0, 0, "MB",
                      count >= 1000000 ? "<= 32 MB" : "<= 4 MB"});
      std::printf("%s: %s (%llu bytes of files)\n", n.c_str(), first.c_str(),
                  static_cast<unsigned long long>(bytes));

      testing_support::VirtualClock clock;
      testing_support::HeadlessHost host(clock);
      testing_support::FakeSettings settings;
      {
        app::FrmJournal window(j, files, settings, host);
        start = Clock::now();
        host.Load(window);
        // The rows the list shows first.
        for (int row = 0; row < 40 && row < window.list.RowCount(); ++row) {
          for (int c = 0; c < 6; ++c) window.list.cellText(row, c);
        }
        rows.push_back({n + ": journal window opened and filled", MsSince(start), readFloor, "ms",
                        count >= 1000000 ? "<= 2 s" : "<= 300 ms"});
        std::vector<double> keys;
        std::string typed;
        for (const char c : std::string("nick42")) {
          typed += c;
          start = Clock::now();
          window.txtFilter.SetText(typed);
          keys.push_back(MsSince(start));
        }
        rows.push_back({n + ": a filter keystroke (slowest of 6)",
                        *std::max_element(keys.begin(), keys.end()), 0, "ms",
                        count >= 1000000 ? "<= 300 ms" : "<= 50 ms"});
        host.Unload(window);
      }
    }
    fs::remove_all(dir);
  }
  fs::remove_all(base);
  std::string table =
      "| Figure | Value | Floor (read the files once) | Target |\n|---|---|---|---|\n";
  for (const Row& r : rows) {
    char line[512];
    std::snprintf(
        line, sizeof line, "| %s | %.2f %s | %s | %s |\n", r.what.c_str(), r.value, r.unit.c_str(),
        r.floor > 0 ? (std::to_string(static_cast<int>(r.floor + 0.5)) + " ms").c_str() : "",
        r.target.c_str());
    table += line;
  }
  std::fputs(table.c_str(), stdout);
  if (!out.empty()) std::ofstream(out) << table;
  return 0;
}
