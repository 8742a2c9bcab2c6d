// GetAsyncKeyState behind Win32Keyboard; it sees keys pressed in any program, which is what
// the hotkeys and the nick capture rely on.
#include "win32_keyboard.h"

#include <windows.h>

namespace win32 {

std::int16_t Win32Keyboard::AsyncKeyState(int virtualKey) {
  return static_cast<std::int16_t>(GetAsyncKeyState(virtualKey));
}

}  // namespace win32
