// The run-at-log-on entry, in the current user's run list (no administrator rights needed):
// read, written and deleted there alone, never in the machine-wide list.
#pragma once

#include "platform/run_at_logon.h"

namespace win32 {

class Win32RunAtLogon : public platform::RunAtLogon {
 public:
  std::string Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& command) override;
  void Delete(const std::string& name) override;
};

}  // namespace win32
