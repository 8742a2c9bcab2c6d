// The host's system services: pop-up menus, message boxes, the colour dialog, the screen size,
// the monitors' work areas and the clipboard. Message boxes and the colour dialog disable the
// program's other forms while they are open, as an application-modal box should.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/menu.h"
#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/form_window.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

// clang-format off
#include <commdlg.h>  // needs <windows.h>, which win32_host.h includes
// clang-format on

namespace win32 {
namespace {

UINT ButtonFlags(ui::MsgButtons buttons) {
  switch (buttons) {
    case ui::MsgButtons::Ok:
      return MB_OK;
    case ui::MsgButtons::OkCancel:
      return MB_OKCANCEL;
    case ui::MsgButtons::YesNo:
      return MB_YESNO;
    case ui::MsgButtons::YesNoCancel:
      return MB_YESNOCANCEL;
    case ui::MsgButtons::RetryCancel:
      return MB_RETRYCANCEL;
  }
  return MB_OK;
}

UINT IconFlags(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::None:
      return 0;
    case ui::MsgIcon::Critical:
      return MB_ICONHAND;
    case ui::MsgIcon::Question:
      return MB_ICONQUESTION;
    case ui::MsgIcon::Exclamation:
      return MB_ICONEXCLAMATION;
    case ui::MsgIcon::Information:
      return MB_ICONASTERISK;
  }
  return 0;
}

struct WorkArea {
  RECT rect;
  bool primary;
};

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* areas = reinterpret_cast<std::vector<WorkArea>*>(data);
  return Guarded("WorkAreas", FALSE, [&]() -> BOOL {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
      areas->push_back({info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
  });
}

ui::MsgResult ResultOf(int answer) {
  switch (answer) {
    case IDOK:
      return ui::MsgResult::Ok;
    case IDYES:
      return ui::MsgResult::Yes;
    case IDNO:
      return ui::MsgResult::No;
    case IDRETRY:
      return ui::MsgResult::Retry;
    default:
      return ui::MsgResult::Cancel;
  }
}

}  // namespace

ui::MenuItem* Win32Host::PopupMenu(ui::Form& owner, ui::MenuItem& menu,
                                   const ui::PopupRequest& request) {
  if (quitting_) return nullptr;
  HWND hwnd = WindowOf(owner);
  if (!hwnd) hwnd = hiddenOwner_;
  POINT at{};
  if (request.at) {
    at = POINT{TwipsToPixels(request.at->x), TwipsToPixels(request.at->y)};
    ClientToScreen(hwnd, &at);
  } else {
    GetCursorPos(&at);
  }
  UINT flags = TPM_RETURNCMD | TPM_TOPALIGN;
  flags |= request.centerOnPoint ? TPM_CENTERALIGN : TPM_LEFTALIGN;
  flags |= request.rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON;
  HMENU popup = menus_.BuildPopup(menu, request.defaultItem);
  // Without the foreground the menu would not close when the operator clicks elsewhere;
  // the WM_NULL afterwards is the documented companion of that fix.
  SetForegroundWindow(hwnd);
  const UINT id = static_cast<UINT>(TrackPopupMenuEx(popup, flags, at.x, at.y, hwnd, nullptr));
  PostMessageW(hwnd, WM_NULL, 0, 0);
  menus_.Destroy(popup);
  ui::MenuItem* chosen = id ? menus_.ItemOf(id) : nullptr;
  if (chosen) chosen->Click();
  return chosen;
}

ui::MsgResult Win32Host::MsgBox(const std::string& text, ui::MsgButtons buttons, ui::MsgIcon icon,
                                const std::string& title) {
  if (quitting_) return ui::MsgResult::Cancel;
  HWND owner = OwnerForDialogs();
  const std::vector<HWND> disabled = DisableOthers(owner);
  UINT flags = ButtonFlags(buttons) | IconFlags(icon) | MB_SETFOREGROUND;
  if (!owner) flags |= MB_TASKMODAL;
  const int answer = ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), flags);
  Enable(disabled);
  return ResultOf(answer);
}

std::optional<ui::Color> Win32Host::PickColor(ui::Color initial) {
  if (quitting_) return std::nullopt;
  static COLORREF customColors[16] = {};
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = OwnerForDialogs();
  choose.rgbResult = static_cast<COLORREF>(initial);
  choose.lpCustColors = customColors;
  choose.Flags = CC_RGBINIT;
  const std::vector<HWND> disabled = DisableOthers(choose.hwndOwner);
  const BOOL chosen = ::ChooseColorW(&choose);
  Enable(disabled);
  if (!chosen) return std::nullopt;
  return static_cast<ui::Color>(choose.rgbResult);
}

ui::Size Win32Host::ScreenSize() const {
  return ui::Size{PixelsToTwips(GetSystemMetrics(SM_CXSCREEN)),
                  PixelsToTwips(GetSystemMetrics(SM_CYSCREEN))};
}

std::vector<ui::Rect> Win32Host::WorkAreas() const {
  std::vector<WorkArea> found;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&found));
  // The primary monitor's first, the others in the system's order.
  std::stable_partition(found.begin(), found.end(), [](const WorkArea& a) { return a.primary; });
  std::vector<ui::Rect> areas;
  for (const WorkArea& area : found) areas.push_back(ToTwips(area.rect));
  if (areas.empty()) {
    RECT primary{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0)) areas.push_back(ToTwips(primary));
  }
  return areas;
}

void Win32Host::SetClipboardText(const std::string& text) {
  // Another program may hold the clipboard for a moment; try a few times.
  bool open = OpenClipboard(hiddenOwner_) != FALSE;
  for (int attempt = 0; attempt < 10 && !open; ++attempt) {
    Sleep(10);
    open = OpenClipboard(hiddenOwner_) != FALSE;
  }
  if (!open) return;
  EmptyClipboard();
  // CF_UNICODETEXT: the system makes the ANSI and OEM forms for the programs that ask for them.
  const std::wstring wide = Wide(text);
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      memcpy(data, wide.c_str(), bytes);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

}  // namespace win32
