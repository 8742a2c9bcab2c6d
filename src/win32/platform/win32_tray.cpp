// Shell_NotifyIconW around one icon of id 1, and removing another program's by its window and
// id. The shell reports the icon's mouse events as our callback message with the mouse message
// in the low word of lParam; here, and only here, they become the tray events the program
// speaks of.
#include "platform/win32_tray.h"

#include <shellapi.h>

#include <cwchar>
#include <string_view>

#include "win32/text.h"

namespace win32 {

namespace {
constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr UINT kIconId = 1;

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

// A hidden top-level window (not message-only: those miss the shell's broadcasts).
Win32Tray::Win32Tray(HINSTANCE instance)
    : instance_(instance),
      window_("Win32Tray", L"Tavik tray", MessageWindow::Kind::Hidden, this, &Win32Tray::Handle) {}

// The window and the icon are made when the icon is first shown: most sessions never go to
// the tray, and the start-up does not wait for them.
bool Win32Tray::Prepare() {
  if (!window_.Prepare()) return false;
  if (!icon_) {
    icon_ =
        static_cast<HICON>(LoadImageW(instance_, L"app", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), 0));
  }
  if (taskbarCreated_ == 0) taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  return true;
}

Win32Tray::~Win32Tray() {
  Remove();
  if (icon_) DestroyIcon(icon_);
}

NOTIFYICONDATAW Win32Tray::Record() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_.Hwnd();
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = icon_;
  // The tip field of the classic record holds 63 UTF-16 units and its terminator; a pair
  // that does not fit whole is left out whole.
  const std::wstring wide = Wide(tip_);
  const std::wstring_view tip = WholeUnits(wide, platform::kTrayTipChars);
  std::wmemcpy(data.szTip, tip.data(), tip.size());
  data.szTip[tip.size()] = L'\0';
  return data;
}

void Win32Tray::Show(const std::string& tip) {
  tip_ = tip;
  if (!Prepare()) return;
  NOTIFYICONDATAW data = Record();
  // When the icon already exists the add fails and the modify sets the new tip.
  Shell_NotifyIconW(NIM_ADD, &data);
  Shell_NotifyIconW(NIM_MODIFY, &data);
  shown_ = true;
}

void Win32Tray::Notify(const std::string& title, const std::string& text) {
  if (!shown_) return;
  NOTIFYICONDATAW data = Record();
  data.uFlags |= NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  const std::wstring wideText = Wide(text);
  const std::wstring wideTitle = Wide(title);
  const std::wstring_view info = WholeUnits(wideText, 255);
  const std::wstring_view infoTitle = WholeUnits(wideTitle, 63);
  std::wmemcpy(data.szInfo, info.data(), info.size());
  data.szInfo[info.size()] = L'\0';
  std::wmemcpy(data.szInfoTitle, infoTitle.data(), infoTitle.size());
  data.szInfoTitle[infoTitle.size()] = L'\0';
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32Tray::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data = Record();
  Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

void Win32Tray::RemoveIconOf(std::uintptr_t window, unsigned id) {
  // The shell knows an icon by its window and id alone; the rest stays empty.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = reinterpret_cast<HWND>(window);
  data.uID = id;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

std::optional<LRESULT> Win32Tray::Handle(UINT message, WPARAM, LPARAM lParam) {
  if (message == kCallbackMessage) {
    if (onEvent) onEvent(EventOf(LOWORD(lParam)));
    return 0;
  }
  if (message == taskbarCreated_ && taskbarCreated_ != 0 && shown_) {
    Show(tip_);
    return 0;
  }
  return std::nullopt;
}

}  // namespace win32
