// Reading and writing list files. Fields are read two at a time from a stream of characters:
// a quoted field runs to the closing quote (anything after it up to the comma or line end is
// skipped), an unquoted one to the next comma or line end.
#include "lists/list_file.h"

#include <fstream>
#include <sstream>

namespace lists {

namespace {

class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // Skips blank lines, which hold no field; true when nothing but them is left.
  bool AtEnd() {
    for (;;) {
      std::size_t p = pos_;
      while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
      if (p >= text_.size()) return true;
      if (text_[p] != '\r' && text_[p] != '\n') return false;
      pos_ = SkipLineEnd(p);
    }
  }

  bool Next(std::string& field) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size()) return false;
    field.clear();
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
    if (pos_ < text_.size()) pos_ = text_[pos_] == ',' ? pos_ + 1 : SkipLineEnd(pos_);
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
};

}  // namespace

ParsedList ParseList(std::string_view content) {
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
    result.entries.push_back(std::move(entry));
  }
  return result;
}

std::string FormatList(const std::vector<ListEntry>& entries) {
  std::string out;
  for (const ListEntry& entry : entries) {
    if (entry.Text.empty()) continue;
    out += '"' + entry.Text + "\",\"" + entry.ShortName + "\"\r\n";
  }
  return out;
}

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  std::ifstream in(path, std::ios::binary);
  if (!in) return file;  // missing, or not openable at all: the same to the menus
  file.found = true;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    file.list.error = ListError{kErrAccess, "Path/File access error"};
    return file;
  }
  file.list = ParseList(content.str());
  return file;
}

bool WriteListFile(const std::string& path, const std::vector<ListEntry>& entries) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << FormatList(entries);
  out.close();
  return !out.fail();
}

}  // namespace lists
