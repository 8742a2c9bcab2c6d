// The tooltips of one form: a single tooltip window, made when the first control of the form
// gets a text and destroyed with the form, with one tool per control that has a text. The tool
// is the control's own window (TTF_IDISHWND) and the tooltip watches its mouse messages itself
// (TTF_SUBCLASS), so nothing of ours has to relay them. Its font follows the form's DPI.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace win32 {

class ToolTips {
 public:
  ToolTips() = default;
  ~ToolTips();
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;

  // Shows `text` (UTF-8) over `control`, a child of `form`; empty: nothing any more.
  void Set(HWND form, HWND control, const std::string& text);
  // The control's window is going: its tool goes first, before the handle can name another.
  void Forget(HWND control);
  // The form's window is going.
  void Destroy();
  // The form's window is at `dpi` now (made there, or moved to a monitor of another DPI).
  void SetDpi(int dpi);

  HWND Hwnd() const { return tip_; }

 private:
  bool Make(HWND form);

  HWND form_ = nullptr;
  HWND tip_ = nullptr;
  int dpi_ = 0;  // 0: not told yet, the tooltip's own font
  std::set<HWND> tools_;
};

}  // namespace win32
