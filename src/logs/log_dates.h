// Dates as the log server and its window write them: MM/DD/YY. Reading is lenient the way the
// classic date reader is for month/day/year: one or two digits for month and day, two or four
// for the year, "/", "-" or "." between them, blanks around; a two-digit year is 1930 to 2029.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logs {

struct Date {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to the month's last day
  friend bool operator==(const Date&, const Date&) = default;
};

std::optional<Date> ReadDate(std::string_view text);
// "mm/dd/yy": two digits each.
std::string FormatDate(const Date& date);
Date AddDays(const Date& date, long long days);
// From `from` to `to` in days (negative when `to` is earlier).
long long DaysBetween(const Date& from, const Date& to);

}  // namespace logs
