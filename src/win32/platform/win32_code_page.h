// The Windows side of platform::CodePage: the machine's ANSI code page (CP_ACP) through
// MultiByteToWideChar / WideCharToMultiByte, with UTF-16 between it and the program's UTF-8.
#pragma once

#include "platform/code_page.h"

namespace win32 {

class Win32CodePage : public platform::CodePage {
 public:
  std::string ToUtf8(std::string_view ansi) override;
  // No best-fit mapping either: "é" may not quietly become "e" on a code page without it.
  std::optional<std::string> FromUtf8(std::string_view utf8) override;
  // The user's locale's linguistic casing (LCMapStringEx), so "é" becomes "É" and a Turkish
  // operator's "i" becomes "İ".
  std::string UpperCase(std::string_view utf8) override;
  // GetACP.
  unsigned Number() override;
};

}  // namespace win32
