// shell32 calls behind Win32Shell. ShellExecute reports success as a value above 32.
#include "win32_shell.h"

#include <windows.h>
// After windows.h: the lean build leaves shellapi.h out.
#include <shellapi.h>

#include <cctype>

#include "win32/text.h"

namespace win32 {
namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]);
    const auto b = static_cast<unsigned char>(prefix[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

bool Win32Shell::OpenAddress(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace win32
