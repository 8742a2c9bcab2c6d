// Hotkey texts both ways.
#include "hotkeys/key_text.h"

#include <limits>

#include "common/stored_number.h"

namespace hotkeys {

const char* const kKeyNames[kKeyChoices] = {"F2", "F3", "F4",  "F5",  "F6", "F7",
                                            "F8", "F9", "F10", "F11", "F12"};

std::string KeyTextOfPosition(int position) {
  if (position == 9) return "&H7A";
  if (position == 10) return "&H7B";
  return "&H" + std::to_string(static_cast<long long>(position) + 71);
}

int PositionOfKeyText(std::string_view text) {
  if (text.empty()) return -1;
  const char last = text.back();
  int n = -1;
  if (last >= '0' && last <= '9') n = last - '0';
  if (last == 'A') n = 10;
  if (last == 'B') n = 11;
  return n <= 0 ? -1 : n - 1;
}

std::optional<std::int32_t> KeyCodeOfText(std::string_view text) {
  const std::optional<std::int64_t> value = stored::ParseNumber(text);
  if (!value) return std::nullopt;
  // "&HFFFFFFFF" reads as -1, as a 32-bit hexadecimal constant does.
  const std::int64_t v = *value > std::numeric_limits<std::int32_t>::max() &&
                                 text.find_first_of("&") != std::string_view::npos
                             ? *value - (std::int64_t{1} << 32)
                             : *value;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace hotkeys
