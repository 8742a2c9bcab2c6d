// The log-server password at rest: protected for the current user (platform::Secrets) and kept
// in the setting as "dpapi1:" and the protected bytes in base64, which no typed password is
// taken for. A value an earlier installation stored in the clear is still read as it stands;
// the next Connect stores it protected. When the system cannot protect it, nothing is stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets.h"
#include "platform/settings.h"

namespace logs {

inline constexpr char kProtectedPrefix[] = "dpapi1:";

std::string ReadPassword(platform::Settings& settings, platform::Secrets& secrets);
void StorePassword(platform::Settings& settings, platform::Secrets& secrets,
                   std::string_view password);

std::string Base64(std::string_view bytes);
// Nothing for text that is not base64.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace logs
