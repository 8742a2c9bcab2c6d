// Twips to pixels and back. The model keeps every position and size in twips, as the settings
// store them; windows want pixels. The manifest makes the process per-monitor DPI aware, so
// each window has a DPI of its own, the one of the monitor it is on, which changes when it
// moves to a monitor of another DPI (WM_DPICHANGED). One rule for which DPI converts what:
//
// - A length that belongs to a window is twips at that window's DPI: a form's width and
//   height, a control's bounds, a point in a form's client area (a pop-up menu's position,
//   the mouse over the form). A form moved to a 144-DPI monitor keeps its twips and has 1.5
//   times the pixels.
// - A point of the screen is twips at the system DPI (the primary monitor's when the
//   operator logged on, fixed for the process's life): a form's left and top, a monitor's or
//   a work area's edges, the screen's size. The desktop is one plane scaled by one factor, as
//   Windows' own screen coordinates are, so a stored start-up position names the same place at
//   every start, whichever monitor it is on, and a window crossing to another monitor never
//   jumps in the model.
//
// The two meet where the model adds a window's size to a screen point (CentreOver, a stored
// position checked against the work areas): on a monitor of the system DPI that is exact; on
// a monitor of another DPI a window's extent in screen twips is its own twips times its DPI
// over the system's, so a window centred there by its twips sits a little off the middle.
//
// A rectangle read back from a window keeps each of the model's values whose pixels are what
// the window shows already: rounding to pixels never changes the twips the settings store.
#pragma once

#include <windows.h>

#include "ui/geometry.h"

namespace win32 {

// A DPI a monitor can have; a failed call (0) or a garbled message is none.
inline bool IsDpi(int dpi) { return dpi >= 24 && dpi <= 1440; }

// The system DPI: the plane of screen coordinates.
int SystemDpi();
// The DPI of `hwnd`: GetDpiForWindow (Windows 10), else its monitor's (Windows 8.1), else the
// system DPI (Windows 7, where there is no other).
int WindowDpi(HWND hwnd);

inline int TwipsToPixels(int twips, int dpi) { return MulDiv(twips, dpi, ui::kTwipsPerInch); }
inline int PixelsToTwips(int pixels, int dpi) { return MulDiv(pixels, ui::kTwipsPerInch, dpi); }

// Every value at one DPI: a control's bounds in its form (the form's DPI), or an area of the
// screen (the system DPI, the one-argument forms).
inline RECT ToPixels(const ui::Rect& r, int dpi) {
  const int left = TwipsToPixels(r.left, dpi);
  const int top = TwipsToPixels(r.top, dpi);
  return RECT{left, top, left + TwipsToPixels(r.width, dpi), top + TwipsToPixels(r.height, dpi)};
}
inline ui::Rect ToTwips(const RECT& r, int dpi) {
  return ui::Rect{PixelsToTwips(r.left, dpi), PixelsToTwips(r.top, dpi),
                  PixelsToTwips(r.right - r.left, dpi), PixelsToTwips(r.bottom - r.top, dpi)};
}
inline RECT ToPixels(const ui::Rect& r) { return ToPixels(r, SystemDpi()); }
inline ui::Rect ToTwips(const RECT& r) { return ToTwips(r, SystemDpi()); }

// A form's outer rectangle on the screen: its left and top at the system DPI, its size at the
// window's `dpi`.
RECT WindowRectOf(const ui::Rect& bounds, int dpi);
// The bounds a form's window at `dpi` shows now: `known` (the model's), with each value whose
// pixels differ from what `known` gives replaced by the window's.
ui::Rect BoundsOf(const RECT& window, int dpi, const ui::Rect& known);

}  // namespace win32
