// Shell_NotifyIconA around one icon of id 1. The shell reports the icon's mouse events as our
// callback message with the mouse message in the low word of lParam; here, and only here, they
// become the tray events the program speaks of.
#include "platform/win32_tray.h"

#include <shellapi.h>

#include <cstring>

#include "win32/fault.h"
#include "win32/guarded.h"

namespace win32 {

namespace {
constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr char kWindowClass[] = "Tavik.TrayWindow";

platform::TrayEvent EventOf(UINT mouseMessage) {
  switch (mouseMessage) {
    case WM_LBUTTONDBLCLK:
      return platform::TrayEvent::DoubleClick;
    case WM_RBUTTONUP:
      return platform::TrayEvent::RightButtonUp;
    default:
      return platform::TrayEvent::Other;
  }
}

}  // namespace

Win32Tray::Win32Tray(HINSTANCE instance) : instance_(instance) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Win32Tray::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.lpszClassName = kWindowClass;
  // A second tray of this process finds the class registered by the first.
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ReportFault("Win32Tray", "the tray window's class was not registered");
  }
  // A hidden top-level window (not message-only: those miss the shell's broadcasts).
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "Tavik tray", WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance_, this);
  if (!window_) ReportFault("Win32Tray", "the tray window was not created");
  icon_ = static_cast<HICON>(LoadImageA(instance_, "app", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                        GetSystemMetrics(SM_CYSMICON), 0));
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

Win32Tray::~Win32Tray() {
  Remove();
  if (window_) DestroyWindow(window_);
  if (icon_) DestroyIcon(icon_);
}

NOTIFYICONDATAA Win32Tray::Record() const {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon_;
  // The tip field of the classic record holds 63 characters and its terminator.
  const std::size_t length =
      tip_.size() < platform::kTrayTipChars ? tip_.size() : platform::kTrayTipChars;
  std::memcpy(data.szTip, tip_.data(), length);
  data.szTip[length] = '\0';
  return data;
}

void Win32Tray::Show(const std::string& tip) {
  tip_ = tip;
  NOTIFYICONDATAA data = Record();
  // When the icon already exists the add fails and the modify sets the new tip.
  Shell_NotifyIconA(NIM_ADD, &data);
  Shell_NotifyIconA(NIM_MODIFY, &data);
  shown_ = true;
}

void Win32Tray::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAA data = Record();
  Shell_NotifyIconA(NIM_DELETE, &data);
  shown_ = false;
}

LRESULT CALLBACK Win32Tray::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* tray = reinterpret_cast<Win32Tray*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return Guarded("Win32Tray", 0, [&]() -> LRESULT {
    if (tray && message == kCallbackMessage) {
      if (tray->onEvent) tray->onEvent(EventOf(LOWORD(lParam)));
      return 0;
    }
    if (tray && message == tray->taskbarCreated_ && tray->taskbarCreated_ != 0 && tray->shown_) {
      tray->Show(tray->tip_);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  });
}

}  // namespace win32
