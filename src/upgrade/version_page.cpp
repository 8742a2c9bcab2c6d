// The version page's few characters, read the same way on every machine: std::from_chars knows
// no locale, so "5.05" is five and five hundredths under a German or French locale too.
#include "upgrade/version_page.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "common/text.h"

namespace upgrade {

namespace {

constexpr int kNumberChars = 4;

// Digits with at most one point and at least one digit; nothing else (no sign, no exponent, no
// thousands separator, no comma as a decimal point).
bool IsPlainDecimal(std::string_view text) {
  int digits = 0, points = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

}  // namespace

std::optional<Announcement> ReadVersionPage(std::string_view page) {
  if (page.empty() || page.front() != '*') return std::nullopt;
  // Characters, not bytes: the page came through the code page, so a letter may take several.
  std::size_t at = 1;
  std::string number;
  for (int i = 0; i < kNumberChars; ++i) {
    if (at >= page.size()) return std::nullopt;  // the page ends before its four characters
    const std::size_t from = at;
    text::NextCharacter(page, at);
    number.append(page.substr(from, at - from));
  }
  number = text::TrimBlanks(number);
  if (!IsPlainDecimal(number)) return std::nullopt;

  float value = 0;
  const char* end = number.data() + number.size();
  const auto read = std::from_chars(number.data(), end, value, std::chars_format::fixed);
  if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) return std::nullopt;

  // Shown as written: "5.10" is the version after 5.9, which a number's shortest form would
  // show as "5.1".
  return Announcement{value, number};
}

bool AnnouncesNewer(const std::optional<Announcement>& announcement) {
  return announcement && announcement->version > kOwnVersion;
}

}  // namespace upgrade
