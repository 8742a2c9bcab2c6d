// The maker's version page: a star, then the newest version in four characters ("*5.05 ...").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/version.h"

namespace upgrade {

// A version text of digits and one point as a number: its digits as a whole number over the
// power of ten of its decimals, one correctly rounded division, the float a literal would be.
constexpr float VersionNumber(std::string_view text) {
  long long digits = 0, scale = 1;
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + (c - '0');
    if (point) scale *= 10;
  }
  return static_cast<float>(digits) / static_cast<float>(scale);
}

// The version this program is, as the page's numbers are compared: in single precision.
inline constexpr float kOwnVersion = VersionNumber(TAVIK_VERSION);

struct Announcement {
  float version = 0;
  std::string text;  // the number as the page wrote it, without the blanks around it: "5.10"
};

// What the page announces; nothing when it does not start with "*" followed by four characters
// that make a decimal number written with a point (blanks around it allowed), whatever the
// locale says the decimal separator is. `page` is the page as UTF-8 text.
std::optional<Announcement> ReadVersionPage(std::string_view page);

// True when the page announces a version newer than this one (the same one is not newer).
bool AnnouncesNewer(const std::optional<Announcement>& announcement);

}  // namespace upgrade
