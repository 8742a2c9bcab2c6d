// The Windows side of platform::Keyboard: the system-wide key and mouse-button state.
#pragma once

#include "platform/keyboard.h"

namespace win32 {

class Win32Keyboard : public platform::Keyboard {
 public:
  std::int16_t AsyncKeyState(int virtualKey) override;
};

}  // namespace win32
