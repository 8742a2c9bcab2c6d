// The reason and ad list file format: one record per line, two fields (the text sent to the
// room and the short name shown in a menu), written as "text","short name" with CR LF.
// Reading also takes hand-written lines without quotes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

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

// Bounds on what a list may hold: a file from elsewhere larger than this, or with a field
// longer than this, is refused whole (every menu caption and room line is built from them).
inline constexpr std::size_t kMaxListBytes = 32u * 1024 * 1024;
inline constexpr std::size_t kMaxFieldCharacters = 4096;

enum class Refusal { None, TooLarge, FieldTooLong };

struct ParsedList {
  std::vector<ListEntry> entries;  // the records read before any error; none when refused
  std::optional<ListError> error;
  Refusal refusal = Refusal::None;
  int refusedEntry = -1;  // FieldTooLong: which entry (from 0)
  // The entries (from 0) that held a line break or another control character, each of which
  // is now a blank: a field is always one line, so its menu caption and its text agree.
  std::vector<int> changed;
};

// `cutShort`: the content ends where a read failed, so a last record without the comma or line
// end that closes it may be missing bytes, and is left out.
ParsedList ParseList(std::string_view content, bool cutShort = false);

// For the operator, naming the list file at `path`: why it was not read (empty when it was
// not refused), and which entries were changed to stay one line (empty when none).
std::string RefusalMessage(const ParsedList& list, const std::string& path);
std::string ChangedMessage(const ParsedList& list, const std::string& path);

// The file text for `entries` (records with an empty Text are left out; every line ends in
// CR LF), or why they cannot be written: a field that the format cannot hold so that it
// reads back as it is (a control character, a double quote beside a comma or a leading blank,
// more than kMaxFieldCharacters characters), or more records than a list may have. What is
// accepted reads back equal with ParseList.
struct FormattedList {
  std::string text;
  std::string refusal;  // empty when the list can be written
  bool Ok() const { return refusal.empty(); }
};
FormattedList FormatList(const std::vector<ListEntry>& entries);

// Text an editor can take into a list field (what the operator pastes, say): double quotes
// taken out (the file cannot hold them next to its own), line breaks turned into single blanks
// and every other control character into a blank, malformed bytes into U+FFFD.
struct FieldText {
  std::string text;
  bool quotesRemoved = false;
};
FieldText FilterFieldText(std::string_view text);

// How a list file's bytes stand for its text. Files of earlier installations are in the ANSI
// code page; current editors save UTF-8, with or without the byte-order mark.
enum class Encoding { Ansi, Utf8, Utf8Bom };
// A list the program creates anew is written in the ANSI code page, as earlier versions wrote
// every list, so that they and the operator's own tools read it; only a list holding a
// character the code page cannot hold becomes UTF-8 with the mark (EncodeList), which this
// reader knows by the mark.
inline constexpr Encoding kNewListEncoding = Encoding::Ansi;

// A file's text: UTF-8 with the mark (dropped), or valid UTF-8, as it stands; any other bytes
// from the ANSI code page. Bytes that are plain ASCII count as ANSI, as earlier installations
// wrote them.
struct DecodedList {
  std::string text;
  Encoding encoding = Encoding::Ansi;
};
DecodedList DecodeList(std::string_view bytes, platform::CodePage& codePage);
// The bytes for a list's text in `encoding`; an ANSI text with a character the code page
// cannot hold, or whose bytes would read back as UTF-8, becomes UTF-8 with the mark, and
// `encoding` says so.
std::string EncodeList(const std::string& text, Encoding& encoding, platform::CodePage& codePage);

struct ListFile {
  bool found = false;  // false: there is no such file
  ParsedList list;
  Encoding encoding = kNewListEncoding;  // as read; write it back this way
};
ListFile ReadListFile(const std::string& path, platform::CodePage& codePage);
// Where a list's bytes come from: fills `buffer` with up to `size` bytes and gives the count,
// 0 at the end, or -1 when the device failed.
using ReadChunk = std::function<long long(char* buffer, std::size_t size)>;
// The records of a source; one that fails before its end gives the records read so far (less
// one it may have cut short) and the access error. A source of more than kMaxListBytes is
// read no further and refused.
ListFile ReadList(const ReadChunk& read, platform::CodePage& codePage);
ListFile ReadList(std::istream& in, platform::CodePage& codePage);

// What tells one version of a file from the next: its size and its last write time.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t written = 0;  // in the file system's own ticks
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// Nothing when the file is not there or its stamp cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);

// A list file read once per change of it, not at every menu that shows it: the file as last
// read while its path and stamp stay the same; read again when either changed, when the stamp
// cannot be read, or when the last read found no file or failed (an access error).
class ListCache {
 public:
  // `fresh`: whether the file was read just now (what it holds is then news to the operator).
  const ListFile& Read(const std::string& path, platform::CodePage& codePage, bool& fresh);

 private:
  std::string path_;
  std::optional<FileStamp> stamp_;
  ListFile file_;
};

// Writes the list beside the old file and then puts it in its place, so a failed or
// interrupted write leaves the old list as it was. In ANSI when asked and the code page holds
// every character, else as UTF-8 with the mark: no character is ever lost to a question mark.
// The message says why nothing was written.
struct WriteResult {
  bool ok = false;
  std::string message;
  Encoding encoding = kNewListEncoding;  // what was written
};
WriteResult WriteListFile(const std::string& path, const std::vector<ListEntry>& entries,
                          Encoding encoding, platform::CodePage& codePage);

}  // namespace lists
