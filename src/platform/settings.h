// The per-user store of named string values, addressed by application, section and key, all
// compared without regard to case. A value never written reads as the empty string. No
// operation reports an error.
#pragma once

#include <string>

namespace platform {

class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::string Read(const std::string& application, const std::string& section,
                           const std::string& key) = 0;
  virtual void Store(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& value) = 0;
  virtual void Delete(const std::string& application, const std::string& section,
                      const std::string& key) = 0;
};

}  // namespace platform
