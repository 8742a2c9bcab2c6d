// The run list under HKCU, and only there: the machine-wide list is not this user's to read
// an answer from or to change (an entry there may start another user's copy, or be planted).
#include "platform/win32_run_at_logon.h"

#include <windows.h>

#include <string_view>

#include "common/settings_table.h"
#include "win32/text.h"

namespace win32 {

namespace {

// The list's key, as the settings table names it (the installer writes the same).
const std::wstring& RunKey() {
  static const std::wstring key = Wide(setting::kRunAtLogon.list);
  return key;
}

// The value's data when a value of exactly this name (case-sensitive) is in the key.
std::string FindValue(HKEY hive, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, RunKey().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
  const std::wstring wanted = Wide(name);
  std::string result;
  for (DWORD index = 0;; ++index) {
    wchar_t valueName[256];
    wchar_t data[1024];
    DWORD nameLength = sizeof(valueName) / sizeof(valueName[0]);  // units, the data's in bytes
    DWORD dataLength = sizeof(data);
    DWORD type = 0;
    const LONG status = RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &dataLength);
    // A name or command longer than ours can be is another program's entry: go on past it.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;  // the end of the list, or a list we cannot read
    if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
    if (std::wstring_view(valueName, nameLength) != wanted) continue;
    std::wstring_view text(data, dataLength / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);  // length 0 is empty
    result = Utf8(text);
  }
  RegCloseKey(key);
  return result;
}

}  // namespace

std::string Win32RunAtLogon::Read(const std::string& name) {
  return FindValue(HKEY_CURRENT_USER, name);
}

bool Win32RunAtLogon::Write(const std::string& name, const std::string& command) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, RunKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring data = Wide(command);
  const LONG result = RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

void Win32RunAtLogon::Delete(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKey().c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueW(key, Wide(name).c_str());
  RegCloseKey(key);
}

}  // namespace win32
