// Every web address the program opens, in one place. All https, all opened through the shell.
#pragma once

namespace web_links {

inline constexpr char kMakerSite[] = "https://www.corvessa.com/";
inline constexpr char kSupport[] = "https://www.corvessa.com/taviksupport.asp";
inline constexpr char kStore[] = "https://www.quillwear.com/corvessa/";
inline constexpr char kDonation[] = "https://www.paypal.com/donate/?business=donations%40corvessa.com";

}  // namespace web_links
