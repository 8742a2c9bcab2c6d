// The machine's ANSI code page, for the bytes that older files and byte protocols hold. The
// program keeps all its text as UTF-8; only where bytes in the code page are read or written
// does it convert, through this service. Upper-casing by the operator's language is here too:
// it needs the system's tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CodePage {
 public:
  virtual ~CodePage() = default;
  // Bytes in the ANSI code page as UTF-8 (every byte stands for some character).
  virtual std::string ToUtf8(std::string_view ansi) = 0;
  // UTF-8 text in the ANSI code page; nothing when a character has no place in it (it is
  // never replaced by a question mark).
  virtual std::optional<std::string> FromUtf8(std::string_view utf8) = 0;
  // The text in capital letters, as the operator's language writes them.
  virtual std::string UpperCase(std::string_view utf8) = 0;
  // The code page's number (1252 Western, 932 Japanese, 65001 UTF-8, ...): it tells how its
  // characters are made of bytes, for text that arrives in pieces.
  virtual unsigned Number() = 0;
};

}  // namespace platform
