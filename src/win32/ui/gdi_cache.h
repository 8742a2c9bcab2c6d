// The brushes and fonts the renderer shares between windows: one solid brush per colour, and
// per DPI a window has had the dialog font, its underlined twin and the tooltips' font, created
// on first use and kept for the program's life (a few dozen handles at most, as the monitors
// have few DPIs between them), so WM_CTLCOLOR* answers and DPI changes never leak.
#pragma once

#include <windows.h>

#include <map>

#include "ui/geometry.h"

namespace win32 {

HBRUSH BrushFor(ui::Color color);
// The font of the controls of a window at `dpi`.
HFONT DialogFont(int dpi, bool underline = false);
// The font of the tooltips of a window at `dpi`: the system's status font, which tooltips use
// by default, at that DPI.
HFONT TipFont(int dpi);

// Dark backgrounds (the grey panel) get white text unless a fore colour is given.
bool IsDark(ui::Color color);
inline COLORREF ToColorRef(ui::Color color) { return static_cast<COLORREF>(color); }
ui::Color SystemColor(int index);

// Turns the visual theme off (plain) or back on for one window; themed check boxes and group
// boxes ignore the text colour we give them.
void SetPlainLook(HWND hwnd, bool plain);

}  // namespace win32
