// The program's own pictures, icons and cursor, loaded from its resources by name and kept
// for the program's life. Bitmaps mark their see-through parts with pure magenta, which
// DrawPicture leaves unpainted so a picture sits on whatever panel colour is behind it.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

void SetResourceInstance(HINSTANCE instance);
HINSTANCE ResourceInstance();

HBITMAP PictureBitmap(const std::string& name);  // nullptr when there is no such picture
// The icon at the size the system gives a window's big or small icon at `dpi`.
HICON ProgramIcon(const std::string& name, bool smallSize, int dpi);
HCURSOR CustomCursor();  // the "custom" cursor, or the arrow when it is missing

inline constexpr COLORREF kSeeThrough = RGB(255, 0, 255);

// Draws `bitmap` into `target` (scaled to it), leaving the magenta parts as they are.
void DrawPicture(HDC dc, HBITMAP bitmap, const RECT& target);
SIZE PictureSize(HBITMAP bitmap);

}  // namespace win32
