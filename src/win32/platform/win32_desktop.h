// The Windows side of platform::Desktop: other programs' windows through user32. Every message
// that waits for an answer goes through SendMessageTimeout with abort-if-hung, so a chat client
// that stops answering costs us at most the time-out, never a frozen panel; a message that
// fails or times out reads as 0 or as the empty text.
#pragma once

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

  int TextLength(platform::Window window) override;
  std::string GetText(platform::Window window, int bufferChars) override;
  void SetText(platform::Window window, std::uintptr_t wParam, const std::string& text) override;
  void PostMouse(platform::Window window, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam) override;

  platform::ScreenPoint CursorPos() override;
  platform::Window WindowAt(platform::ScreenPoint point) override;

 private:
  unsigned replyTimeoutMs_;
};

}  // namespace win32
