// The shell: opening web addresses in the default browser.
#pragma once

#include <string>

namespace platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens an http or https address with the "Open" verb; any other address is refused.
  // Returns false when nothing was opened.
  virtual bool OpenAddress(const std::string& address) = 0;
};

}  // namespace platform
