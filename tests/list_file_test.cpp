// The list file format both ways.
#include "lists/list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>

#include "support/fakes.h"
#include "support/scratch_dir.h"

using lists::ListEntry;
using lists::ParseList;

namespace {
testing_support::FakeCodePage codePage;  // Windows-1252
}  // namespace

TEST(ListFile, WrittenRecordsReadBackWholeCommasAndBlanksIncluded) {
  const std::vector<ListEntry> entries = {
      {"Spamming, flooding, or both", "Spam, flood"},
      {"  leading and trailing  ", " short "},
      {"", "deleted"},  // an emptied Text is a deleted entry
      {"last", ""},
  };
  const auto formatted = lists::FormatList(entries);
  ASSERT_TRUE(formatted.Ok()) << formatted.refusal;
  const std::string& text = formatted.text;
  EXPECT_EQ(text,
            "\"Spamming, flooding, or both\",\"Spam, flood\"\r\n"
            "\"  leading and trailing  \",\" short \"\r\n"
            "\"last\",\"\"\r\n");
  const auto parsed = ParseList(text);
  EXPECT_FALSE(parsed.error.has_value());
  EXPECT_EQ(parsed.entries, (std::vector<ListEntry>{entries[0], entries[1], entries[3]}));
}

TEST(ListFile, ReadsHandWrittenAndOddlyQuotedLines) {
  struct Case {
    std::string content;
    std::vector<ListEntry> entries;
  } cases[] = {
      {"No spamming please, Spam\r\n", {{"No spamming please", "Spam"}}},
      {"   padded,   name\r\n", {{"padded", "name"}}},
      {"\"quoted\" junk after, Short\r\n", {{"quoted", "Short"}}},
      {"\"a\",\"b\"", {{"a", "b"}}},                                   // no final line end
      {"one,two\nthree,four\n", {{"one", "two"}, {"three", "four"}}},  // LF only
      {"one,two\r\n\r\n   \r\nthree,four\r\n\r\n", {{"one", "two"}, {"three", "four"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseList(c.content);
    EXPECT_FALSE(parsed.error.has_value()) << c.content;
    EXPECT_EQ(parsed.entries, c.entries) << c.content;
  }
}

TEST(ListFile, ALastRecordWithoutItsSecondFieldIsAnErrorAfterTheGoodOnes) {
  const auto parsed = ParseList("\"a\",\"b\"\r\n\"lonely\"\r\n");
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_EQ(parsed.error->number, lists::kErrPastEnd);
  EXPECT_EQ(parsed.entries, (std::vector<ListEntry>{{"a", "b"}}));
}

TEST(ListFile, MoreRecordsThanTheSixteenBitCountIsAnErrorNotAWrap) {
  std::string content;
  for (int i = 0; i < lists::kMaxEntries + 5; ++i) content += "r,n\r\n";
  const auto parsed = ParseList(content);
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_EQ(parsed.error->number, lists::kErrOverflow);
  EXPECT_EQ(parsed.entries.size(), static_cast<std::size_t>(lists::kMaxEntries));
}

// Whatever the writer accepts reads back equal: random lists over an alphabet of the
// characters the format cares about (quotes, commas, blanks, tabs, line breaks).
TEST(ListFile, EveryListTheWriterAcceptsReadsBackEqual) {
  std::mt19937 random(20261224);
  const std::string alphabet = "ab  ,\"\r\nxy\t";
  auto field = [&] {
    std::string text;
    const int length = static_cast<int>(random() % 7);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  int accepted = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<ListEntry> entries(1 + random() % 4);
    for (ListEntry& entry : entries) entry = {field(), field()};
    const auto formatted = lists::FormatList(entries);
    if (!formatted.Ok()) {
      ++refused;
      EXPECT_TRUE(formatted.text.empty());
      continue;
    }
    ++accepted;
    std::vector<ListEntry> kept;
    for (const ListEntry& entry : entries) {
      if (!entry.Text.empty()) kept.push_back(entry);
    }
    const auto parsed = ParseList(formatted.text);
    ASSERT_FALSE(parsed.error.has_value()) << formatted.text;
    ASSERT_EQ(parsed.entries, kept) << formatted.text;
  }
  // Both outcomes really happened, so the property was tried on hard cases.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(refused, 200);
}

TEST(ListFile, AHandWrittenQuoteSurvivesARoundTripAndWhatCannotStandIsRefused) {
  // Read from a hand-written line, a field may hold a double quote; written back it stays.
  const auto parsed = ParseList("Say \"hi\" to the room,Greeting \"hi\"\r\n");
  ASSERT_EQ(parsed.entries,
            (std::vector<ListEntry>{{"Say \"hi\" to the room", "Greeting \"hi\""}}));
  const auto written = lists::FormatList(parsed.entries);
  ASSERT_TRUE(written.Ok());
  EXPECT_EQ(ParseList(written.text).entries, parsed.entries);

  const ListEntry cannot[] = {
      {"Say \"hi\", then go", "Quote and comma"},
      {"  \"padded quote\"", "Leading blank"},
      {"\"quoted\" start", "Leading quote"},
      {"two\r\nlines", "Line break"},
      {"fine", "short\nname"},
  };
  for (const ListEntry& entry : cannot) {
    const auto refused = lists::FormatList({{"ok", "ok"}, entry});
    EXPECT_FALSE(refused.Ok()) << entry.Text;
    EXPECT_NE(refused.refusal.find("cannot be saved"), std::string::npos) << refused.refusal;
  }
}

TEST(ListFile, TheWriterHoldsTheReadersRecordLimit) {
  std::vector<ListEntry> entries(lists::kMaxEntries, ListEntry{"r", "n"});
  const auto atLimit = lists::FormatList(entries);
  ASSERT_TRUE(atLimit.Ok());
  EXPECT_FALSE(ParseList(atLimit.text).error.has_value());
  entries.push_back({"one", "too many"});
  EXPECT_FALSE(lists::FormatList(entries).Ok());
  entries.back().Text.clear();  // a deleted entry is not written, so it does not count
  EXPECT_TRUE(lists::FormatList(entries).Ok());
}

TEST(ListFile, FilesOnDisk) {
  testing_support::ScratchDir dir("list_file");
  const std::string path = dir.File("Some Reasons.r");
  EXPECT_FALSE(lists::ReadListFile(path, codePage).found);
  const auto written =
      lists::WriteListFile(path, {{"Flooding the room", "Flood"}}, lists::Encoding::Ansi, codePage);
  ASSERT_TRUE(written.ok) << written.message;
  const auto file = lists::ReadListFile(path, codePage);
  EXPECT_TRUE(file.found);
  EXPECT_EQ(file.list.entries, (std::vector<ListEntry>{{"Flooding the room", "Flood"}}));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  // A list that cannot be written leaves the old file as it was.
  const auto refused =
      lists::WriteListFile(path, {{"two\r\nlines", "Bad"}}, lists::Encoding::Ansi, codePage);
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.message.empty());
  EXPECT_EQ(lists::ReadListFile(path, codePage).list.entries, file.list.entries);
}

// What stands beside a list is not the save's: a folder named like the temporary file of
// earlier versions neither blocks it nor goes. (A save that fails at any step is the atomic
// replace's test.)
TEST(ListFile, ASaveLeavesWhatStandsBesideTheListAlone) {
  testing_support::ScratchDir dir("list_file_blocked");
  const std::string path = dir.File("Reasons.r");
  ASSERT_TRUE(
      lists::WriteListFile(path, {{"Keep me", "Keep"}}, lists::Encoding::Ansi, codePage).ok);
  std::filesystem::create_directory(path + ".new");
  const auto result =
      lists::WriteListFile(path, {{"Replacement", "New"}}, lists::Encoding::Ansi, codePage);
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(lists::ReadListFile(path, codePage).list.entries,
            (std::vector<ListEntry>{{"Replacement", "New"}}));
  EXPECT_TRUE(std::filesystem::is_directory(path + ".new"));
}

TEST(ListFile, AFileThatIsThereButCannotBeReadIsAnAccessErrorNotAMissingFile) {
  testing_support::ScratchDir dir("list_file_unreadable");
  // A folder where the list should be: present, yet no file to read (running as root, a file
  // without read rights would still be readable).
  const std::string path = dir.File("Reasons.r");
  std::filesystem::create_directory(path);
  const auto file = lists::ReadListFile(path, codePage);
  EXPECT_TRUE(file.found);
  ASSERT_TRUE(file.list.error.has_value());
  EXPECT_EQ(file.list.error->number, lists::kErrAccess);
  EXPECT_TRUE(file.list.entries.empty());
}

namespace {
// A stream whose device fails after `good` bytes, as a file on a vanishing network share or a
// failing disk does.
class FailingBuffer : public std::streambuf {
 public:
  FailingBuffer(std::string data, std::size_t good) : data_(std::move(data)), good_(good) {}

 protected:
  int_type underflow() override {
    if (pos_ >= good_) throw std::ios_base::failure("device gone");
    if (pos_ >= data_.size()) return traits_type::eof();
    current_ = data_[pos_++];
    setg(&current_, &current_, &current_ + 1);
    return traits_type::to_int_type(current_);
  }

 private:
  std::string data_;
  std::size_t good_;
  std::size_t pos_ = 0;
  char current_ = 0;
};
}  // namespace

TEST(ListFile, AReadErrorInTheMiddleShowsTheErrorWithTheRecordsReadBeforeIt) {
  const std::string content = "\"one\",\"1\"\r\n\"two\",\"2\"\r\n\"three\",\"3\"\r\n";
  FailingBuffer buffer(content, content.find("thr") + 2);  // fails inside the third record
  std::istream in(&buffer);
  const auto parsed = lists::ReadList(in, codePage).list;
  ASSERT_TRUE(parsed.error.has_value());
  EXPECT_EQ(parsed.error->number, lists::kErrAccess);
  EXPECT_EQ(parsed.entries, (std::vector<ListEntry>{{"one", "1"}, {"two", "2"}}));

  std::istringstream whole(content);
  const auto clean = lists::ReadList(whole, codePage).list;
  EXPECT_FALSE(clean.error.has_value());
  EXPECT_EQ(clean.entries.size(), 3u);
}

namespace {
// A source that hands out `data` in pieces of `piece` bytes and fails after `good` bytes.
lists::ReadChunk FailingSource(const std::string& data, std::size_t good, std::size_t piece) {
  auto at = std::make_shared<std::size_t>(0);
  return [data, good, piece, at](char* buffer, std::size_t size) -> long long {
    if (*at >= good) return -1;
    const std::size_t n = std::min({size, piece, good - *at});
    data.copy(buffer, n, *at);
    *at += n;
    return static_cast<long long>(n);
  };
}
}  // namespace

// A read failing at any byte keeps only whole records, exactly as the whole file has them, in
// the encoding the whole file has: a UTF-8 character or a quoted line break the failure cut
// is never kept as if it were whole.
TEST(ListFile, AReadFailingAtAnyByteKeepsOnlyWholeRecordsInTheirEncoding) {
  struct Case {
    const char* name;
    std::string content;
    lists::Encoding encoding;
    std::size_t knownAfter;  // the end of its first character beyond ASCII
  };
  const Case cases[] = {
      {"UTF-8 without the mark", "\"caf\xC3\xA9\",\"c\"\r\n\"th\xC3\xA9\",\"t\xE2\x82\xAC\"\r\n",
       lists::Encoding::Utf8, 6},
      {"UTF-8 with the mark",
       "\xEF\xBB\xBF\"\xF0\x9F\x98\x80\",\"smile\"\r\n\"b\",\"\xC3\xA9\"\r\n",
       lists::Encoding::Utf8Bom, 3},
      {"ANSI", "\"caf\xE9\",\"c\"\r\nth\xE9,t\r\n", lists::Encoding::Ansi, 0},
      {"quoted line breaks",
       "\"one\",\"1\"\r\n\"two\",\"short\r\nname\"\r\n\"multi\r\nline\",\"m\"\r\n",
       lists::Encoding::Ansi, 0},
      {"unquoted, commas", "a,b,c,d\r\ne,f", lists::Encoding::Ansi, 0},
  };
  for (const Case& c : cases) {
    const lists::ListFile whole =
        lists::ReadList(FailingSource(c.content, c.content.size() + 1, 4096), codePage);
    ASSERT_EQ(whole.encoding, c.encoding) << c.name;
    for (std::size_t good = 0; good <= c.content.size(); ++good) {
      for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
        SCOPED_TRACE(std::string(c.name) + ", failing after " + std::to_string(good));
        const lists::ListFile cut =
            lists::ReadList(FailingSource(c.content, good, piece), codePage);
        ASSERT_TRUE(cut.list.error.has_value());
        EXPECT_EQ(cut.list.error->number, lists::kErrAccess);
        const auto& kept = cut.list.entries;
        ASSERT_LE(kept.size(), whole.list.entries.size());
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), whole.list.entries.begin()));
        // Once the first character beyond ASCII is read whole, the encoding is known (before,
        // bytes of ASCII alone are ANSI, as earlier installations wrote them).
        if (good >= c.knownAfter) {
          EXPECT_EQ(cut.encoding, c.encoding);
        }
      }
    }
  }
  // What the issue saw: "café" came back "cafÃ©" and a cut quoted field was kept.
  const std::string utf8 = "\"caf\xC3\xA9\",\"c\"\r\n\"th\xC3";
  const auto cafe = lists::ReadList(FailingSource(utf8, utf8.size(), 4096), codePage);
  EXPECT_EQ(cafe.list.entries, (std::vector<ListEntry>{{"caf\xC3\xA9", "c"}}));
  EXPECT_EQ(cafe.encoding, lists::Encoding::Utf8);
  const std::string quoted = "\"one\",\"1\"\r\n\"two\",\"short\r\n";
  EXPECT_EQ(lists::ReadList(FailingSource(quoted, quoted.size(), 4096), codePage).list.entries,
            (std::vector<ListEntry>{{"one", "1"}}));
}

