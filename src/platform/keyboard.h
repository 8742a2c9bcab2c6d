// The keyboard and the left mouse button, system-wide: their state now (GetAsyncKeyState) and
// their presses and releases as events, seen in whichever program they go to and never taken
// from it.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

inline constexpr int kVkLButton = 0x01;
inline constexpr int kVkControl = 0x11;

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, LeftButtonDown };
  Kind kind = Kind::KeyDown;
  int virtualKey = 0;         // KeyDown and KeyUp: the key (VK_CONTROL for either Ctrl key)
  bool rightControl = false;  // VK_CONTROL only: the right-hand Ctrl key
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct InputListener {
  // A key went down (again, when the keyboard repeats it) or up, or the left button went
  // down, anywhere on the desktop.
  std::function<void(const InputEvent&)> onInput;
  // Another window has the keyboard focus now, of this program or of another.
  std::function<void()> onForegroundChanged;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // GetAsyncKeyState: the high bit is set while the key is down.
  virtual std::int16_t AsyncKeyState(int virtualKey) = 0;
  // Starts telling `listener` of input and focus changes, on the user-interface thread, until
  // the program ends. False when the system cannot report input events; the focus changes
  // are told all the same where they can be. Called once.
  virtual bool Listen(InputListener listener) = 0;

  // Whether the key is down now (the high bit of its state).
  bool Down(int virtualKey) {
    return (static_cast<std::uint16_t>(AsyncKeyState(virtualKey)) & 0x8000) != 0;
  }
};

}  // namespace platform
