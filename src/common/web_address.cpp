// The web address rules.
#include "common/web_address.h"

#include <cctype>

namespace web_address {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<Parts> Split(std::string_view address) {
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  Parts parts;
  parts.scheme = Lower(address.substr(0, colon));
  if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
  std::string_view after = address.substr(colon + 3);
  const std::size_t slash = after.find('/');
  std::string_view authority = after.substr(0, slash);
  if (slash != std::string_view::npos) parts.rest = std::string(after.substr(slash));
  // A user name before the host ("user@host") is never ours to send.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail.front() != ':') return std::nullopt;
      parts.port = std::string(tail.substr(1));
    }
  } else if (const std::size_t portAt = authority.find(':'); portAt != std::string_view::npos) {
    host = authority.substr(0, portAt);
    parts.port = std::string(authority.substr(portAt + 1));
  }
  if (host.empty()) return std::nullopt;
  if (!parts.port.empty() && !AllDigits(parts.port)) return std::nullopt;
  parts.host = Lower(host);
  return parts;
}

bool IsLoopbackHost(std::string_view host) {
  const std::string name = Lower(host);
  if (name == "localhost" || name == "[::1]") return true;
  // Four decimal numbers of at most three digits, each up to 255, the first 127.
  int numbers = 0;
  std::size_t at = 0;
  int first = -1;
  while (at <= name.size()) {
    const std::size_t dot = name.find('.', at);
    const std::string_view number =
        std::string_view(name).substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    if (!AllDigits(number) || number.size() > 3) return false;
    const int value = std::stoi(std::string(number));
    if (value > 255) return false;
    if (first < 0) first = value;
    ++numbers;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return numbers == 4 && first == 127;
}

bool IsSafeSite(std::string_view address) {
  const std::optional<Parts> parts = Split(address);
  if (!parts) return false;
  return parts->scheme == "https" || IsLoopbackHost(parts->host);
}

bool RedirectAllowed(std::string_view from, std::string_view to) {
  const std::optional<Parts> source = Split(from);
  const std::optional<Parts> target = Split(to);
  return source && target && target->scheme == "https" && target->host == source->host;
}

}  // namespace web_address
