// Keeping a secret (the log-server password) for this user only: protected bytes that only
// this user on this machine can turn back into the secret (DPAPI on Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Secrets {
 public:
  virtual ~Secrets() = default;
  // The protected form of `secret`; nothing when the system cannot protect it.
  virtual std::optional<std::string> Protect(std::string_view secret) = 0;
  // The secret back; nothing for bytes that are not a protected secret of this user.
  virtual std::optional<std::string> Unprotect(std::string_view protectedBytes) = 0;
};

}  // namespace platform
