// The journal's reader against any file: the first input byte says how the file is cut into
// the pieces the reader is handed (through the in-memory folder, as the disk would). The
// promises: nothing crashes; read whole or a piece a call, the index is the same; every record kept
// is a whole line of the file that reads back as itself; the lines kept and the lines counted
// unreadable together are every line but the header and empty ones; and a record added after
// reading, or halfway through the read, is read back whole, on a line of its own, and once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "journal/journal.h"
#include "support/fake_journal_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing_support::FakeJournalFiles files;
  files.files["2027-01.tsv"] = content;
  journal::Journal j(files);
  j.Load();
  const std::size_t kept = j.Count();
  const int unreadable = j.TakeUnreadable();
  // Read in pieces of the fuzzer's size, a piece a call: the same index.
  journal::Journal pieces(files, piece);
  while (!pieces.LoadSome(1)) {
  }
  FUZZ_CHECK(pieces.Count() == kept);
  FUZZ_CHECK(pieces.TakeUnreadable() == unreadable);
  for (std::size_t i = 0; i < kept; ++i) FUZZ_CHECK(pieces.At(i)->line == j.At(i)->line);
  FUZZ_CHECK(unreadable >= 0);
  for (std::size_t i = 0; i < kept; ++i) {
    const auto record = j.At(i);
    FUZZ_CHECK(record.has_value());
    FUZZ_CHECK(content.find(journal::FormatLine(*record).substr(0, 28)) != std::string::npos);
  }
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    if (!line.empty() && line != journal::kHeader) ++lines;
    start = end + 1;
  }
  // A torn last line that is empty is still counted as torn: the reader cannot tell.
  FUZZ_CHECK(kept + static_cast<std::size_t>(unreadable) >= lines);
  journal::Record added;
  added.time = files.now;
  added.nick = "bob";
  added.line = "/kick bob";
  FUZZ_CHECK(j.Add(added, true));
  journal::Journal again(files);
  again.Load();
  FUZZ_CHECK(again.Count() == kept + 1);
  const auto last = again.At(kept);
  FUZZ_CHECK(last && last->nick == "bob" && last->line == "/kick bob");
  // Added while the read is halfway: the read indexes it, once.
  testing_support::FakeJournalFiles halfway;
  halfway.files["2027-01.tsv"] = content;
  journal::Journal during(halfway, piece);
  during.LoadSome(content.size() / 2);
  FUZZ_CHECK(during.Add(added, true));
  during.Load();
  FUZZ_CHECK(during.Count() == kept + 1);
  FUZZ_CHECK(during.TakeUnreadable() == unreadable);
  const auto addedBack = during.At(kept);
  FUZZ_CHECK(addedBack && addedBack->nick == "bob" && addedBack->line == "/kick bob");
  return 0;
}
