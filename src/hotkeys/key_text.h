// A hotkey as the settings keep it: "&H" and the virtual-key code in hexadecimal ("&H74" is
// F5). The key editor's lists offer F2 to F12, list position p standing for F(p+2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hotkeys {

inline constexpr int kKeyChoices = 11;  // F2 .. F12
extern const char* const kKeyNames[kKeyChoices];

// The stored text for list position `position`: "&H71" to "&H7B"; "&H70" (F1) when no item
// is selected (-1). Positions past the list give what the classic formula gives for them.
std::string KeyTextOfPosition(int position);
// The list position a stored text selects, by its last character: a digit n or "A" (10) or
// "B" (11) selects n - 1; anything else (an empty text, any other last character) selects
// nothing (-1).
int PositionOfKeyText(std::string_view text);
// The virtual-key code a stored text holds ("&H74" or plain decimal "116"); nothing for a
// text that is not a number or does not fit in 32 bits.
std::optional<std::int32_t> KeyCodeOfText(std::string_view text);

}  // namespace hotkeys
