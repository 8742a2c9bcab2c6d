// GetAsyncKeyState and Raw Input behind Win32Keyboard. The keyboard and the mouse are
// registered with RIDEV_INPUTSINK on a message-only window of ours: WM_INPUT then comes for
// every key and button whichever program has the focus, and the input still goes to that
// program (raw input only observes). Windows sends none while a window of a process with
// higher rights has the focus; the foreground changes come from a WinEvent hook, out of
// context, so the program can tell when to read the key state instead. Both arrive through
// the message loop of the user-interface thread.
#include "win32_keyboard.h"

#include "win32/fault.h"
#include "win32/guarded.h"

namespace win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"Tavik.InputWindow";
constexpr USHORT kGenericDesktop = 0x01;
constexpr USHORT kMouseUsage = 0x02;
constexpr USHORT kKeyboardUsage = 0x06;

// The one keyboard whose hook is set: a WinEvent callback carries no pointer of ours.
Win32Keyboard* hooked = nullptr;

}  // namespace

Win32Keyboard::~Win32Keyboard() {
  if (foregroundHook_) UnhookWinEvent(foregroundHook_);
  if (hooked == this) hooked = nullptr;
  if (window_) {
    RAWINPUTDEVICE devices[2] = {{kGenericDesktop, kKeyboardUsage, RIDEV_REMOVE, nullptr},
                                 {kGenericDesktop, kMouseUsage, RIDEV_REMOVE, nullptr}};
    RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
    DestroyWindow(window_);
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
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &Win32Keyboard::WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ReportFault("Win32Keyboard", "the input window's class was not registered");
    return false;
  }
  window_ = CreateWindowExW(0, kWindowClass, L"Tavik input", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            instance, this);
  if (!window_) {
    ReportFault("Win32Keyboard", "the input window was not created");
    return false;
  }
  RAWINPUTDEVICE devices[2] = {{kGenericDesktop, kKeyboardUsage, RIDEV_INPUTSINK, window_},
                               {kGenericDesktop, kMouseUsage, RIDEV_INPUTSINK, window_}};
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

LRESULT CALLBACK Win32Keyboard::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* keyboard = reinterpret_cast<Win32Keyboard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return Guarded("Win32Keyboard", 0, [&]() -> LRESULT {
    if (keyboard && message == WM_INPUT) {
      keyboard->OnRawInput(reinterpret_cast<HRAWINPUT>(lParam));
    }
    // WM_INPUT too: the system frees the input's data in DefWindowProc.
    return DefWindowProcW(window, message, wParam, lParam);
  });
}

void CALLBACK Win32Keyboard::ForegroundHook(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  Guarded("Win32Keyboard", 0, [] {
    if (hooked && hooked->listener_.onForegroundChanged) hooked->listener_.onForegroundChanged();
    return 0;
  });
}

}  // namespace win32
