// A Button: a push button. A button with its own back colour is drawn by us (BS_OWNERDRAW),
// since themed buttons ignore colours; it keeps its caption as window text for screen readers
// and automation.
#include "win32/ui/control_peer.h"

#include "win32/ui/gdi_cache.h"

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
  const char* ClassName() const override { return "BUTTON"; }
  DWORD Style() const override { return WS_TABSTOP | ButtonType(); }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Colors) SendMessageA(hwnd_, BM_SETSTYLE, ButtonType(), TRUE);
  }

 private:
  DWORD ButtonType() const {
    if (button_.BackColor()) return BS_OWNERDRAW;
    return button_.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }

  ui::Button& button_;
};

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
  HGDIOBJ oldFont = SelectObject(dc, DialogFont());
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (item.itemState & ODS_NOACCEL) format |= DT_HIDEPREFIX;
  const std::string caption = control_->Caption();
  DrawTextA(dc, caption.c_str(), -1, &text, format);
  SelectObject(dc, oldFont);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    InflateRect(&r, -3, -3);
    DrawFocusRect(dc, &r);
  }
  return true;
}

}  // namespace

std::unique_ptr<ControlPeer> MakeButtonPeer(FormWindow& form, ui::Button& button) {
  return std::make_unique<ButtonPeer>(form, button);
}

}  // namespace win32
