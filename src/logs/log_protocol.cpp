// The log server's messages.
#include "logs/log_protocol.h"

namespace logs {

bool HoldsSeparator(std::string_view field) {
  return field.find(kFieldSeparator) != std::string_view::npos;
}

std::string LoginMessage(std::string_view user, std::string_view password) {
  std::string message(user);
  message += kFieldSeparator;
  message += password;
  return message;
}

std::string SearchRequest(std::string_view action, std::string_view nick, std::string_view start,
                          std::string_view finish, std::string_view kind) {
  std::string request;
  for (std::string_view field : {action, nick, start, finish, kind}) {
    request += field;
    request += kFieldSeparator;
  }
  return request;
}

}  // namespace logs
