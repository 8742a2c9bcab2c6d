// The reason list shipped beside the program reads cleanly and gives short menu names.
#include <gtest/gtest.h>

#include <filesystem>

#include "lists/list_file.h"
#include "support/fakes.h"

namespace {
testing_support::FakeCodePage codePage;
}  // namespace

TEST(DefaultReasons, TheShippedListReadsWithoutErrorsAndEveryEntryHasBothFields) {
  const auto file = lists::ReadListFile(TAVIK_ASSETS_DIR "/Default Reasons.r", codePage);
  ASSERT_TRUE(file.found);
  EXPECT_FALSE(file.list.error.has_value());
  EXPECT_GE(file.list.entries.size(), 12u);
  for (const auto& entry : file.list.entries) {
    EXPECT_FALSE(entry.Text.empty());
    EXPECT_FALSE(entry.ShortName.empty());
    EXPECT_LE(entry.ShortName.size(), 20u) << entry.ShortName;
    EXPECT_EQ(entry.Text.find('"'), std::string::npos);
  }
  EXPECT_EQ(lists::FormatList(file.list.entries).text.size(),
            std::filesystem::file_size(TAVIK_ASSETS_DIR "/Default Reasons.r"))
      << "written as the program writes lists";
}
