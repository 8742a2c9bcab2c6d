// The UTF-8 rules against the standard's table of well-formed byte sequences (Unicode, Table
// 3-7), written out here row by row. The promises: a text is valid exactly when it is a run
// of the table's rows; the bytes a piece keeps back for the next are exactly a proper start
// of a row; and UTF-8 cut into pieces at random places is handed on whole: nothing lost or
// reordered, no character split, the same characters as the bytes read whole.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "common/text.h"
#include "fuzz_check.h"
#include "logs/log_stream.h"

namespace {

struct Range {
  std::uint8_t low, high;
};
struct Row {
  std::size_t length;
  Range bytes[4];
};
// Table 3-7, Well-Formed UTF-8 Byte Sequences.
constexpr Row kTable[] = {
    {1, {{0x00, 0x7F}}},
    {2, {{0xC2, 0xDF}, {0x80, 0xBF}}},
    {3, {{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}},
    {3, {{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

// The first `count` bytes of `bytes` fit the first `count` columns of `row`.
bool Fits(const Row& row, std::string_view bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < row.bytes[i].low || b > row.bytes[i].high) return false;
  }
  return true;
}

bool TableValid(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t length = 0;
    for (const Row& row : kTable) {
      if (row.length <= bytes.size() && Fits(row, bytes, row.length)) length = row.length;
    }
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::size_t TableIncompleteTail(std::string_view bytes) {
  for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const std::string_view tail = bytes.substr(bytes.size() - k);
    for (const Row& row : kTable) {
      if (row.length > k && Fits(row, tail, k)) return k;
    }
  }
  return 0;
}

std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (std::size_t at = 0; at < utf8.size();) out += text::NextCharacter(utf8, at);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool valid = TableValid(bytes);
  FUZZ_CHECK(text::IsValidUtf8(bytes) == valid);
  FUZZ_CHECK(text::IncompleteUtf8Tail(bytes) == TableIncompleteTail(bytes));

  std::mt19937 random(data[0]);
  logs::CharacterPieces pieces(65001);
  std::string given;
  std::u32string characters;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(1 + random() % 5, bytes.size() - at);
    const std::string piece = pieces.Take(bytes.substr(at, n));
    if (valid) FUZZ_CHECK(text::IsValidUtf8(piece));
    given += piece;
    characters += Characters(piece);
    at += n;
  }
  FUZZ_CHECK(given + pieces.Held() == bytes);
  FUZZ_CHECK(pieces.Held().size() == text::IncompleteUtf8Tail(bytes));
  FUZZ_CHECK(characters == Characters(given));
  if (valid) FUZZ_CHECK(pieces.Held().empty());
  return 0;
}
