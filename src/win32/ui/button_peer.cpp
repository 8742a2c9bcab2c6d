// A Button: a push button. A button with its own back colour is drawn by us (BS_OWNERDRAW),
// since themed buttons ignore colours; it keeps its caption as window text for screen readers
// and automation, and takes Enter as a push button does (the dialog manager treats an
// owner-drawn button like a check box and would send Enter to the default button instead).
// clang-format off
#include <windows.h>
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/text_fit.h"

namespace win32 {
namespace {

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(FormWindow& form, ui::Button& button) : ControlPeer(form, button), button_(button) {}

  void OnCommand(int code) override {
    if (code == BN_CLICKED && control_) control_->Click();
  }
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  const wchar_t* ClassName() const override { return L"BUTTON"; }
  DWORD Style() const override { return WS_TABSTOP | ButtonType(); }
  int WidthForCaption(const RECT& /*r*/) const override {
    const std::wstring caption = Wide(button_.Caption());
    return caption.empty() ? 0 : ButtonWidth(Font(), caption, Dpi());
  }
  void SyncAll() override { SetWindowSubclass(hwnd_, EnterProc, 1, 0); }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Colors) SendMessageW(hwnd_, BM_SETSTYLE, ButtonType(), TRUE);
  }

 private:
  DWORD ButtonType() const {
    if (button_.BackColor()) return BS_OWNERDRAW;
    return button_.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }

  static LRESULT CALLBACK EnterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR data);

  ui::Button& button_;
};

LRESULT CALLBACK ButtonPeer::EnterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR) {
  return Guarded("ButtonPeer", 0, [&]() -> LRESULT {
    const bool ownerDrawn = (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(hwnd, EnterProc, id);
    } else if (ownerDrawn && message == WM_GETDLGCODE) {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    } else if (ownerDrawn && message == WM_KEYDOWN && wParam == VK_RETURN) {
      SendMessageW(hwnd, BM_CLICK, 0, 0);
      return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  });
}

bool ButtonPeer::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (!control_) return false;
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  FillRect(dc, &r, BrushFor(Background()));
  if (button_.isDefault || (item.itemState & ODS_FOCUS)) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = r;
  if (pushed) OffsetRect(&text, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : ToColorRef(Foreground()));
  HGDIOBJ oldFont = SelectObject(dc, Font());
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (item.itemState & ODS_NOACCEL) format |= DT_HIDEPREFIX;
  const std::string caption = control_->Caption();
  DrawTextW(dc, Wide(caption).c_str(), -1, &text, format);
  SelectObject(dc, oldFont);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    const int inset = MulDiv(3, Dpi(), USER_DEFAULT_SCREEN_DPI);
    InflateRect(&r, -inset, -inset);
    DrawFocusRect(dc, &r);
  }
  return true;
}

}  // namespace

std::unique_ptr<ControlPeer> MakeButtonPeer(FormWindow& form, ui::Button& button) {
  return std::make_unique<ButtonPeer>(form, button);
}

}  // namespace win32
