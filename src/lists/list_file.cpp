// Reading and writing list files. Fields are read two at a time from a stream of characters:
// a quoted field runs to the closing quote (anything after it up to the comma or line end is
// skipped), an unquoted one to the next comma or line end.
#include "lists/list_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/text.h"

namespace lists {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // Skips blank lines, which hold no field; true when nothing but them is left.
  bool AtEnd() {
    for (;;) {
      std::size_t p = pos_;
      while (p < text_.size() && IsBlank(text_[p])) ++p;
      if (p >= text_.size()) return true;
      if (text_[p] != '\r' && text_[p] != '\n') return false;
      pos_ = SkipLineEnd(p);
    }
  }

  // Whether the last field read was ended by a comma or a line end, rather than by the end of
  // the text.
  bool Delimited() const { return delimited_; }

  bool Next(std::string& field) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    field.clear();
    delimited_ = false;
    if (text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? text_.size() : close;
      field.assign(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end == text_.size() ? end : end + 1;
      while (pos_ < text_.size() && !IsDelimiter(text_[pos_])) ++pos_;
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && !IsDelimiter(text_[pos_])) ++pos_;
      field.assign(text_.substr(start, pos_ - start));
    }
    if (pos_ < text_.size()) {
      delimited_ = true;
      pos_ = text_[pos_] == ',' ? pos_ + 1 : SkipLineEnd(pos_);
    }
    return true;
  }

 private:
  static bool IsDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }
  std::size_t SkipLineEnd(std::size_t p) const {
    if (text_[p] == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n') return p + 2;
    return p + 1;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
  bool delimited_ = false;
};

// How a field goes into the file so that the reader gives it back unchanged. Quoted is the
// program's own form; a field holding a double quote (a hand-written line may) can only stand
// unquoted, which the reader takes as it is when it holds no comma and does not begin with a
// blank or a quote. No control character (a line break above all) and no field longer than
// the bound can stand in a list file at all.
enum class FieldForm { Quoted, Plain, Impossible };

std::size_t Characters(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

FieldForm FormOf(const std::string& field) {
  bool controls = false;
  text::OneLine(field, &controls);
  if (controls || Characters(field) > kMaxFieldCharacters) return FieldForm::Impossible;
  if (field.find('"') == std::string::npos) return FieldForm::Quoted;
  if (field.find(',') != std::string::npos || IsBlank(field.front()) || field.front() == '"') {
    return FieldForm::Impossible;
  }
  return FieldForm::Plain;
}

void AppendField(std::string& out, const std::string& field, FieldForm form) {
  if (form == FieldForm::Plain) {
    out += field;
  } else {
    out += '"';
    out += field;
    out += '"';
  }
}

std::string CannotSave(const ListEntry& entry, const std::string& field) {
  const std::string which = &field == &entry.Text ? "text" : "short name";
  const std::string shown = entry.ShortName.empty() ? entry.Text : entry.ShortName;
  return "The " + which + " of the entry \"" + shown.substr(0, 40) +
         "\" cannot be saved in a list file: a field may not hold a line break or another "
         "control character, nor more than " +
         std::to_string(kMaxFieldCharacters) +
         " characters, nor a double quote together with a comma, a leading blank or a leading "
         "quote.";
}

}  // namespace

ParsedList ParseList(std::string_view content, bool cutShort) {
  ParsedList result;
  FieldReader reader(content);
  while (!reader.AtEnd()) {
    if (static_cast<int>(result.entries.size()) >= kMaxEntries) {
      result.error = ListError{kErrOverflow, "Overflow"};
      break;
    }
    ListEntry entry;
    if (!reader.Next(entry.Text) || !reader.Next(entry.ShortName)) {
      result.error = ListError{kErrPastEnd, "Input past end of file"};
      break;
    }
    // Cut short, the last short name may have lost its end (a quoted one even a line break
    // and what followed it): only the comma or line end after it shows it whole.
    if (cutShort && !reader.Delimited()) break;
    const int index = static_cast<int>(result.entries.size());
    if (Characters(entry.Text) > kMaxFieldCharacters ||
        Characters(entry.ShortName) > kMaxFieldCharacters) {
      result = {};
      result.refusal = Refusal::FieldTooLong;
      result.refusedEntry = index;
      return result;
    }
    bool textChanged = false;
    bool nameChanged = false;
    entry.Text = text::OneLine(entry.Text, &textChanged);
    entry.ShortName = text::OneLine(entry.ShortName, &nameChanged);
    if (textChanged || nameChanged) result.changed.push_back(index);
    result.entries.push_back(std::move(entry));
  }
  return result;
}

std::string RefusalMessage(const ParsedList& list, const std::string& path) {
  switch (list.refusal) {
    case Refusal::None:
      break;
    case Refusal::TooLarge:
      return "\"" + path + "\" is not read: a list file may hold at most " +
             std::to_string(kMaxListBytes / (1024 * 1024)) + " MB.";
    case Refusal::FieldTooLong:
      return "\"" + path + "\" is not read: its entry " + std::to_string(list.refusedEntry + 1) +
             " holds a field of more than " + std::to_string(kMaxFieldCharacters) + " characters.";
  }
  return "";
}

std::string ChangedMessage(const ParsedList& list, const std::string& path) {
  if (list.changed.empty()) return "";
  // The first few by number and menu caption; a list of thousands would not fit a message.
  constexpr std::size_t kNamed = 10;
  std::string which;
  for (std::size_t i = 0; i < list.changed.size() && i < kNamed; ++i) {
    const auto index = static_cast<std::size_t>(list.changed[i]);
    if (i > 0) which += ", ";
    which += std::to_string(index + 1);
    if (index < list.entries.size()) {
      which += " (\"" + text::CutToUnits(list.entries[index].ShortName, 40) + "\")";
    }
  }
  if (list.changed.size() > kNamed) {
    which += " and " + std::to_string(list.changed.size() - kNamed) + " more";
  }
  const bool one = list.changed.size() == 1;
  return std::string(one ? "Entry " : "Entries ") + which + " of \"" + path + "\" held " +
         "a line break or another control character, which would have made more than one line "
         "in the room. Each is now a blank: the entr" +
         (one ? "y is" : "ies are") + " used as shown.";
}

FormattedList FormatList(const std::vector<ListEntry>& entries) {
  FormattedList result;
  int records = 0;
  for (const ListEntry& entry : entries) {
    if (entry.Text.empty()) continue;
    if (++records > kMaxEntries) {
      return {"", "A list holds at most " + std::to_string(kMaxEntries) + " entries."};
    }
    const FieldForm textForm = FormOf(entry.Text);
    // An empty short name is written "" (quoted): FormOf needs a first character.
    const FieldForm nameForm =
        entry.ShortName.empty() ? FieldForm::Quoted : FormOf(entry.ShortName);
    if (textForm == FieldForm::Impossible) return {"", CannotSave(entry, entry.Text)};
    if (nameForm == FieldForm::Impossible) return {"", CannotSave(entry, entry.ShortName)};
    AppendField(result.text, entry.Text, textForm);
    result.text += ',';
    AppendField(result.text, entry.ShortName, nameForm);
    result.text += "\r\n";
  }
  return result;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

using files::Open;
using files::PathOf;

}  // namespace

DecodedList DecodeList(std::string_view bytes, platform::CodePage& codePage) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    return {std::string(bytes.substr(kByteOrderMark.size())), Encoding::Utf8Bom};
  }
  if (text::IsAscii(bytes)) return {std::string(bytes), Encoding::Ansi};
  if (text::IsValidUtf8(bytes)) return {std::string(bytes), Encoding::Utf8};
  return {codePage.ToUtf8(bytes), Encoding::Ansi};
}

