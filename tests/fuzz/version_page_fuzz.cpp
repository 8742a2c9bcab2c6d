// The version page comes from a web server, and the site address from a setting anyone may
// have edited. The whole input is the page as the code page turned it into text; its bytes
// also serve as a stored site address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "common/web_address.h"
#include "upgrade/version_page.h"
#include "upgrade/web_links.h"

namespace {

bool IsDecimalText(std::string_view text) {
  if (text.empty()) return false;
  int points = 0;
  for (const char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return points <= 1;
}

void CheckPage(std::string_view page) {
  const auto read = upgrade::ReadVersionPage(page);
  if (!read) {
    FUZZ_CHECK(!upgrade::AnnouncesNewer(read));
    return;
  }
  FUZZ_CHECK(!page.empty() && page.front() == '*');
  // Four characters hold at most "9999"; the text is those characters less their blanks.
  FUZZ_CHECK(read->version >= 0 && read->version <= 9999);
  FUZZ_CHECK(IsDecimalText(read->text));
  FUZZ_CHECK(!read->text.empty() && read->text.size() <= 4);
  // What the window shows, read back from a page, is the same version.
  if (read->text.size() <= 4) {
    std::string again = "*" + read->text;
    again.resize(5, ' ');
    const auto reread = upgrade::ReadVersionPage(again);
    FUZZ_CHECK(reread && reread->version == read->version && reread->text == read->text);
  }
  FUZZ_CHECK(upgrade::AnnouncesNewer(read) == (read->version > upgrade::kOwnVersion));
  // Only the first five characters count: what follows them changes nothing.
  const auto longer = upgrade::ReadVersionPage(std::string(page) + "9.99");
  FUZZ_CHECK(longer && longer->version == read->version);
}

void CheckSite(std::string_view stored) {
  const std::string site = web_links::MakerSite(stored);
  FUZZ_CHECK(!site.empty() && site.back() == '/');
  std::string scheme = site.substr(0, site.find("://") + 3);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  FUZZ_CHECK(scheme == "http://" || scheme == "https://");
  FUZZ_CHECK(site.size() > scheme.size() + 1 && site[scheme.size()] != '/');  // a host
  for (const char c : site) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte > ' ' && byte < 0x7f && c != '?' && c != '#' && c != '\\');
  }
  // Plain http only to this machine.
  FUZZ_CHECK(web_address::IsSafeSite(site));
  // Anything not taken is the maker's own site, never a piece of the stored text.
  if (site != web_links::kMakerSite) FUZZ_CHECK(site.substr(0, stored.size()) == stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckPage(text);
  CheckSite(text);
  return 0;
}
