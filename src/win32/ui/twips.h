// Twips to pixels and back at the screen's DPI. The model keeps every position in twips, as the
// settings store them; windows want pixels. The DPI is read once: the manifest makes the
// process DPI-aware, so the system DPI holds for the whole run.
#pragma once

#include <windows.h>

#include "ui/geometry.h"

namespace win32 {

int ScreenDpi();

inline int TwipsToPixels(int twips) { return MulDiv(twips, ScreenDpi(), ui::kTwipsPerInch); }
inline int PixelsToTwips(int pixels) { return MulDiv(pixels, ui::kTwipsPerInch, ScreenDpi()); }

inline RECT ToPixels(const ui::Rect& r) {
  const int left = TwipsToPixels(r.left);
  const int top = TwipsToPixels(r.top);
  return RECT{left, top, left + TwipsToPixels(r.width), top + TwipsToPixels(r.height)};
}

inline ui::Rect ToTwips(const RECT& r) {
  return ui::Rect{PixelsToTwips(r.left), PixelsToTwips(r.top), PixelsToTwips(r.right - r.left),
                  PixelsToTwips(r.bottom - r.top)};
}

}  // namespace win32
