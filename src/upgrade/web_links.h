// Every web address the program opens, in one place. All https, all opened through the shell.
#pragma once

#include <string>
#include <string_view>

namespace web_links {

inline constexpr char kMakerSite[] = "https://www.corvessa.com/";
inline constexpr char kSupport[] = "https://www.corvessa.com/taviksupport.asp";
inline constexpr char kStore[] = "https://www.quillwear.com/corvessa/";
inline constexpr char kDonation[] =
    "https://www.paypal.com/donate/?business=donations%40corvessa.com";

// The upgrade check's pages, under the maker's site.
inline constexpr char kVersionPage[] = "Tavik/TavikUpgradeCheck.html";
inline constexpr char kDownloadPage[] = "downloadtavik.asp";

// Where the upgrade check looks: the setting "Check"/"Site" (setting::kSite) when it holds an
// https address (a mirror), or an http one to a loopback address (a test server), else
// kMakerSite. Always ends with "/".
std::string MakerSite(std::string_view stored);

}  // namespace web_links
