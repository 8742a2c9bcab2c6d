// GetAsyncKeyState and Raw Input behind Win32Keyboard. The keyboard and the mouse are
// registered with RIDEV_INPUTSINK on a message-only window of ours: WM_INPUT then comes for
// every key and button whichever program has the focus, and the input still goes to that
// program (raw input only observes). Windows sends none while a window of a process with
// higher rights has the focus; the foreground changes come from a WinEvent hook, out of
// context, so the program can tell when to read the key state instead. Both arrive through
// the message loop of the user-interface thread.
#include "win32_keyboard.h"

#include "win32/guarded.h"

namespace win32 {

namespace {

constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kMouseUsage = 0x02;
constexpr USHORT kKeyboardUsage = 0x06;

// The one keyboard whose hook is set: a WinEvent callback carries no pointer of ours.
Win32Keyboard* hooked = nullptr;

}  // namespace

Win32Keyboard::Win32Keyboard()
    : window_("Win32Keyboard", L"Tavik input", MessageWindow::Kind::MessageOnly,
              [this](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                // Then on to DefWindowProc, which frees the input's data.
                if (message == WM_INPUT) OnRawInput(reinterpret_cast<HRAWINPUT>(lParam));
                return std::nullopt;
              }) {}

Win32Keyboard::~Win32Keyboard() {
  if (foregroundHook_) UnhookWinEvent(foregroundHook_);
  if (hooked == this) hooked = nullptr;
  if (window_.Hwnd()) {
    RAWINPUTDEVICE devices[2] = {{kGenericDesktop, kKeyboardUsage, RIDEV_REMOVE, nullptr},
                                 {kGenericDesktop, kMouseUsage, RIDEV_REMOVE, nullptr}};
    RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
  }
}

std::int16_t Win32Keyboard::AsyncKeyState(int virtualKey) {
  return static_cast<std::int16_t>(GetAsyncKeyState(virtualKey));
}

bool Win32Keyboard::Listen(platform::InputListener listener) {
  listener_ = std::move(listener);
  if (!hooked) {
    hooked = this;
    foregroundHook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                      &Win32Keyboard::ForegroundHook, 0, 0, WINEVENT_OUTOFCONTEXT);
  }
  if (!window_.Prepare()) return false;
  RAWINPUTDEVICE devices[2] = {{kGenericDesktop, kKeyboardUsage, RIDEV_INPUTSINK, window_.Hwnd()},
                               {kGenericDesktop, kMouseUsage, RIDEV_INPUTSINK, window_.Hwnd()}};
  // A system without raw input (or one that refuses it) leaves the key state to be read.
  return RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE)) != FALSE;
}

void Win32Keyboard::OnRawInput(HRAWINPUT handle) {
  RAWINPUT input{};
  UINT size = sizeof(input);
  const UINT read = GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER));
  if (read == static_cast<UINT>(-1) || read < sizeof(RAWINPUTHEADER) || !listener_.onInput) {
    return;
  }
  using Kind = platform::InputEvent::Kind;
  if (input.header.dwType == RIM_TYPEKEYBOARD) {
    const RAWKEYBOARD& key = input.data.keyboard;
    // 0xFF: the keyboard's fake keys around some sequences, no key of their own.
    if (key.VKey == 0 || key.VKey >= 0xFF) return;
    const bool up = (key.Flags & RI_KEY_BREAK) != 0;
    const bool right = key.VKey == VK_CONTROL && (key.Flags & RI_KEY_E0) != 0;
    listener_.onInput({up ? Kind::KeyUp : Kind::KeyDown, key.VKey, right});
  } else if (input.header.dwType == RIM_TYPEMOUSE) {
    // Every move comes too; only the left button's press is told.
    if ((input.data.mouse.usButtonFlags & RI_MOUSE_LEFT_BUTTON_DOWN) != 0) {
      listener_.onInput({Kind::LeftButtonDown, 0, false});
    }
  }
}

void CALLBACK Win32Keyboard::ForegroundHook(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  Guarded("Win32Keyboard", 0, [] {
    if (hooked && hooked->listener_.onForegroundChanged) hooked->listener_.onForegroundChanged();
    return 0;
  });
}

}  // namespace win32
