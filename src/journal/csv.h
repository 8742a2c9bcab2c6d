// The journal's records as CSV for a spreadsheet: UTF-8 with its byte-order mark, fields
// quoted as RFC 4180 has them (a field with a comma, a quote or a line end is quoted, its
// quotes doubled; lines end in CRLF), and any field that begins with =, +, - or @ written
// with an apostrophe before it, so that a spreadsheet never takes a nick for a formula.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "journal/record.h"

namespace journal {

inline constexpr char kCsvHeader[] = "Time,Room,Action,Nick,Reason,Outcome,Follows,Line\r\n";

std::string CsvField(std::string_view field);
// One record's row; its time in local time as "2027-01-03 18:05:02" (`localOffset` seconds
// from UTC).
std::string CsvRow(const Record& record, std::int64_t localOffset);
// The mark and the header: what the file begins with.
std::string CsvStart();

// "2027-01-03 18:05:02": `utc` shifted by `localOffset`.
std::string LocalTimeText(std::int64_t utc, std::int64_t localOffset);

}  // namespace journal
