// The program's entry in the list of programs started at log-on.
#pragma once

#include <string>

namespace platform {

class RunAtLogon {
 public:
  virtual ~RunAtLogon() = default;
  // The command stored under `name` (compared case-sensitively), or "" when there is none.
  virtual std::string Read(const std::string& name) = 0;
  // Stores the command; false when the write failed.
  virtual bool Write(const std::string& name, const std::string& command) = 0;
  virtual void Delete(const std::string& name) = 0;
};

}  // namespace platform
