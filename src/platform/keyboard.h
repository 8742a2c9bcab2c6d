// The keyboard and mouse-button state, read system-wide (GetAsyncKeyState).
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kVkLButton = 0x01;
inline constexpr int kVkControl = 0x11;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // GetAsyncKeyState: the high bit is set while the key is down.
  virtual std::int16_t AsyncKeyState(int virtualKey) = 0;
};

}  // namespace platform
