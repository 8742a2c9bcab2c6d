// advapi32 calls behind RegistrySettings. A value that cannot be read is absent (the empty
// string); one that cannot be written is left as it was and the store says so; a delete that
// fails leaves the value. An empty application or section would address a different key (or
// none), so those are treated as nothing stored.
#include "registry_settings.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "win32/text.h"

namespace win32 {
namespace {

bool Addressable(const std::string& application, const std::string& section) {
  return !application.empty() && !section.empty();
}

std::wstring SectionPath(const std::string& application, const std::string& section) {
  return Wide(std::string(RegistrySettings::kRoot) + "\\" + application + "\\" + section);
}

// Owns an open key for the length of one operation.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::string RegistrySettings::Read(const std::string& application, const std::string& section,
                                   const std::string& key) {
  if (!Addressable(application, section)) return {};
  OpenKey open;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0,
                    KEY_QUERY_VALUE, open.Out()) != ERROR_SUCCESS) {
    return {};
  }
  const std::wstring name = Wide(key);
  // The value may grow between asking its size and reading it; ask again when it did.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return {};
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
    // Sizes are in bytes; an odd one still gets its last half unit and a terminator.
    std::vector<wchar_t> data(static_cast<size_t>(size) / sizeof(wchar_t) + 2, L'\0');
    DWORD got = size;
    const LONG status = RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &got);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    // A stored string need not carry its terminator; stop at the first one if it does.
    std::wstring_view text(data.data(), got / sizeof(wchar_t));
    return Utf8(text.substr(0, std::min(text.find(L'\0'), text.size())));
  }
  return {};
}

bool RegistrySettings::Store(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& value) {
  if (!Addressable(application, section)) return false;
  OpenKey open;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, open.Out(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring data = Wide(value);
  return RegSetValueExW(open.Get(), Wide(key).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void RegistrySettings::Delete(const std::string& application, const std::string& section,
                              const std::string& key) {
  if (!Addressable(application, section)) return;
  OpenKey open;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, KEY_SET_VALUE,
                    open.Out()) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueW(open.Get(), Wide(key).c_str());
}

}  // namespace win32
