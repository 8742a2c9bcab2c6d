// CSV fields and rows of the journal's records.
#include "journal/csv.h"

namespace journal {

std::string CsvField(std::string_view field) {
  std::string cell;
  if (!field.empty() &&
      (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@')) {
    cell += '\'';
  }
  cell += field;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

std::string LocalTimeText(std::int64_t utc, std::int64_t localOffset) {
  std::string text = TimeText(utc + localOffset);
  text[10] = ' ';
  text.pop_back();  // the Z: this time is local
  return text;
}

std::string CsvRow(const Record& r, std::int64_t localOffset) {
  std::string row = CsvField(LocalTimeText(r.time, localOffset));
  for (std::string_view field :
       {std::string_view(r.room), std::string_view(ActionWord(r.action)), std::string_view(r.nick),
        std::string_view(r.reason), std::string_view(OutcomeWord(r.outcome)),
        std::string_view(r.follows), std::string_view(r.line)}) {
    row += ',';
    row += CsvField(field);
  }
  return row + "\r\n";
}

std::string CsvStart() { return std::string("\xEF\xBB\xBF") + kCsvHeader; }

}  // namespace journal
