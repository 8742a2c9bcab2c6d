// The Windows side of platform::Keyboard: the system-wide key and mouse-button state, and the
// keys' and the left button's events through Raw Input, with the foreground changes.
#pragma once

#include <windows.h>

#include "platform/keyboard.h"
#include "platform/message_window.h"

namespace win32 {

class Win32Keyboard : public platform::Keyboard {
 public:
  Win32Keyboard();
  ~Win32Keyboard() override;
  Win32Keyboard(const Win32Keyboard&) = delete;
  Win32Keyboard& operator=(const Win32Keyboard&) = delete;

  std::int16_t AsyncKeyState(int virtualKey) override;
  bool Listen(platform::InputListener listener) override;

 private:
  static void CALLBACK ForegroundHook(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                      LONG child, DWORD thread, DWORD time);
  void OnRawInput(HRAWINPUT input);

  platform::InputListener listener_;
  MessageWindow window_;
  HWINEVENTHOOK foregroundHook_ = nullptr;
};

}  // namespace win32
