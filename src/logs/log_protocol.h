// The log server's messages: the login, the server's replies and the search request. Nothing
// carries a length or a terminator; each received chunk is read on its own, and a marker
// counts only at the very start of a chunk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace logs {

inline constexpr std::uint16_t kLogServerPort = 1979;
inline constexpr std::string_view kRefusedMarker = "@@**~*`";
inline constexpr std::string_view kAcceptedMarker = "@@*~**`";

enum class ChunkKind { Refused, Accepted, LogText };

struct Chunk {
  ChunkKind kind = ChunkKind::LogText;
  std::string serverDate;  // after an acceptance: its characters 8 to 15 (what there is of them)
};
Chunk Classify(std::string_view bytes);

std::string LoginMessage(std::string_view user, std::string_view password);
// Five fields, each followed by "*".
std::string SearchRequest(std::string_view action, std::string_view nick, std::string_view start,
                          std::string_view finish, std::string_view kind);

}  // namespace logs
