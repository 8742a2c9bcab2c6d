// A Frame: a group box. Its children are siblings in the form's window placed relative to the
// frame, so when the frame moves, hides or changes colour they are re-placed too; the frame's
// own back colour is painted by the form's background (a group box leaves its inside alone).
// On a coloured panel we draw the outline and caption ourselves: group boxes (themed or not,
// depending on the system) do not all honour the text colour of WM_CTLCOLORSTATIC.
// clang-format off
#include <windows.h>
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/form_window.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/text_fit.h"

namespace win32 {
namespace {

// Everything of the children that follows the frame; for a colour, only their drawing.
void RefreshChildren(const ui::Container& container, bool colorsOnly) {
  for (ui::Control* child : container.Controls()) {
    if (auto* peer = dynamic_cast<ControlPeer*>(child->GetPeer())) {
      if (colorsOnly) {
        peer->Repaint();
      } else {
        peer->Refresh();
      }
    }
    if (auto* frame = dynamic_cast<const ui::Frame*>(child)) RefreshChildren(*frame, colorsOnly);
  }
}

class FramePeer : public ControlPeer {
 public:
  FramePeer(FormWindow& form, ui::Frame& frame) : ControlPeer(form, frame), frame_(frame) {}

 protected:
  const wchar_t* ClassName() const override { return L"BUTTON"; }
  DWORD Style() const override { return BS_GROUPBOX; }
  int WidthForCaption(const RECT& /*r*/) const override {
    const std::wstring caption = Wide(frame_.Caption());
    return caption.empty() ? 0 : FrameCaptionWidth(Font(), caption, Dpi());
  }
  void SyncAll() override {
    SetWindowSubclass(hwnd_, FrameProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  void AfterCommonChange(ui::Change what) override {
    if (what != ui::Change::Bounds && what != ui::Change::Visible && what != ui::Change::Enabled &&
        what != ui::Change::Colors) {
      return;
    }
    RefreshChildren(frame_, what == ui::Change::Colors);
    InvalidateRect(form_.Hwnd(), nullptr, TRUE);
  }

 private:
  bool OwnLook() const {
    return control_ && (control_->ForeColor().has_value() || IsDark(Background()));
  }
  void Paint(HDC dc) const;
  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR data);

  ui::Frame& frame_;
};

void FramePeer::Paint(HDC dc) const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  HGDIOBJ oldFont = SelectObject(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT outline = client;
  outline.top += metrics.tmHeight / 2;
  DrawEdge(dc, &outline, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = Wide(control_->Caption());
  if (!caption.empty()) {
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
    const int indent = metrics.tmAveCharWidth;
    text = RECT{indent, 0, indent + (text.right - text.left) + 4, metrics.tmHeight};
    FillRect(dc, &text, BrushFor(Background()));
    SetBkMode(dc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    SetTextColor(dc, enabled ? ToColorRef(Foreground()) : GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_SINGLELINE | DT_CENTER;
    if (SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    DrawTextW(dc, caption.c_str(), -1, &text, format);
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK FramePeer::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data) {
  return Guarded("FramePeer", 0, [&]() -> LRESULT {
    auto* self = reinterpret_cast<FramePeer*>(data);
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(hwnd, FrameProc, id);
    } else if (ControlPeer::FromHwnd(hwnd) == self && self->OwnLook()) {
      if (message == WM_ERASEBKGND) return 1;
      if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      if (message == WM_ENABLE || message == WM_SETTEXT || message == WM_UPDATEUISTATE) {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
      }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  });
}

}  // namespace

std::unique_ptr<ControlPeer> MakeFramePeer(FormWindow& form, ui::Frame& frame) {
  return std::make_unique<FramePeer>(form, frame);
}

}  // namespace win32
