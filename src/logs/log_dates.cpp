// Dates on the proleptic Gregorian calendar, counted as days from 1970-01-01 (the
// civil-from-days arithmetic of Howard Hinnant's date algorithms), so month ends, year ends
// and leap years come out right without tables beyond the months' lengths.
#include "logs/log_dates.h"

#include <cstdio>

namespace logs {

namespace {

bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(long long year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

long long DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Reads 1 to `most` digits at `at`; the count read goes to `digits`.
std::optional<int> Number(std::string_view text, std::size_t& at, int most, int& digits) {
  int value = 0;
  digits = 0;
  while (at < text.size() && digits < most && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Date> ReadDate(std::string_view text) {
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  skipBlanks();
  int digits = 0;
  const auto month = Number(text, at, 2, digits);
  if (!month || at >= text.size()) return std::nullopt;
  const char separator = text[at];
  if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
  ++at;
  const auto day = Number(text, at, 2, digits);
  if (!day || at >= text.size() || text[at] != separator) return std::nullopt;
  ++at;
  auto year = Number(text, at, 4, digits);
  if (!year || (digits != 2 && digits != 4)) return std::nullopt;
  skipBlanks();
  if (at != text.size()) return std::nullopt;
  if (digits == 2) *year += *year < 30 ? 2000 : 1900;
  if (*year < 100 || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
  return Date{*year, *month, *day};
}

std::string FormatDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100,
                ((date.year % 100) + 100) % 100);
  return text;
}

Date AddDays(const Date& date, long long days) {
  return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
}

long long DaysBetween(const Date& from, const Date& to) {
  return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

}  // namespace logs
