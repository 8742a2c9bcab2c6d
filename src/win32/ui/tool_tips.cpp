// A form's tooltip window. The text is handed over with each change (no LPSTR_TEXTCALLBACK),
// so the tooltip never calls back into us and needs no guarded procedure of ours.
#include "win32/ui/tool_tips.h"

// clang-format off
#include <commctrl.h>  // needs <windows.h>, which tool_tips.h includes
// clang-format on

#include "win32/text.h"
#include "win32/ui/gdi_cache.h"

namespace win32 {
namespace {

TTTOOLINFOW ToolOf(HWND form, HWND control) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  return tool;
}

}  // namespace

ToolTips::~ToolTips() { Destroy(); }

bool ToolTips::Make(HWND form) {
  if (tip_ && IsWindow(tip_)) return true;
  // Owned by the form, so it stays above it; TTS_ALWAYSTIP: the operator's main window is
  // rarely the active one (the chat client is), and the tips must show all the same.
  // TTS_NOPREFIX keeps an & in a tip as it is.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
  form_ = form;
  tools_.clear();
  if (tip_ && dpi_) SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(TipFont(dpi_)), FALSE);
  return tip_ != nullptr;
}

void ToolTips::SetDpi(int dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  if (tip_ && IsWindow(tip_)) {
    SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(TipFont(dpi_)), TRUE);
  }
}

void ToolTips::Set(HWND form, HWND control, const std::string& text) {
  if (!form || !control) return;
  if (text.empty()) {
    Forget(control);
    return;
  }
  if (!Make(form)) return;
  std::wstring wide = Wide(text);
  TTTOOLINFOW tool = ToolOf(form, control);
  tool.lpszText = wide.data();
  if (tools_.count(control)) {
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    tools_.insert(control);
  }
}

void ToolTips::Forget(HWND control) {
  if (!tip_ || !tools_.erase(control)) return;
  TTTOOLINFOW tool = ToolOf(form_, control);
  SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ToolTips::Destroy() {
  // The form's window would take its owned tooltip along, but the handle must not outlive it.
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = nullptr;
  form_ = nullptr;
  tools_.clear();
}

}  // namespace win32
