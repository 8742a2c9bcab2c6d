// The Windows side of platform::Clock: GetTickCount, a 32-bit millisecond count that wraps
// after about 49.7 days; callers take differences with platform::Elapsed.
#pragma once

#include "platform/clock.h"

namespace win32 {

class Win32Clock : public platform::Clock {
 public:
  platform::Ticks TickCount() override;
};

}  // namespace win32
