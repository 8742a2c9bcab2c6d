// The host's system services: pop-up menus, message boxes, the colour and file dialogs, the
// screen size, the monitors' work areas and the clipboard. Message boxes and the dialogs
// disable the program's other forms while they are open, as an application-modal box should.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Room for a long path with several folders in another script.
constexpr size_t kFileBufferUnits = 32768;

// The open or save dialog's settings for one request; the strings it points into live here.
class FileDialog {
 public:
  FileDialog(const ui::FileDialogRequest& request, HWND owner, DWORD flags)
      : filter_(FilterList(request.filter)),
        folder_(Wide(request.initialFolder)),
        extension_(Wide(request.defaultExtension)),
        file_(kFileBufferUnits, L'\0') {
    // A proposal too long to make a path is left out: the dialog may refuse to open with it,
    // and Wine's overruns its own buffers once the operator accepts it.
    const std::wstring name = Wide(request.fileName);
    if (folder_.size() + 1 + name.size() + 1 + extension_.size() < MAX_PATH) {
      std::copy(name.begin(), name.end(), file_.begin());
    }
    dialog_.lStructSize = sizeof dialog_;
    dialog_.hwndOwner = owner;
    dialog_.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
    dialog_.nFilterIndex = 1;
    dialog_.lpstrFile = file_.data();
    dialog_.nMaxFile = static_cast<DWORD>(file_.size());
    dialog_.lpstrInitialDir = folder_.empty() ? nullptr : folder_.c_str();
    dialog_.lpstrDefExt = extension_.empty() ? nullptr : extension_.c_str();
    dialog_.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | flags;
  }
  OPENFILENAMEW* Data() { return &dialog_; }
  HWND Owner() const { return dialog_.hwndOwner; }
  // The chosen path, or nothing when the operator cancelled or the dialog failed
  // (CommDlgExtendedError would tell why; either way there is no file).
  std::optional<std::string> Result(BOOL chosen) const {
    if (!chosen) return std::nullopt;
    const size_t length = std::find(file_.begin(), file_.end(), L'\0') - file_.begin();
    if (length == 0) return std::nullopt;
    return Utf8(std::wstring_view(file_.data(), length));
  }

 private:
  // "Text files (*.txt)|*.txt|..." as the dialog wants it: every part ended by a null and the
  // list by one more. A pair with an empty half would end the list early, so it is left out.
  static std::wstring FilterList(const std::string& filter) {
    std::vector<std::wstring> parts;
    for (size_t start = 0;;) {
      const size_t bar = filter.find('|', start);
      parts.push_back(Wide(filter.substr(start, bar == std::string::npos ? bar : bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    std::wstring list;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
      if (parts[i].empty() || parts[i + 1].empty()) continue;
      list += parts[i] + L'\0' + parts[i + 1] + L'\0';
    }
    if (!list.empty()) list += L'\0';
    return list;
  }

  std::wstring filter_;
  std::wstring folder_;
  std::wstring extension_;
  std::vector<wchar_t> file_;
  OPENFILENAMEW dialog_{};
};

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

// Takes out of the queue the presses and double-clicks of either button whose point is inside
// `screen`, so no window sees them (a release without its press clicks nothing).
void DropPressesInside(const RECT& screen) {
  for (const auto& [first, last] : {std::pair<UINT, UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK},
                                    std::pair<UINT, UINT>{WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}}) {
    MSG msg;
    // A press and a double-click at most; the bound only guards against a queue that would
    // not give the message up.
    for (int dropped = 0; dropped < 4 && PeekMessageW(&msg, nullptr, first, last, PM_NOREMOVE) &&
                          msg.message != first + 1 && PtInRect(&screen, msg.pt);
         ++dropped) {
      PeekMessageW(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
    }
  }
}

}  // namespace

ui::MenuItem* Win32Host::PopupMenu(ui::Form& owner, ui::MenuItem& menu,
                                   const ui::PopupRequest& request) {
  if (quitting_) return nullptr;
  FormWindow* window = WindowFor(owner);
  HWND hwnd = window ? window->Hwnd() : nullptr;
  // The point is in the owner's client area, so in its twips: at its DPI.
  const int dpi = hwnd ? window->Dpi() : SystemDpi();
  if (!hwnd) hwnd = hiddenOwner_;
  POINT at{};
  UINT flags = TPM_RETURNCMD | TPM_TOPALIGN;
  flags |= request.rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON;
  TPMPARAMS params{};
  params.cbSize = sizeof params;
  const bool beside = request.beside && window;
  if (beside) {
    // Below the rectangle at its left edge; the system puts it above instead where there is
    // no room below (TPM_VERTICAL), and never over the rectangle.
    const ui::Rect& r = *request.beside;
    params.rcExclude =
        RECT{TwipsToPixels(r.left, dpi), TwipsToPixels(r.top, dpi),
             TwipsToPixels(r.left + r.width, dpi), TwipsToPixels(r.top + r.height, dpi)};
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&params.rcExclude), 2);
    at = POINT{params.rcExclude.left, params.rcExclude.bottom};
    flags |= TPM_LEFTALIGN | TPM_VERTICAL;
  } else if (request.at) {
    at = POINT{TwipsToPixels(request.at->x, dpi), TwipsToPixels(request.at->y, dpi)};
    ClientToScreen(hwnd, &at);
  } else {
    GetCursorPos(&at);
  }
  if (!beside) flags |= request.centerOnPoint ? TPM_CENTERALIGN : TPM_LEFTALIGN;
  HMENU popup = menus_.BuildPopup(menu, request.defaultItem);
  // Without the foreground the menu would not close when the operator clicks elsewhere;
  // the WM_NULL afterwards is the documented companion of that fix.
  SetForegroundWindow(hwnd);
  if (beside) window->KeepMenuClearOf(params.rcExclude);
  const UINT id = static_cast<UINT>(
      TrackPopupMenuEx(popup, flags, at.x, at.y, hwnd, beside ? &params : nullptr));
  if (beside) {
    window->KeepMenuClearOf(std::nullopt);
    // The click that closed the menu stays queued for the window under it; on the rectangle
    // it would press the button again and open the menu anew.
    DropPressesInside(params.rcExclude);
  }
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

std::optional<std::string> Win32Host::OpenFileDialog(const ui::FileDialogRequest& request) {
  if (quitting_) return std::nullopt;
  FileDialog dialog(request, OwnerForDialogs(), 0);
  const std::vector<HWND> disabled = DisableOthers(dialog.Owner());
  const BOOL chosen = ::GetOpenFileNameW(dialog.Data());
  Enable(disabled);
  return dialog.Result(chosen);
}

std::optional<std::string> Win32Host::SaveFileDialog(const ui::FileDialogRequest& request) {
  if (quitting_) return std::nullopt;
  FileDialog dialog(request, OwnerForDialogs(), OFN_OVERWRITEPROMPT);
  const std::vector<HWND> disabled = DisableOthers(dialog.Owner());
  const BOOL chosen = ::GetSaveFileNameW(dialog.Data());
  Enable(disabled);
  return dialog.Result(chosen);
}

// The screen and its work areas are points of the screen's plane: at the system DPI (twips.h).
ui::Size Win32Host::ScreenSize() const {
  return ui::Size{PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), SystemDpi()),
                  PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), SystemDpi())};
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
