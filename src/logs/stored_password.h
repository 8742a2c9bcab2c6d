// The log-server password at rest, and the address it belongs to: one value.
//
// The setting "SavedPassword" holds "dpapi2:" and, in base64, the protected form
// (platform::Secrets, for the current user) of the address as typed (in base64) and the
// password, joined by ":". Password and address are written in one step, so no failure can
// leave a password beside an address it was not saved for, and the address is as protected as
// the password. When the system cannot protect it, nothing is stored. The password is given
// out only for that address: the login goes out in the clear, so a password must never follow
// the address box somewhere else.
//
// Earlier versions kept the password apart from its address: "Password" (in the clear, or
// "dpapi1:" and the protected password in base64) and "PasswordIp" (the address, or nothing).
// That pair is read once, settled into the one value, and emptied; nothing writes it again.
// A password with no address beside it, or one in the clear, is kept for the saved server
// address ("Ip"), which is the one it was used with; a protected one whose address is not the
// saved server address (an earlier version connected elsewhere since) belongs to no known
// server and is dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/secrets.h"
#include "platform/settings.h"

namespace logs {

inline constexpr char kProtectedPrefix[] = "dpapi1:";  // an earlier version's "Password"
inline constexpr char kSavedPrefix[] = "dpapi2:";      // "SavedPassword"

// Settles what an earlier version left ("Password", "PasswordIp"): true when none of it is
// left. While it is not (a write failed), nothing may write the server address, which the
// earlier pair is read against.
bool SettleEarlierPassword(platform::Settings& settings, platform::Secrets& secrets);
// The password saved for `address`; empty when none was saved for it (or what an earlier
// version left could not be settled).
std::string SavedPasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                             std::string_view address);
// Saves `password` for `address` in one write (the server address is the caller's to save);
// true when it is what is stored now. Without protection the saved password is emptied.
bool StorePasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                      std::string_view address, std::string_view password);

// Whether two typed addresses name the same server as far as text tells: equal but for the
// case of ASCII letters (host names are compared without it). Blanks count.
bool SameAddress(std::string_view a, std::string_view b);

std::string Base64(std::string_view bytes);
// Nothing for text that is not base64.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace logs
