// The list file format both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lists/list_file.h"

using lists::ListEntry;
using lists::ParseList;

TEST(ListFile, WrittenRecordsReadBackWholeCommasAndBlanksIncluded) {
  const std::vector<ListEntry> entries = {
      {"Spamming, flooding, or both", "Spam, flood"},
      {"  leading and trailing  ", " short "},
      {"", "deleted"},  // an emptied Text is a deleted entry
      {"last", ""},
  };
  const std::string text = lists::FormatList(entries);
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
      {"\"a\",\"b\"", {{"a", "b"}}},                     // no final line end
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

TEST(ListFile, FilesOnDisk) {
  const auto dir = std::filesystem::temp_directory_path() / "tavik_list_file_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Some Reasons.r").string();
  std::filesystem::remove(path);
  EXPECT_FALSE(lists::ReadListFile(path).found);
  ASSERT_TRUE(lists::WriteListFile(path, {{"Flooding the room", "Flood"}}));
  const auto file = lists::ReadListFile(path);
  EXPECT_TRUE(file.found);
  EXPECT_EQ(file.list.entries, (std::vector<ListEntry>{{"Flooding the room", "Flood"}}));
  std::filesystem::remove_all(dir);
}
