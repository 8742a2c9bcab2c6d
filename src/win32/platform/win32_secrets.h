// The secret store over DPAPI: CryptProtectData bound to this user's log-on, with an entropy
// string of our own so that no other program's call with the same user turns our bytes back
// by accident.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets.h"

namespace win32 {

class Win32Secrets : public platform::Secrets {
 public:
  std::optional<std::string> Protect(std::string_view secret) override;
  std::optional<std::string> Unprotect(std::string_view protectedBytes) override;
};

}  // namespace win32
