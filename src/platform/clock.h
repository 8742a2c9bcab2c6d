// Milliseconds since system start, as an unsigned 32-bit count that wraps (GetTickCount).
#pragma once

#include <cstdint>

namespace platform {

using Ticks = std::uint32_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Ticks TickCount() = 0;
};

// Time from `start` to `now`, right across the counter's wrap.
constexpr Ticks Elapsed(Ticks start, Ticks now) { return static_cast<Ticks>(now - start); }

}  // namespace platform
