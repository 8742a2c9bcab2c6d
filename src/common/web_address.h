// The rules for the web addresses the program fetches or hands to the browser: https, or plain
// http to this machine alone (a loopback address: a test server, never the network, where the
// bytes could be read or changed on the way); and a redirect is followed only to https on the
// same host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web_address {

struct Parts {
  std::string scheme;  // lower case: "http" or "https"
  std::string host;    // lower case; an IPv6 address keeps its brackets
  std::string port;    // digits, or empty
  std::string rest;    // from the first "/" after the host on (may be empty)
};

// An http or https address taken apart; nothing for any other scheme or no host.
std::optional<Parts> Split(std::string_view address);

// "localhost", 127.0.0.0/8 written as four decimal numbers, or "[::1]".
bool IsLoopbackHost(std::string_view host);

// https to anywhere, or http to a loopback host.
bool IsSafeSite(std::string_view address);

// A redirect from `from` may go to `to` (an absolute address): https, on the same host.
bool RedirectAllowed(std::string_view from, std::string_view to);

}  // namespace web_address