std::string EncodeList(const std::string& text, Encoding& encoding, platform::CodePage& codePage) {
  if (encoding == Encoding::Ansi) {
    // Not when a character has no place in the code page, nor when the bytes would read back
    // as UTF-8 ("Ã©" in the Western code page is the UTF-8 of "é", "ï»¿" its byte-order mark).
    auto ansi = codePage.FromUtf8(text);
    const bool readsBack = ansi && ansi->substr(0, kByteOrderMark.size()) != kByteOrderMark &&
                           (text::IsAscii(*ansi) || !text::IsValidUtf8(*ansi));
    if (readsBack) return std::move(*ansi);
    encoding = Encoding::Utf8Bom;
  }
  // A text that itself begins with U+FEFF gets the mark too, or the reader would drop its own.
  if (encoding == Encoding::Utf8 && text.substr(0, kByteOrderMark.size()) != kByteOrderMark) {
    return text;
  }
  encoding = Encoding::Utf8Bom;
  return std::string(kByteOrderMark) + text;
}

ListFile ReadList(const ReadChunk& read, platform::CodePage& codePage) {
  std::string bytes;
  char chunk[4096];
  bool failed = false;
  for (;;) {
    const long long got = read(chunk, sizeof chunk);
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxListBytes) {
      ListFile refused;
      refused.found = true;
      refused.list.refusal = Refusal::TooLarge;
      return refused;
    }
  }
  ListFile file;
  file.found = true;
  std::string_view whole = bytes;
  // A UTF-8 character the failure cut in two would make the whole part read look like ANSI:
  // the encoding is decided without it (it belongs to the cut record, which is dropped).
  if (failed) whole.remove_suffix(text::IncompleteUtf8Tail(whole));
  const DecodedList decoded = DecodeList(whole, codePage);
  file.encoding = decoded.encoding;
  // What arrived before a failure counts, less a record the failure cut short.
  file.list = ParseList(decoded.text, failed);
  if (failed && file.list.refusal == Refusal::None) {
    file.list.error = ListError{kErrAccess, "Path/File access error"};
  }
  return file;
}