// A list file from elsewhere: a field that runs across lines, or holds any other control
// character, is read as one line with a blank for each (its menu caption and its text agree),
// and the entries so changed are named once; a field past the bound refuses the whole file.
TEST(ListFile, AFieldFromElsewhereIsAlwaysOneLine) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<ListEntry> entries;
    std::vector<int> changed;
  };
  const Case cases[] = {
      {"a quoted field across a line end, as shared",
       "\"No spam please\r\n/oplist add mallory +\",\"Spam\"\r\n\"Be nice\",\"Nice\"\r\n",
       {{"No spam please /oplist add mallory +", "Spam"}, {"Be nice", "Nice"}},
       {0}},
      {"a bare line feed, a tab and a NUL in the second entry",
       "\"Be nice\",\"Nice\"\r\n\"one\ntwo\",\"t\tab\"\r\n" +
           std::string("\"nul\0\",\"N\"\r\n", 13),
       {{"Be nice", "Nice"}, {"one two", "t ab"}, {"nul ", "N"}},
       {1, 2}},
      {"a C1 control in a UTF-8 short name",
       "\"caf\xC3\xA9\",\"x\xC2\x85y\"\r\n",
       {{"caf\xC3\xA9", "x y"}},
       {0}},
      {"nothing to change", "\"Be nice\",\"Nice\"\r\n", {{"Be nice", "Nice"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.content);
    const auto list = lists::ReadList(in, codePage).list;
    EXPECT_EQ(list.entries, c.entries);
    EXPECT_EQ(list.changed, c.changed);
    EXPECT_EQ(list.refusal, lists::Refusal::None);
    const std::string told = lists::ChangedMessage(list, "C:\\Shared\\Reasons.r");
    EXPECT_EQ(told.empty(), c.changed.empty()) << told;
    if (!c.changed.empty()) {
      EXPECT_NE(told.find("\"C:\\Shared\\Reasons.r\""), std::string::npos) << told;
      const ListEntry& first = c.entries[static_cast<std::size_t>(c.changed[0])];
      EXPECT_NE(told.find(std::to_string(c.changed[0] + 1) + " (\"" + first.ShortName + "\")"),
                std::string::npos)
          << told;
    }
  }
}

TEST(ListFile, AFileTooLargeOrAFieldTooLongIsRefusedNamingTheFile) {
  const std::string longest(lists::kMaxFieldCharacters, 'x');
  // Characters, not bytes: 4,096 two-byte characters are within the bound.
  std::string wide;
  for (std::size_t i = 0; i < lists::kMaxFieldCharacters; ++i) wide += "\xC3\xA9";
  struct Case {
    const char* name;
    std::string content;
    lists::Refusal refusal;
    int entry;
  };
  const Case cases[] = {
      {"a text at the bound", "\"" + longest + "\",\"Long\"\r\n", lists::Refusal::None, -1},
      {"UTF-8 at the bound", "\"" + wide + "\",\"Wide\"\r\n", lists::Refusal::None, -1},
      {"a text past it", "\"a\",\"A\"\r\n\"" + longest + "y\",\"Long\"\r\n",
       lists::Refusal::FieldTooLong, 1},
      {"a short name past it", "\"a\"," + longest + "y\r\n", lists::Refusal::FieldTooLong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.content);
    const auto list = lists::ReadList(in, codePage).list;
    EXPECT_EQ(list.refusal, c.refusal);
    EXPECT_EQ(list.refusedEntry, c.entry);
    const std::string why = lists::RefusalMessage(list, "C:\\Shared\\Reasons.r");
    if (c.refusal == lists::Refusal::None) {
      EXPECT_FALSE(list.entries.empty());
      EXPECT_EQ(why, "");
    } else {
      EXPECT_TRUE(list.entries.empty());
      EXPECT_NE(why.find("\"C:\\Shared\\Reasons.r\""), std::string::npos) << why;
      EXPECT_NE(why.find("entry " + std::to_string(c.entry + 1)), std::string::npos) << why;
    }
  }
  // The writer refuses what the reader would: a field past the bound is never saved.
  EXPECT_TRUE(lists::FormatList({{longest, "Long"}}).Ok());
  EXPECT_FALSE(lists::FormatList({{longest + "y", "Long"}}).Ok());
  EXPECT_FALSE(lists::FormatList({{"tab\there", "Tab"}}).Ok());

  // A source of more than 32 MB is read no further than just past the bound.
  std::size_t handed = 0;
  const auto file = lists::ReadList(
      [&handed](char* buffer, std::size_t size) -> long long {
        std::fill(buffer, buffer + size, 'x');
        handed += size;
        return static_cast<long long>(size);
      },
      codePage);
  EXPECT_EQ(file.list.refusal, lists::Refusal::TooLarge);
  EXPECT_TRUE(file.list.entries.empty());
  EXPECT_FALSE(file.list.error.has_value());
  EXPECT_LE(handed, lists::kMaxListBytes + 4096);
  const std::string why = lists::RefusalMessage(file.list, "D:\\huge.r");
  EXPECT_NE(why.find("\"D:\\huge.r\""), std::string::npos) << why;
  EXPECT_NE(why.find("32 MB"), std::string::npos) << why;
}
