// The reason and ad list file format: one record per line, two fields (the text sent to the
// room and the short name shown in a menu), written as "text","short name" with CR LF.
// Reading also takes hand-written lines without quotes.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct ListEntry {
  std::string Text;
  std::string ShortName;
  friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// Entry counts are 16-bit signed, as the menus number their entries.
inline constexpr int kMaxEntries = 32767;

struct ListError {
  int number;
  std::string description;
};
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrPastEnd = 62;
inline constexpr int kErrAccess = 75;

struct ParsedList {
  std::vector<ListEntry> entries;  // the records read before any error
  std::optional<ListError> error;
};

ParsedList ParseList(std::string_view content);

// The file text for `entries` (records with an empty Text are left out; every line ends in
// CR LF), or why they cannot be written: a field that the format cannot hold so that it
// reads back as it is, or more records than a list may have. What is accepted reads back
// equal with ParseList.
struct FormattedList {
  std::string text;
  std::string refusal;  // empty when the list can be written
  bool Ok() const { return refusal.empty(); }
};
FormattedList FormatList(const std::vector<ListEntry>& entries);

struct ListFile {
  bool found = false;  // false: there is no such file
  ParsedList list;
};
ListFile ReadListFile(const std::string& path);
// Where a list's bytes come from: fills `buffer` with up to `size` bytes and gives the count,
// 0 at the end, or -1 when the device failed.
using ReadChunk = std::function<long long(char* buffer, std::size_t size)>;
// The records of a source; one that fails before its end gives the records read so far (less
// one it may have cut short) and the access error.
ParsedList ReadList(const ReadChunk& read);
ParsedList ReadList(std::istream& in);

// Writes the list beside the old file and then puts it in its place, so a failed or
// interrupted write leaves the old list as it was. The message says why nothing was written.
struct WriteResult {
  bool ok = false;
  std::string message;
};
WriteResult WriteListFile(const std::string& path, const std::vector<ListEntry>& entries);

}  // namespace lists
