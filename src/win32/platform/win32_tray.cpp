// Shell_NotifyIconA around one icon of id 1.
#include "platform/win32_tray.h"

#include <shellapi.h>

#include <cstring>

namespace win32 {

namespace {
constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr char kWindowClass[] = "Tavik.TrayWindow";
}  // namespace

Win32Tray::Win32Tray(HINSTANCE instance) : instance_(instance) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Win32Tray::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  // A hidden top-level window (not message-only: those miss the shell's broadcasts).
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "Tavik tray", WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance_, this);
  icon_ = static_cast<HICON>(LoadImageA(instance_, "app", IMAGE_ICON,
                                        GetSystemMetrics(SM_CXSMICON),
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
  const std::size_t length = tip_.size() < platform::kTrayTipChars ? tip_.size()
                                                                    : platform::kTrayTipChars;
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
  try {
    if (tray && message == kCallbackMessage && tray->onMouse) {
      tray->onMouse(static_cast<unsigned>(LOWORD(lParam)));
      return 0;
    }
    if (tray && message == tray->taskbarCreated_ && tray->taskbarCreated_ != 0 && tray->shown_) {
      tray->Show(tray->tip_);
      return 0;
    }
  } catch (...) {
    // Nothing may cross back into the system's code.
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win32
