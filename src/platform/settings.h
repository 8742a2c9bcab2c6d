// The per-user store of named string values, addressed by application, section and key, all
// compared without regard to case. A value never written reads as the empty string. A read
// that fails reads as the empty string; a store that fails says so, so that a check mark
// mirroring a setting can show what was really stored.
#pragma once

#include <string>

namespace platform {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string Read(const std::string& application, const std::string& section,
                           const std::string& key) = 0;
  // False when the value could not be written (it then keeps what it had).
  virtual bool Store(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& value) = 0;
  virtual void Delete(const std::string& application, const std::string& section,
                      const std::string& key) = 0;
};

}  // namespace platform
