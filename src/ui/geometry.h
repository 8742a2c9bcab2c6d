// Geometry and colour of the ui model. Positions and sizes are twips (1/1440 inch),
// as the settings store them; the renderer converts them at each window's own DPI.
#pragma once

#include <cstdint>

namespace ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// 0x00BBGGRR, the layout of a Windows COLORREF, so stored colour numbers read as they stand.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The left and top that put a window of `inner` size over the middle of `outer`, worked out
// in 64 bits and held to int, so no stored position can overflow on its way here.
constexpr Point CentredOver(const Rect& outer, Size inner) {
  const std::int64_t left = std::int64_t{outer.left} + outer.width / 2 - inner.width / 2;
  const std::int64_t top = std::int64_t{outer.top} + outer.height / 2 - inner.height / 2;
  auto held = [](std::int64_t v) {
    return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  return {held(left), held(top)};
}

inline constexpr Color kPanelGrey = Rgb(98, 98, 98);
inline constexpr int kTwipsPerInch = 1440;

}  // namespace ui
