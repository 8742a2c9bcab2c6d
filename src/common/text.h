// UTF-8 text counted the way Windows counts it: in UTF-16 units. A caption's "first 57
// characters" or an addressed nick's 42-character buffer are units, and a cut never splits a
// surrogate pair (nor a UTF-8 sequence).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// True when every byte of `bytes` is a 7-bit ASCII character.
bool IsAscii(std::string_view bytes);

// The UTF-16 units `utf8` takes: 1 for each character up to U+FFFF, 2 above. A malformed byte
// counts as one unit (it stands for U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

// The longest start of `utf8` that takes at most `units` UTF-16 units, ending on a whole
// character.
std::string CutToUnits(std::string_view utf8, std::size_t units);

// `text` without the blanks (spaces) before and after it.
std::string TrimBlanks(std::string_view text);

// The character at `at` (U+FFFD for a malformed byte), moving `at` past it.
char32_t NextCharacter(std::string_view utf8, std::size_t& at);
// Appends `code` in UTF-8 (a surrogate or a code past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t code);

// Whether `code` is a control character (U+0000 to U+001F, U+007F to U+009F): a line break, a
// tab, a backspace, what no line of text shows.
constexpr bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }
// `text` as one line: each control character a blank, a CR LF pair one blank (one line break).
// Every other byte, malformed or not, stays as it is. `changed` (when given) says whether
// anything was replaced.
std::string OneLine(std::string_view text, bool* changed = nullptr);

// How many bytes at the end of `bytes` (0 to 3) begin a well-formed character whose further
// bytes are not there yet: what text that comes in pieces must keep for the next one.
std::size_t IncompleteUtf8Tail(std::string_view bytes);

}  // namespace text
