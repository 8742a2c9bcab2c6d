// The windows of other programs, at the level the room link needs them: walking the top-level
// windows, finding children, reading and setting texts (UTF-8 here; buffers and lengths count
// UTF-16 units, as Windows does), posting mouse messages. Messages that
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

// The two mouse messages the room link posts to the room's Send button.
enum class MouseMessage { LeftDown, LeftUp };

// How another program took a message that waits for its answer.
enum class Reply {
  Answered,
  Gone,      // the window no longer exists
  NoAnswer,  // the program did not answer in time (hung, or busy for too long)
  Refused,   // the system dropped the message: the program runs with higher rights than ours
};

struct LengthReply {
  Reply reply = Reply::Answered;
  // What the window answered; only meaningful when answered. Another program can answer
  // anything, a negative or a huge number included.
  std::int64_t length = 0;
};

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

  // GetWindowText with a buffer of `bufferChars` UTF-16 units: at most bufferChars - 1 arrive,
  // never half a surrogate pair.
  virtual std::string Caption(Window window, int bufferChars) = 0;
  // GetClassName with a buffer of `bufferChars` UTF-16 units.
  virtual std::string ClassName(Window window, int bufferChars) = 0;
  virtual ProcessId OwnerProcess(Window window) = 0;
  // True when `process` runs with higher rights than this program (an elevated chat client
  // beside a Tavik that is not): the system then drops our messages to its windows.
  virtual bool RunsWithHigherRights(ProcessId process) = 0;

  // WM_GETTEXTLENGTH: the length in UTF-16 units.
  virtual LengthReply TextLength(Window window) = 0;
  // WM_GETTEXT with wParam = bufferChars: at most bufferChars - 1 UTF-16 units arrive; "" when
  // the window is gone or does not answer.
  virtual std::string GetText(Window window, int bufferChars) = 0;
  // WM_SETTEXT with the given wParam.
  virtual Reply SetText(Window window, std::uintptr_t wParam, const std::string& text) = 0;
  // PostMessage of a mouse message (wParam 0). Answered means it was queued.
  virtual Reply PostMouse(Window window, MouseMessage message, std::intptr_t lParam) = 0;

  virtual ScreenPoint CursorPos() = 0;
  virtual Window WindowAt(ScreenPoint point) = 0;
  // The window that has the keyboard focus (GetForegroundWindow); 0 when none has.
  virtual Window ForegroundWindow() = 0;
};

}  // namespace platform
