// The windows of other programs, at the level the room link needs them: walking the top-level
// windows, finding children, reading and setting texts, posting mouse messages. Messages that
// wait for an answer from another process must give up on a hung program (the Windows
// implementation sends with a time-out), so a frozen chat client never freezes us.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

using Window = std::uintptr_t;  // 0: no window
using ProcessId = std::uint32_t;

struct ScreenPoint {
  int x = 0;  // pixels
  int y = 0;
};

inline constexpr unsigned kWmLButtonDown = 0x0201;
inline constexpr unsigned kWmLButtonUp = 0x0202;

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Top-level windows in Z order, topmost first.
  virtual Window FirstTopLevel() = 0;
  virtual Window NextTopLevel(Window window) = 0;
  // Top-level window by exact caption; 0 when none.
  virtual Window FindTopLevel(const std::string& caption) = 0;
  // First direct child of `parent` with this class (byClass) or this caption.
  virtual Window FindChild(Window parent, const std::string& name, bool byClass) = 0;
  // Every descendant of `window` in the system's order until `visit` returns false.
  virtual void EnumDescendants(Window window, const std::function<bool(Window)>& visit) = 0;

  // GetWindowText with a buffer of `bufferChars` characters: at most bufferChars - 1 arrive.
  virtual std::string Caption(Window window, int bufferChars) = 0;
  // GetClassName with a buffer of `bufferChars` characters.
  virtual std::string ClassName(Window window, int bufferChars) = 0;
  virtual ProcessId OwnerProcess(Window window) = 0;

  // WM_GETTEXTLENGTH; 0 for a window that is gone or does not answer.
  virtual int TextLength(Window window) = 0;
  // WM_GETTEXT with wParam = bufferChars: at most bufferChars - 1 characters arrive.
  virtual std::string GetText(Window window, int bufferChars) = 0;
  // WM_SETTEXT with the given wParam.
  virtual void SetText(Window window, std::uintptr_t wParam, const std::string& text) = 0;
  // PostMessage of a mouse message.
  virtual void PostMouse(Window window, unsigned message, std::uintptr_t wParam,
                         std::intptr_t lParam) = 0;

  virtual ScreenPoint CursorPos() = 0;
  virtual Window WindowAt(ScreenPoint point) = 0;
};

}  // namespace platform