ListFile ReadList(std::istream& in, platform::CodePage& codePage) {
  return ReadList(
      [&in](char* buffer, std::size_t size) -> long long {
        std::size_t count = 0;
        // One character at a time: a stream that fails mid-read would lose a partly read chunk.
        while (count < size) {
          const auto c = in.get();
          if (c == std::istream::traits_type::eof()) {
            // What came before a failure is handed on first; the next call reports the failure.
            return in.bad() && count == 0 ? -1 : static_cast<long long>(count);
          }
          buffer[count++] = static_cast<char>(c);
        }
        return static_cast<long long>(count);
      },
      codePage);
}

ListFile ReadListFile(const std::string& path, platform::CodePage& codePage) {
  const std::filesystem::path where = PathOf(path);
  std::error_code ec;
  const auto status = std::filesystem::status(where, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  // C streams tell a read error from the end of the file (ferror); a file stream does not.
  std::FILE* in =
      status.type() == std::filesystem::file_type::directory ? nullptr : Open(where, false);
  if (!in) {
    // It is there but cannot be read (no rights, a folder, locked by another program).
    ListFile file;
    file.found = true;
    file.list.error = ListError{kErrAccess, "Path/File access error"};
    return file;
  }
  ListFile file = ReadList(
      [in](char* buffer, std::size_t size) -> long long {
        const std::size_t got = std::fread(buffer, 1, size, in);
        if (got == 0 && std::ferror(in)) return -1;
        return static_cast<long long>(got);
      },
      codePage);
  std::fclose(in);
  return file;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  const std::filesystem::path where = PathOf(path);
  std::error_code ec;
  const auto size = std::filesystem::file_size(where, ec);
  if (ec) return std::nullopt;
  const auto written = std::filesystem::last_write_time(where, ec);
  if (ec) return std::nullopt;
  return FileStamp{size, static_cast<std::int64_t>(written.time_since_epoch().count())};
}

const ListFile& ListCache::Read(const std::string& path, platform::CodePage& codePage,
                                bool& fresh) {
  // Taken before the read: a change made while it reads shows as a change next time.
  const std::optional<FileStamp> stamp = StampOf(path);
  fresh = !stamp || !stamp_ || path != path_ || *stamp != *stamp_;
  if (!fresh) return file_;
  file_ = ReadListFile(path, codePage);
  path_ = path;
  // A missing file, or one whose read failed, is looked at again next time.
  const bool readFailed = file_.list.error && file_.list.error->number == kErrAccess;
  stamp_ = file_.found && !readFailed ? stamp : std::nullopt;
  return file_;
}

FieldText FilterFieldText(std::string_view text) {
  FieldText out;
  out.text.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = text::NextCharacter(text, at);
    if (c == U'"') {
      out.quotesRemoved = true;
    } else if (text::IsControl(c)) {
      if (c == U'\r' && at < text.size() && text[at] == '\n') ++at;
      out.text += ' ';
    } else {
      text::AppendUtf8(out.text, c);
    }
  }
  return out;
}

WriteResult WriteListFile(const std::string& path, const std::vector<ListEntry>& entries,
                          Encoding encoding, platform::CodePage& codePage) {
  const FormattedList formatted = FormatList(entries);
  if (!formatted.Ok()) return {false, formatted.refusal, encoding};
  const std::string bytes = EncodeList(formatted.text, encoding, codePage);

  const std::string failure = files::WriteAtomically(path, bytes);
  if (!failure.empty()) return {false, "The list cannot be saved: " + failure, encoding};
  return {true, "", encoding};
}

}  // namespace lists
