// List files come from anywhere (hand-edited, from other installations, damaged), so their
// reader must take any bytes and give only fields of one line each, and the writer's promise
// must hold for any entries: what it accepts reads back as it was. The input is read three ways: as
// a list file's text, as the same text through a stream, and as entries (the first byte is a
// separator, the fields between separators go pairwise into text and short name).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "fuzz_check.h"
#include "lists/list_file.h"
#include "support/fakes.h"

namespace {

using lists::ListEntry;
using lists::ParsedList;

bool SameError(const ParsedList& a, const ParsedList& b) {
  if (a.error.has_value() != b.error.has_value()) return false;
  return !a.error ||
         (a.error->number == b.error->number && a.error->description == b.error->description);
}

std::vector<ListEntry> SplitIntoEntries(std::string_view bytes) {
  std::vector<ListEntry> entries;
  if (bytes.empty()) return entries;
  const char separator = bytes.front();
  bytes.remove_prefix(1);
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t at = bytes.find(separator);
    fields.emplace_back(bytes.substr(0, at));
    if (at == std::string_view::npos) break;
    bytes.remove_prefix(at + 1);
  }
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    entries.push_back({fields[i], i + 1 < fields.size() ? fields[i + 1] : std::string()});
  }
  return entries;
}

bool HoldsControl(const std::string& field) {
  std::size_t at = 0;
  while (at < field.size()) {
    if (text::IsControl(text::NextCharacter(field, at))) return true;
  }
  return false;
}

// Only a control character, a double quote (which the quoted form cannot hold) or a length past
// the bound can keep a field out of a list file.
bool MayBeRefused(const std::string& field) {
  return field.find('"') != std::string::npos || HoldsControl(field) ||
         field.size() > lists::kMaxFieldCharacters;
}

// What a reader gives is one line whatever the file held: no field holds a control character,
// and the entries changed to be so are named by number, each once, in order.
void CheckOneLine(const ParsedList& list) {
  int last = -1;
  for (const int index : list.changed) {
    FUZZ_CHECK(index > last && index < static_cast<int>(list.entries.size()));
    last = index;
  }
  for (const ListEntry& entry : list.entries) {
    FUZZ_CHECK(!HoldsControl(entry.Text));
    FUZZ_CHECK(!HoldsControl(entry.ShortName));
  }
  if (list.refusal != lists::Refusal::None) FUZZ_CHECK(list.entries.empty());
}

// FormatList's promise, for any entries.
void CheckRoundTrip(const std::vector<ListEntry>& entries) {
  std::vector<ListEntry> kept;
  bool refusable = false;
  for (const ListEntry& entry : entries) {
    if (entry.Text.empty()) continue;
    kept.push_back(entry);
    refusable = refusable || MayBeRefused(entry.Text) || MayBeRefused(entry.ShortName);
  }
  refusable = refusable || static_cast<int>(kept.size()) > lists::kMaxEntries;

  const lists::FormattedList formatted = lists::FormatList(entries);
  if (!formatted.Ok()) {
    FUZZ_CHECK(refusable);
    return;
  }
  // One CR LF per record, and no other line break (no field may hold one).
  std::size_t lineFeeds = 0;
  for (char c : formatted.text) lineFeeds += c == '\n';
  FUZZ_CHECK(lineFeeds == kept.size());
  FUZZ_CHECK(kept.empty() || formatted.text.ends_with("\r\n"));

  const ParsedList back = lists::ParseList(formatted.text);
  FUZZ_CHECK(!back.error);
  FUZZ_CHECK(back.entries == kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const ParsedList parsed = lists::ParseList(bytes);
  CheckOneLine(parsed);
  FUZZ_CHECK(static_cast<int>(parsed.entries.size()) <= lists::kMaxEntries);
  if (parsed.error) {
    FUZZ_CHECK(parsed.error->number == lists::kErrPastEnd ||
               parsed.error->number == lists::kErrOverflow);
  }

  // The encoding: the mark or valid UTF-8 keep the bytes, anything else is read in the code
  // page (Windows-1252 here), and the text is UTF-8 either way.
  testing_support::FakeCodePage codePage;
  const lists::DecodedList decoded = lists::DecodeList(bytes, codePage);
  if (decoded.encoding == lists::Encoding::Ansi) FUZZ_CHECK(text::IsValidUtf8(decoded.text));
  if (decoded.encoding == lists::Encoding::Utf8) FUZZ_CHECK(decoded.text == bytes);

  // A stream that ends without failing reads exactly as its decoded text does.
  std::istringstream stream{std::string(bytes)};
  const lists::ListFile streamed = lists::ReadList(stream, codePage);
  const ParsedList expected = lists::ParseList(decoded.text);
  CheckOneLine(streamed.list);
  FUZZ_CHECK(streamed.list.changed == expected.changed);
  FUZZ_CHECK(streamed.encoding == decoded.encoding);
  FUZZ_CHECK(streamed.list.entries == expected.entries);
  FUZZ_CHECK(SameError(streamed.list, expected));

  // Whatever was decoded is written back in its encoding and reads back the same.
  const lists::FormattedList again = lists::FormatList(expected.entries);
  if (again.Ok()) {
    lists::Encoding encoding = decoded.encoding;
    const std::string written = lists::EncodeList(again.text, encoding, codePage);
    FUZZ_CHECK(lists::ParseList(lists::DecodeList(written, codePage).text).entries ==
               lists::ParseList(again.text).entries);
  }

  // What was read is written back the same way, and so is any list made of the input.
  CheckRoundTrip(parsed.entries);
  CheckRoundTrip(SplitIntoEntries(bytes));
  return 0;
}
