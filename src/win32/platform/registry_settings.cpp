// advapi32 calls behind RegistrySettings. A value that cannot be read is absent (the empty
// string); one that cannot be written is left as it was and the store says so; a delete that
// fails leaves the value. An empty application or section would address a different key (or
// none), so those are treated as nothing stored.
#include "registry_settings.h"

#include <windows.h>

#include <vector>

namespace win32 {
namespace {

bool Addressable(const std::string& application, const std::string& section) {
  return !application.empty() && !section.empty();
}

std::string SectionPath(const std::string& application, const std::string& section) {
  return std::string(RegistrySettings::kRoot) + "\\" + application + "\\" + section;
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
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0,
                    KEY_QUERY_VALUE, open.Out()) != ERROR_SUCCESS) {
    return {};
  }
  // The value may grow between asking its size and reading it; ask again when it did.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(open.Get(), key.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
      return {};
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
    std::vector<char> data(static_cast<size_t>(size) + 1, '\0');
    DWORD got = size;
    const LONG status = RegQueryValueExA(open.Get(), key.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &got);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    // A stored string need not carry its terminator; stop at the first one if it does.
    std::string text(data.data(), got);
    const size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
  }
  return {};
}

bool RegistrySettings::Store(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& value) {
  if (!Addressable(application, section)) return false;
  OpenKey open;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, open.Out(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return RegSetValueExA(open.Get(), key.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

void RegistrySettings::Delete(const std::string& application, const std::string& section,
                              const std::string& key) {
  if (!Addressable(application, section)) return;
  OpenKey open;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, KEY_SET_VALUE,
                    open.Out()) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueA(open.Get(), key.c_str());
}

}  // namespace win32
