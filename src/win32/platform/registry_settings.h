// The Windows side of platform::Settings: REG_SZ values under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, value name =
// key. That is the branch the classic application-settings functions use, so values written by
// an earlier installation read as they stand; the registry itself makes every name
// case-insensitive.
#pragma once

#include <string>

#include "platform/settings.h"

namespace win32 {

class RegistrySettings : public platform::Settings {
 public:
  // The key under HKEY_CURRENT_USER that holds one key per application.
  static constexpr const char* kRoot = "Software\\VB and VBA Program Settings";

  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key) override;
  bool Store(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override;
  void Delete(const std::string& application, const std::string& section,
              const std::string& key) override;
};

}  // namespace win32
