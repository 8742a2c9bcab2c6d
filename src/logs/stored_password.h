// The log-server password at rest, and the address it belongs to.
//
// The password is protected for the current user (platform::Secrets) and kept in the setting
// "Password" as "dpapi1:" and the protected bytes in base64, which no typed password is taken
// for; when the system cannot protect it, nothing is stored. Beside it, "PasswordIp" holds the
// address (as typed) it was saved for, and the password is given out only for that address:
// the login goes out in the clear, so a password must never follow the address box somewhere
// else.
//
// What an earlier version left is brought up to date at its first read: a password kept in the
// clear is protected there and then, and a password with no address beside it is kept for the
// saved server address ("Ip"), which is the one it was used with. A password whose address is
// not the saved server address (an earlier version connected elsewhere since, and rewrote the
// password and "Ip" but not "PasswordIp") is given out for no address: which server it belongs
// to is not known.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets.h"
#include "platform/settings.h"

namespace logs {

inline constexpr char kProtectedPrefix[] = "dpapi1:";

// The password saved for `address`; empty when none was saved for it.
std::string SavedPasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                             std::string_view address);
// Saves `password` for `address` (the server address is the caller's to save).
void StorePasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                      std::string_view address, std::string_view password);

// Whether two typed addresses name the same server as far as text tells: equal but for the
// case of ASCII letters (host names are compared without it). Blanks count.
bool SameAddress(std::string_view a, std::string_view b);

std::string Base64(std::string_view bytes);
// Nothing for text that is not base64.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace logs
