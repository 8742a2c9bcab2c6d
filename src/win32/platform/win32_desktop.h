// The Windows side of platform::Desktop: other programs' windows through user32. Every message
// that waits for an answer goes through SendMessageTimeout with abort-if-hung, so a chat client
// that stops answering costs us at most the time-out, never a frozen panel. A message that
// fails says why (gone, no answer, refused); a text that could not be read is empty. Texts go
// and come as UTF-16 (the wide messages), so a buffer of n characters is n UTF-16 units, and a
// cut through a surrogate pair leaves the whole pair out.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/desktop.h"

namespace win32 {

class Win32Desktop : public platform::Desktop {
 public:
  // `replyTimeoutMs`: how long a message to another window may wait for its answer.
  explicit Win32Desktop(unsigned replyTimeoutMs = 1000) : replyTimeoutMs_(replyTimeoutMs) {}

  platform::Window FirstTopLevel() override;
  platform::Window NextTopLevel(platform::Window window) override;
  platform::Window FindTopLevel(const std::string& caption) override;
  platform::Window FindChild(platform::Window parent, const std::string& name,
                             bool byClass) override;
  void EnumDescendants(platform::Window window,
                       const std::function<bool(platform::Window)>& visit) override;

  std::string Caption(platform::Window window, int bufferChars) override;
  std::string ClassName(platform::Window window, int bufferChars) override;
  platform::ProcessId OwnerProcess(platform::Window window) override;
  bool RunsWithHigherRights(platform::ProcessId process) override;

  platform::LengthReply TextLength(platform::Window window) override;
  std::string GetText(platform::Window window, int bufferChars) override;
  platform::Reply SetText(platform::Window window, std::uintptr_t wParam,
                          const std::string& text) override;
  platform::Reply PostMouse(platform::Window window, platform::MouseMessage message,
                            std::intptr_t lParam) override;

  platform::ScreenPoint CursorPos() override;
  platform::Window WindowAt(platform::ScreenPoint point) override;
  platform::Window ForegroundWindow() override;

 private:
  unsigned replyTimeoutMs_;
  std::vector<HWND> topLevels_;   // the top-level windows when the current walk began
  std::size_t nextTopLevel_ = 0;  // the snapshot's entry after the walk's last window
};

// What a failed SendMessageTimeout or PostMessage means, from its last error and whether the
// window still exists: access denied is the system dropping a message to a program with higher
// rights (User Interface Privilege Isolation); an invalid handle or a window that is no more is
// gone; a time-out or anything else is no answer.
platform::Reply FailedReply(unsigned long lastError, bool windowExists);

}  // namespace win32
