// The brushes and fonts the renderer shares between windows: one solid brush per colour, the
// dialog font and its underlined twin, created on first use and kept for the program's life
// (a few dozen handles at most), so WM_CTLCOLOR* answers never leak.
#pragma once

#include <windows.h>

#include <map>

#include "ui/geometry.h"

namespace win32 {

HBRUSH BrushFor(ui::Color color);
HFONT DialogFont(bool underline = false);

// Dark backgrounds (the grey panel) get white text unless a fore colour is given.
bool IsDark(ui::Color color);
inline COLORREF ToColorRef(ui::Color color) { return static_cast<COLORREF>(color); }
ui::Color SystemColor(int index);

// Turns the visual theme off (plain) or back on for one window; themed check boxes and group
// boxes ignore the text colour we give them.
void SetPlainLook(HWND hwnd, bool plain);

}  // namespace win32
