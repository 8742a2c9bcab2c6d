// The log server's messages: the login, the server's replies and the search request. Nothing
// carries a length or a terminator, and the fields of the login and of a search are joined by
// "*", so no field may hold one. How the replies are read from the stream: log_stream.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace logs {

inline constexpr std::uint16_t kLogServerPort = 1979;
inline constexpr std::string_view kRefusedMarker = "@@**~*`";
inline constexpr std::string_view kAcceptedMarker = "@@*~**`";
inline constexpr char kFieldSeparator = '*';

// Whether `field` holds the separator, which would move where the server splits the message.
bool HoldsSeparator(std::string_view field);

std::string LoginMessage(std::string_view user, std::string_view password);
// Five fields, each followed by "*".
std::string SearchRequest(std::string_view action, std::string_view nick, std::string_view start,
                          std::string_view finish, std::string_view kind);

}  // namespace logs
