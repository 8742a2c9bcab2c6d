// Every web address the program opens, in one place. All https, all opened through the shell.
#pragma once

namespace web_links {

inline constexpr char kMakerSite[] = "https://www.corvessa.com/";

}  // namespace web_links
