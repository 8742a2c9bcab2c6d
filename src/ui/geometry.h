// Geometry and colour of the ui model. Positions and sizes are twips (1/1440 inch),
// as the settings store them; the renderer converts at the screen's DPI.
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

inline constexpr Color kPanelGrey = Rgb(98, 98, 98);
inline constexpr int kTwipsPerInch = 1440;

}  // namespace ui
