// The maker's site as a setting may give it. A stored address is taken only when it is a plain
// https address, or an http one to this machine (printable ASCII, no blanks, no query or
// fragment for our page names to fall into), so a damaged value, or one that would send the
// check and the browser over plain http across the network, falls back to the built-in site.
#include "upgrade/web_links.h"

#include <cctype>

#include "common/web_address.h"

namespace web_links {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

}  // namespace

std::string MakerSite(std::string_view stored) {
  std::size_t hostAt = 0;
  if (StartsWithNoCase(stored, "https://")) {
    hostAt = 8;
  } else if (StartsWithNoCase(stored, "http://")) {
    hostAt = 7;
  } else {
    return kMakerSite;
  }
  if (hostAt >= stored.size() || stored[hostAt] == '/') return kMakerSite;  // no host
  for (const char c : stored) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte >= 0x7f || c == '?' || c == '#' || c == '\\') return kMakerSite;
  }
  if (!web_address::IsSafeSite(stored)) return kMakerSite;
  std::string site(stored);
  if (site.back() != '/') site += '/';
  return site;
}

}  // namespace web_links
