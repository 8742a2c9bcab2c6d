// The Windows side of platform::Shell: web addresses open in the user's browser through
// ShellExecute. Only http and https addresses are handed over, so nothing we are given can
// make the shell start a program or open a file.
#pragma once

#include "platform/shell.h"

namespace win32 {

class Win32Shell : public platform::Shell {
 public:
  bool OpenAddress(const std::string& address) override;
};

// True for an address that begins "http://" or "https://", in any case.
bool IsWebAddress(const std::string& address);

}  // namespace win32
