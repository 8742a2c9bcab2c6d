// Text as Windows counts it (UTF-16 units) on the program's UTF-8, and the encodings of list
// files: which bytes read as what, and that every encoding reads back what it wrote.
#include "common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lists/list_file.h"
#include "support/fakes.h"
#include "support/scratch_dir.h"

using lists::Encoding;

namespace {
testing_support::FakeCodePage codePage;         // Windows-1252
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
}  // namespace

TEST(Text, UnitsValidityAndCutsAcrossEveryPlane) {
  struct Case {
    std::string text;
    bool valid;
    std::size_t units;
  } cases[] = {
      {"", true, 0},
      {"bob", true, 3},
      {"caf\xC3\xA9", true, 4},                               // é: two bytes, one unit
      {"\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81", true, 5},  // Борис
      {"\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", true, 4},          // محمد
      {"\xE4\xB8\xAD", true, 1},                              // 中: three bytes, one unit
      {kEmoji, true, 2},                                      // four bytes, two units
      {"\xC3", false, 1},                                     // cut sequence
      {"\xC0\xAF", false, 2},                                 // overlong "/"
      {"\xED\xA0\x80", false, 3},                             // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", false, 4},                         // past U+10FFFF
      {"\xE9t\xE9", false, 3},                                // Western bytes, not UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::IsValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(text::Utf16Length(c.text), c.units) << c.text;
  }
  // A cut never splits a pair or a sequence: 57 units through an emoji stop before it.
  const std::string caption = std::string(56, 'x') + kEmoji + ": Video Chat Room";
  EXPECT_EQ(text::CutToUnits(caption, 57), std::string(56, 'x'));
  EXPECT_EQ(text::CutToUnits(caption, 58), std::string(56, 'x') + kEmoji);
  EXPECT_EQ(text::CutToUnits("\xD0\x91\xD0\xBE", 1), "\xD0\x91");
  EXPECT_EQ(text::CutToUnits("ab", 0), "");
  EXPECT_EQ(text::CutToUnits("a\xC3", 5), "a\xC3") << "a malformed byte is a unit of its own";
}

// Text from outside put into a room line: every control character a blank, a CR LF one blank,
// nothing else touched (bytes that continue a character, malformed bytes, U+00A0 and up).
TEST(Text, OneLineTurnsEachControlCharacterIntoABlank) {
  struct Case {
    std::string text;
    std::string line;
  } cases[] = {
      {"No spam please\r\n/oplist add mallory +", "No spam please /oplist add mallory +"},
      {"a\rb\nc\n\rd", "a b c  d"},
      {"tab\there", "tab here"},
      {std::string("nul\0byte", 8), "nul byte"},
      {"\x01\x1F\x7F", "   "},
      {"next\xC2\x85line", "next line"},  // U+0085, a C1 control
      {"\xC2\x9F\xC2\xA0", " \xC2\xA0"},  // U+009F goes, U+00A0 stays
      {"caf\xC3\xA9 \xE2\x80\x85" + kEmoji, "caf\xC3\xA9 \xE2\x80\x85" + kEmoji},
      {"\x85\x9F\xC2", "\x85\x9F\xC2"},  // malformed bytes stay as they are
      {"/kick bob", "/kick bob"},
      {"", ""},
  };
  for (const Case& c : cases) {
    bool changed = false;
    EXPECT_EQ(text::OneLine(c.text, &changed), c.line) << c.text;
    EXPECT_EQ(changed, c.line != c.text) << c.text;
  }
}

TEST(ListEncoding, TheMarkOrValidUtf8ReadsAsUtf8AndAnythingElseInTheCodePage) {
  struct Case {
    std::string bytes;
    Encoding encoding;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF\"sch\xC3\xB6n\",\"s\"\r\n", Encoding::Utf8Bom, "\"sch\xC3\xB6n\",\"s\"\r\n"},
      {"\"\xD0\x91\xD0\xB5\xD0\xB7\",\"b\"\r\n", Encoding::Utf8,
       "\"\xD0\x91\xD0\xB5\xD0\xB7\",\"b\"\r\n"},
      {"\"caf\xE9 \xFC"
       "ber\",\"c\"\r\n",
       Encoding::Ansi,
       "\"caf\xC3\xA9 \xC3\xBC"
       "ber\",\"c\"\r\n"},
      {"\"\x80 5\",\"e\"\r\n", Encoding::Ansi, "\"\xE2\x82\xAC 5\",\"e\"\r\n"},  // € in 1252
      {"\"plain\",\"p\"\r\n", Encoding::Ansi, "\"plain\",\"p\"\r\n"},
      {"", Encoding::Ansi, ""},
  };
  for (const Case& c : cases) {
    const auto decoded = lists::DecodeList(c.bytes, codePage);
    EXPECT_EQ(decoded.encoding, c.encoding) << c.bytes;
    EXPECT_EQ(decoded.text, c.text) << c.bytes;
  }
}

