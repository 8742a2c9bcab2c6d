// GetTickCount behind Win32Clock. The 32-bit counter is kept on purpose (not GetTickCount64):
// the waits are written as wrapping differences, and tests check them at the wrap.
#include "win32_clock.h"

#include <windows.h>

namespace win32 {

platform::Ticks Win32Clock::TickCount() { return static_cast<platform::Ticks>(GetTickCount()); }

}  // namespace win32
