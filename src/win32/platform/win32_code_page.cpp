// CP_ACP conversions behind Win32CodePage. A character the code page has no place for is
// reported by the system through usedDefaultChar, and then nothing is returned: the caller
// refuses the text rather than send its default character ("?") in its stead.
#include "platform/win32_code_page.h"

#include <windows.h>

#include <climits>

#include "win32/text.h"

namespace win32 {

std::string Win32CodePage::ToUtf8(std::string_view ansi) {
  if (ansi.empty() || ansi.size() > INT_MAX) return {};
  const int bytes = static_cast<int>(ansi.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  const int written = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), units);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return Utf8(wide);
}

std::optional<std::string> Win32CodePage::FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return std::string();
  const std::wstring wide = Wide(utf8);
  // With "Use Unicode UTF-8 for worldwide language support" the ANSI code page is UTF-8, which
  // holds everything; the call would also refuse the flag and the out parameter.
  if (GetACP() == CP_UTF8) return Utf8(wide);
  if (wide.size() > INT_MAX) return std::nullopt;
  const int units = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr,
                                        0, nullptr, &usedDefault);
  if (bytes <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units,
                                          ansi.data(), bytes, nullptr, &usedDefault);
  if (written != bytes || usedDefault) return std::nullopt;
  return ansi;
}

std::string Win32CodePage::UpperCase(std::string_view utf8) {
  const std::wstring wide = Wide(utf8);
  if (wide.empty() || wide.size() > INT_MAX) return std::string(utf8);
  const int units = static_cast<int>(wide.size());
  const DWORD flags = LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING;
  const int needed = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), units, nullptr, 0,
                                   nullptr, nullptr, 0);
  if (needed <= 0) return std::string(utf8);
  std::wstring upper(static_cast<size_t>(needed), L'\0');
  const int written = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), units,
                                    upper.data(), needed, nullptr, nullptr, 0);
  if (written <= 0) return std::string(utf8);
  upper.resize(static_cast<size_t>(written));
  return Utf8(upper);
}

unsigned Win32CodePage::Number() { return GetACP(); }

}  // namespace win32
