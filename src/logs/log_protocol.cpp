// The log server's messages.
#include "logs/log_protocol.h"

namespace logs {

Chunk Classify(std::string_view bytes) {
  if (bytes.substr(0, kRefusedMarker.size()) == kRefusedMarker) return {ChunkKind::Refused, ""};
  if (bytes.substr(0, kAcceptedMarker.size()) == kAcceptedMarker) {
    return {ChunkKind::Accepted, std::string(bytes.substr(kAcceptedMarker.size(), 8))};
  }
  return {ChunkKind::LogText, ""};
}

std::string LoginMessage(std::string_view user, std::string_view password) {
  std::string message(user);
  message += '*';
  message += password;
  return message;
}

std::string SearchRequest(std::string_view action, std::string_view nick, std::string_view start,
                          std::string_view finish, std::string_view kind) {
  std::string request;
  for (std::string_view field : {action, nick, start, finish, kind}) {
    request += field;
    request += '*';
  }
  return request;
}

}  // namespace logs
