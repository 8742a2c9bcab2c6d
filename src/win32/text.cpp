// The conversions go through the system's own CP_UTF8 code. Windows and Wine both put U+FFFD
// for what cannot be converted when no error flag is given, but that is their choice rather
// than a promise, so the strict form is tried first and the substitution is made here when it
// refuses.
#include "win32/text.h"

#include <windows.h>

#include <climits>

namespace win32 {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `wide` with every surrogate that is not half of a pair replaced by U+FFFD.
std::wstring PairedOnly(std::wstring_view wide) {
  std::wstring out(wide);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
      ++i;
    } else if (IsHigh(out[i]) || IsLow(out[i])) {
      out[i] = kReplacement;
    }
  }
  return out;
}

// The calls take int counts; a text beyond that is not one we ever hand to a window.
int Count(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

std::string ToUtf8(std::wstring_view wide, DWORD flags) {
  const int units = Count(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  const int written =
      WideCharToMultiByte(CP_UTF8, flags, wide.data(), units, out.data(), bytes, nullptr, nullptr);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int bytes = Count(utf8.size());
  // Without MB_ERR_INVALID_CHARS every malformed sequence comes out as U+FFFD (since Vista).
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  if (units <= 0) return std::wstring(1, kReplacement);
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, out.data(), units);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  std::string strict = ToUtf8(wide, WC_ERR_INVALID_CHARS);
  if (!strict.empty()) return strict;
  return ToUtf8(PairedOnly(wide), 0);
}

std::wstring_view WholeUnits(std::wstring_view wide, std::size_t units) {
  if (units >= wide.size()) return wide;
  if (units > 0 && IsHigh(wide[units - 1]) && IsLow(wide[units])) --units;
  return wide.substr(0, units);
}

}  // namespace win32
