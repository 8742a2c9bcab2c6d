// The notification-area icon, with a hidden window of its own that receives the icon's mouse
// messages and the shell's "TaskbarCreated" broadcast (the icon comes back when Explorer
// restarts).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "platform/message_window.h"
#include "platform/tray.h"

namespace win32 {

class Win32Tray : public platform::Tray {
 public:
  explicit Win32Tray(HINSTANCE instance);
  ~Win32Tray() override;
  Win32Tray(const Win32Tray&) = delete;
  Win32Tray& operator=(const Win32Tray&) = delete;

  void Show(const std::string& tip) override;
  void Remove() override;
  void Notify(const std::string& title, const std::string& text) override;
  void RemoveIconOf(std::uintptr_t window, unsigned id) override;

 private:
  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
  NOTIFYICONDATAW Record() const;
  // Makes the window and loads the icon, once; false when the window failed (reported then).
  bool Prepare();

  HINSTANCE instance_;
  MessageWindow window_;
  HICON icon_ = nullptr;
  UINT taskbarCreated_ = 0;
  bool shown_ = false;
  std::string tip_;
};

}  // namespace win32