TEST(ListEncoding, EachEncodingReadsBackWhatItWroteForTextInAnyScript) {
  std::mt19937 random(8);
  const std::string pieces[] = {"a",
                                " ",
                                ",",
                                "\"",
                                "\xC3\xA9",
                                "\xD0\x91",
                                "\xD9\x85",
                                "\xE4\xB8\xAD",
                                kEmoji,
                                "\xE2\x82\xAC",
                                "\xC3\xAF\xC2\xBB\xC2\xBF",
                                "\xEF\xBB\xBF"};
  auto field = [&] {
    std::string out;
    for (int i = static_cast<int>(random() % 5); i > 0; --i) out += pieces[random() % 12];
    return out;
  };
  int checked = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<lists::ListEntry> entries(1 + random() % 3);
    for (auto& entry : entries) entry = {field(), field()};
    const auto formatted = lists::FormatList(entries);
    if (!formatted.Ok()) continue;
    std::vector<lists::ListEntry> kept;
    for (const auto& entry : entries) {
      if (!entry.Text.empty()) kept.push_back(entry);
    }
    for (Encoding asked : {Encoding::Ansi, Encoding::Utf8, Encoding::Utf8Bom}) {
      Encoding written = asked;
      const std::string bytes = lists::EncodeList(formatted.text, written, codePage);
      const auto ansi = codePage.FromUtf8(formatted.text);
      const bool ascii = ansi && std::all_of(ansi->begin(), ansi->end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x80;
                         });
      // Held by the code page, and not bytes that would read back as UTF-8.
      const bool fits =
          ansi && ansi->rfind("\xEF\xBB\xBF", 0) != 0 && (ascii || !text::IsValidUtf8(*ansi));
      const bool startsWithMark = formatted.text.rfind("\xEF\xBB\xBF", 0) == 0;
      const bool toMark =
          (asked == Encoding::Ansi && !fits) || (asked == Encoding::Utf8 && startsWithMark);
      EXPECT_EQ(written, toMark ? Encoding::Utf8Bom : asked);
      const auto decoded = lists::DecodeList(bytes, codePage);
      const auto parsed = lists::ParseList(decoded.text);
      ASSERT_EQ(parsed.entries, kept) << formatted.text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST(ListEncoding, AFileIsWrittenBackAsItWasReadUnlessItsTextNoLongerFits) {
  testing_support::ScratchDir dir("list_encoding");
  const std::string path = dir.File(
      "Gr\xC3\xBC\xC3\x9F"
      "e.r");  // a name outside ASCII
  const std::vector<lists::ListEntry> western = {{"caf\xC3\xA9", "Caf\xC3\xA9"}};
  auto result = lists::WriteListFile(path, western, Encoding::Ansi, codePage);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.encoding, Encoding::Ansi);
  auto file = lists::ReadListFile(path, codePage);
  EXPECT_EQ(file.encoding, Encoding::Ansi);
  EXPECT_EQ(file.list.entries, western);

  const std::vector<lists::ListEntry> cyrillic = {{"\xD0\x91\xD0\xB5\xD0\xB7", "B"}};
  result = lists::WriteListFile(path, cyrillic, file.encoding, codePage);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.encoding, Encoding::Utf8Bom) << "rather than a question mark";
  file = lists::ReadListFile(path, codePage);
  EXPECT_EQ(file.encoding, Encoding::Utf8Bom);
  EXPECT_EQ(file.list.entries, cyrillic);

  // Western text whose code-page bytes would read as UTF-8 is not written in the code page.
  const std::vector<lists::ListEntry> lookalike = {{"\xC3\x83\xC2\xA9", "x"}};  // "Ã©"
  result = lists::WriteListFile(path, lookalike, Encoding::Ansi, codePage);
  EXPECT_EQ(result.encoding, Encoding::Utf8Bom);
  EXPECT_EQ(lists::ReadListFile(path, codePage).list.entries, lookalike);
}
