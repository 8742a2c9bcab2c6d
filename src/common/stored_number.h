// Numbers as the settings store holds them: decimal text, or hexadecimal after "&H" (the
// hotkey codes are kept that way). The program itself writes decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace stored {

// "12", "-40", "+7" (blanks around are allowed), "&H74", "&hff": the number. Nothing for any
// other text, or for a number outside [-2147483648, 4294967295] (decimal) or of more than
// eight hexadecimal digits.
std::optional<std::int64_t> ParseNumber(std::string_view text);

// A stored number that must lie in [low, high]; nothing otherwise.
std::optional<int> ParseNumberIn(std::string_view text, int low, int high);

}  // namespace stored
