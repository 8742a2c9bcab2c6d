// Room for a control's text. The forms are laid out in twips for the 8-point dialog font, but a
// face is as wide as the machine's fonts make it: the same caption takes more pixels under one
// system's message font than under another's, and its width does not scale exactly with the DPI.
// So the renderer measures each caption with the font its control draws it in, at the DPI of the
// moment, and a control too narrow for its text is made wider, to the right, as far as its form's
// client area or its frame and its neighbours on that side leave room. The model keeps its twips;
// nothing is made narrower than the model says.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// The size `text` takes drawn in `font` with DrawTextW's `format` (an access key's '&' is not
// drawn unless the format has DT_NOPREFIX), wrapped at `width` when the format has DT_WORDBREAK.
SIZE TextExtent(HFONT font, const std::wstring& text, UINT format, int width = 0);

// A static text wraps its words at its width: the narrowest width, more than `width`, at which
// `text` shows whole within `height`; 0 when it does at `width`, or when no width would (its
// lines are more than `height` holds, each on a line of its own).
int WrappedWidth(HFONT font, const std::wstring& text, int width, int height);

// A check box or option button: its box, the gap after it and `text` on one line, at `dpi`.
int CheckBoxWidth(HFONT font, const std::wstring& text, int dpi);
// A push button: `text` on one line between its edges, at `dpi`.
int ButtonWidth(HFONT font, const std::wstring& text, int dpi);
// A group box: its caption on its top edge, indented from either side, at `dpi`.
int FrameCaptionWidth(HFONT font, const std::wstring& text, int dpi);

// `r` widened to the right towards `need` pixels, but not past `limit`; never narrower than it
// is.
inline RECT Widened(RECT r, int need, LONG limit) {
  const LONG right = r.left + need < limit ? r.left + need : limit;
  if (right > r.right) r.right = right;
  return r;
}

// A system metric at `dpi`: GetSystemMetricsForDpi (Windows 10), else scaled from the system
// DPI's.
int MetricForDpi(int index, int dpi);

}  // namespace win32
