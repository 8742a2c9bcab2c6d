// UTF-8 walked one character at a time, with the rules of the standard (RFC 3629): no
// overlong forms, no surrogates, nothing past U+10FFFF. A malformed byte is a character of its
// own (U+FFFD, one unit), so counting and cutting never go wrong on bytes from outside.
#include "common/text.h"

#include <cstdint>

namespace text {

namespace {

// The length of the well-formed character at `at`, or 0 when the byte there does not begin
// one. `units` gets its UTF-16 units.
std::size_t CharacterAt(std::string_view bytes, std::size_t at, std::size_t& units) {
  const auto b0 = static_cast<std::uint8_t>(bytes[at]);
  units = 1;
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t low = 0;
  std::uint32_t code = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, low = 0x80, code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, low = 0x800, code = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, low = 0x10000, code = b0 & 0x07;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[at + i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  units = code >= 0x10000 ? 2 : 1;
  return length;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = CharacterAt(bytes, at, units);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t total = 0;
  std::size_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = CharacterAt(utf8, at, units);
    at += length == 0 ? 1 : length;
    total += units;
  }
  return total;
}

std::string CutToUnits(std::string_view utf8, std::size_t units) {
  std::size_t taken = 0;
  std::size_t at = 0;
  std::size_t these = 0;
  while (at < utf8.size()) {
    const std::size_t length = CharacterAt(utf8, at, these);
    if (taken + these > units) break;
    taken += these;
    at += length == 0 ? 1 : length;
  }
  return std::string(utf8.substr(0, at));
}

std::string OneLine(std::string_view text, bool* changed) {
  std::string out;
  out.reserve(text.size());
  bool replaced = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F; 0xC2 only ever begins a character.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    // Bytes 0x80 to 0x9F alone continue a character: only the C0 set and DEL are bytes.
    const bool c0 = byte < 0x20 || byte == 0x7F;
    if (!c0 && !c1) {
      out += text[at];
      continue;
    }
    replaced = true;
    if (c1 || (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) ++at;
    out += ' ';
  }
  if (changed) *changed = replaced;
  return out;
}

std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

char32_t NextCharacter(std::string_view utf8, std::size_t& at) {
  std::size_t units = 0;
  const std::size_t length = CharacterAt(utf8, at, units);
  if (length == 0) {
    ++at;
    return 0xFFFD;
  }
  const auto b0 = static_cast<std::uint8_t>(utf8[at]);
  char32_t code = length == 1 ? b0 : b0 & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<std::uint8_t>(utf8[at + i]) & 0x3F);
  }
  at += length;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

namespace {

// The length of the character a byte begins and the range its second byte must lie in (the
// standard's table of well-formed sequences); length 0 when the byte begins none.
struct Lead {
  std::size_t length;
  std::uint8_t low, high;
};

Lead LeadOf(std::uint8_t b0) {
  if (b0 < 0x80) return {1, 0, 0};
  if (b0 >= 0xC2 && b0 <= 0xDF) return {2, 0x80, 0xBF};
  if (b0 == 0xE0) return {3, 0xA0, 0xBF};
  if (b0 == 0xED) return {3, 0x80, 0x9F};
  if (b0 >= 0xE1 && b0 <= 0xEF) return {3, 0x80, 0xBF};
  if (b0 == 0xF0) return {4, 0x90, 0xBF};
  if (b0 >= 0xF1 && b0 <= 0xF3) return {4, 0x80, 0xBF};
  if (b0 == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::size_t IncompleteUtf8Tail(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const std::size_t at = bytes.size() - back;
    const auto b0 = static_cast<std::uint8_t>(bytes[at]);
    if ((b0 & 0xC0) == 0x80) continue;  // a continuation: its first byte is further back
    const Lead lead = LeadOf(b0);
    if (lead.length <= back) return 0;  // whole, or no character's start at all
    for (std::size_t i = 1; i < back; ++i) {
      const auto b = static_cast<std::uint8_t>(bytes[at + i]);
      const std::uint8_t low = i == 1 ? lead.low : 0x80;
      const std::uint8_t high = i == 1 ? lead.high : 0xBF;
      if (b < low || b > high) return 0;  // already malformed: nothing to wait for
    }
    return back;
  }
  return 0;
}

}  // namespace text
