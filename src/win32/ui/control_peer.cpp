// The common half of every control's window. Positions, visibility and the enabled state of a
// control inside a frame depend on the frame too, so they are computed from the model's chain
// of containers each time rather than remembered; so is every pixel, from the twips at the
// form's DPI of the moment.
#include "win32/ui/control_peer.h"

#include "ui/form.h"
#include "win32/text.h"
#include "win32/ui/form_window.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/text_fit.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

namespace win32 {
namespace {

// How far a control stays inside its frame's edge when it is widened: the group box's line and
// a pixel of air, at 96 DPI.
constexpr int kFrameInset = 4;

const ui::Frame* FrameOf(const ui::Control& control) {
  return dynamic_cast<const ui::Frame*>(&control.Parent());
}

// Pixel offset of a container's coordinates inside the form's client area at `dpi`.
POINT OriginOf(const ui::Container& container, int dpi) {
  const auto* frame = dynamic_cast<const ui::Frame*>(&container);
  if (!frame) return POINT{0, 0};
  POINT outer = OriginOf(frame->Parent(), dpi);
  return POINT{outer.x + TwipsToPixels(frame->Left(), dpi),
               outer.y + TwipsToPixels(frame->Top(), dpi)};
}

bool ShownInModel(const ui::Control& control) {
  const ui::Frame* frame = FrameOf(control);
  return control.Visible() && (!frame || ShownInModel(*frame));
}

bool EnabledInModel(const ui::Control& control) {
  const ui::Frame* frame = FrameOf(control);
  return control.Enabled() && (!frame || EnabledInModel(*frame));
}

ui::Color BackgroundBehind(const ui::Control& control) {
  if (const ui::Frame* frame = FrameOf(control)) {
    return frame->BackColor() ? *frame->BackColor() : BackgroundBehind(*frame);
  }
  return control.OwnerForm().BackColor();
}

}  // namespace

ControlPeer::ControlPeer(FormWindow& form, ui::Control& control)
    : form_(form), control_(&control) {}

ControlPeer::~ControlPeer() {
  DestroyOwnWindow();
  Detach();
}

void ControlPeer::DestroyOwnWindow() {
  if (hwnd_ && IsWindow(hwnd_)) {
    form_.Tips().Forget(hwnd_);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  hwnd_ = nullptr;
}

void ControlPeer::Create(int id, bool newGroup) {
  // No WS_CLIPSIBLINGS, as in a dialog template: a frame's group box sits above its
  // children in the Z order and only draws its outline and caption.
  DWORD style = WS_CHILD | Style();
  if (newGroup) style |= WS_GROUP;
  const RECT r = PixelBounds();
  const std::string caption = HasCaption() ? control_->Caption() : std::string();
  hwnd_ = CreateWindowExW(ExStyle(), ClassName(), Wide(caption).c_str(), style, r.left, r.top,
                          r.right - r.left, r.bottom - r.top + ExtraHeight(), form_.Hwnd(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) {
    form_.Host().Report("the window of control " + control_->Name() + " of form " +
                        control_->OwnerForm().Name() + " was not created");
    return;
  }
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  control_->SetPeer(this);
  {
    EchoGuard writing(echo_);
    SyncAll();
  }
  // A tip given before the form was loaded.
  form_.Tips().Set(form_.Hwnd(), hwnd_, control_->ToolTip());
  ApplyLook();
  EnableWindow(hwnd_, EnabledInModel(*control_));
  if (ShownInModel(*control_)) ShowWindow(hwnd_, SW_SHOWNA);
}

void ControlPeer::Detach() {
  if (control_ && control_->GetPeer() == this) control_->SetPeer(nullptr);
  control_ = nullptr;
  // The form's window takes this one with it; a stale handle could name a new window later.
  if (hwnd_ && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
}

ControlPeer* ControlPeer::FromHwnd(HWND hwnd) {
  return hwnd ? reinterpret_cast<ControlPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

void ControlPeer::OnModelDestroyed() {
  control_ = nullptr;
  DestroyOwnWindow();
}

void ControlPeer::Command(int code) {
  if (echo_.Writing() || !control_) return;
  OnCommand(code);
}

void ControlPeer::OnModelChanged(ui::Change what) {
  // The echo of a change that came from the window: the window shows it already.
  if (!control_ || !hwnd_ || echo_.Passing(what)) return;
  switch (what) {
    case ui::Change::Caption:
      if (HasCaption()) {
        WriteWindowText(control_->Caption());
        PlaceForCaption();
      }
      break;
    case ui::Change::Bounds:
      Place();
      break;
    case ui::Change::Visible:
      ShowWindow(hwnd_, ShownInModel(*control_) ? SW_SHOWNA : SW_HIDE);
      break;
    case ui::Change::Enabled:
      EnableWindow(hwnd_, EnabledInModel(*control_));
      break;
    case ui::Change::Colors:
      ApplyLook();
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    case ui::Change::Focus:
      if (IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_)) ::SetFocus(hwnd_);
      break;
    case ui::Change::ToolTip:
      form_.Tips().Set(form_.Hwnd(), hwnd_, control_->ToolTip());
      break;
    default:
      break;
  }
  {
    EchoGuard writing(echo_);
    Sync(what);
  }
  AfterCommonChange(what);
}

void ControlPeer::Refresh() {
  if (!control_ || !hwnd_) return;
  Place();
  EnableWindow(hwnd_, EnabledInModel(*control_));
  ShowWindow(hwnd_, ShownInModel(*control_) ? SW_SHOWNA : SW_HIDE);
  ApplyLook();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void ControlPeer::Repaint() {
  if (!control_ || !hwnd_) return;
  ApplyLook();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void ControlPeer::OnDpiChanged() {
  if (!control_ || !hwnd_) return;
  // The font first: a combo box and a list box measure their rows with it.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  Place();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

int ControlPeer::Dpi() const { return form_.Dpi(); }

HFONT ControlPeer::Font() const { return DialogFont(Dpi()); }

void ControlPeer::Place() {
  const RECT r = PixelBounds();
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top + ExtraHeight(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlPeer::PlaceForCaption() {
  // A new text may need more room, or less of what it was given; most captions that change
  // (a status line, a count) fit where they are, and the window stays as it is.
  const RECT r = PixelBounds();
  RECT now{};
  GetWindowRect(hwnd_, &now);
  MapWindowPoints(nullptr, form_.Hwnd(), reinterpret_cast<POINT*>(&now), 2);
  if (r.left != now.left || r.top != now.top || r.right != now.right) Place();
}

RECT ControlPeer::PixelBounds() const {
  const int dpi = Dpi();
  RECT r = ToPixels(control_->Bounds(), dpi);  // in its container
  const int need = WidthForCaption(r);
  if (need > r.right - r.left) {
    // The room on the right: the container's inside, up to the nearest neighbour beside it.
    const ui::Container& parent = control_->Parent();
    LONG limit = 0;
    if (const auto* frame = dynamic_cast<const ui::Frame*>(&parent)) {
      limit = TwipsToPixels(frame->Width(), dpi) - MulDiv(kFrameInset, dpi, 96);
    } else {
      RECT client{};
      GetClientRect(form_.Hwnd(), &client);
      limit = client.right;
    }
    for (const ui::Control* sibling : parent.Controls()) {
      if (sibling == control_) continue;
      const RECT s = ToPixels(sibling->Bounds(), dpi);
      const bool beside = s.top < r.bottom && s.bottom > r.top;
      if (beside && s.left >= r.right && s.left < limit) limit = s.left;
    }
    r = Widened(r, need, limit);
  }
  const POINT origin = OriginOf(control_->Parent(), dpi);
  OffsetRect(&r, origin.x, origin.y);
  return r;
}

ui::Color ControlPeer::Background() const {
  if (!control_) return SystemColor(COLOR_BTNFACE);
  return control_->BackColor() ? *control_->BackColor() : BackgroundBehind(*control_);
}

ui::Color ControlPeer::Foreground() const {
  if (control_ && control_->ForeColor()) return *control_->ForeColor();
  return IsDark(Background()) ? ui::Rgb(255, 255, 255) : SystemColor(COLOR_BTNTEXT);
}

HBRUSH ControlPeer::OnCtlColor(HDC dc) {
  const ui::Color back = Background();
  SetTextColor(dc, ToColorRef(Foreground()));
  SetBkColor(dc, ToColorRef(back));
  return BrushFor(back);
}

std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return std::string();
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return Utf8(text);
}

void ControlPeer::WriteWindowText(const std::string& text) {
  if (WindowText(hwnd_) == text) return;
  EchoGuard writing(echo_);
  SetWindowTextW(hwnd_, Wide(text).c_str());
}

void ControlPeer::ApplyLook() {
  const ui::ControlKind kind = control_ ? control_->Kind() : ui::ControlKind::Label;
  const bool themedText = kind == ui::ControlKind::CheckBox ||
                          kind == ui::ControlKind::OptionButton || kind == ui::ControlKind::Frame;
  if (!themedText) return;
  // Themed check boxes, option buttons and group boxes draw their text in the theme's colour,
  // which is unreadable on the grey panel; plain drawing honours WM_CTLCOLORSTATIC.
  const bool custom = control_->ForeColor().has_value() || IsDark(Background());
  SetPlainLook(hwnd_, custom);
}

std::unique_ptr<ControlPeer> MakeControlPeer(FormWindow& form, ui::Control& control) {
  switch (control.Kind()) {
    case ui::ControlKind::Label:
      return MakeLabelPeer(form, static_cast<ui::Label&>(control));
    case ui::ControlKind::TextBox:
      return MakeTextBoxPeer(form, static_cast<ui::TextBox&>(control));
    case ui::ControlKind::Button:
      return MakeButtonPeer(form, static_cast<ui::Button&>(control));
    case ui::ControlKind::CheckBox:
      return MakeCheckBoxPeer(form, static_cast<ui::CheckBox&>(control));
    case ui::ControlKind::OptionButton:
      return MakeOptionButtonPeer(form, static_cast<ui::OptionButton&>(control));
    case ui::ControlKind::ComboBox:
      return MakeComboBoxPeer(form, static_cast<ui::ComboBox&>(control));
    case ui::ControlKind::ListBox:
      return MakeListBoxPeer(form, static_cast<ui::ListBox&>(control));
    case ui::ControlKind::Frame:
      return MakeFramePeer(form, static_cast<ui::Frame&>(control));
    case ui::ControlKind::Image:
      return MakeImagePeer(form, static_cast<ui::Image&>(control));
    case ui::ControlKind::StatusBar:
      return MakeStatusBarPeer(form, static_cast<ui::StatusBar&>(control));
    case ui::ControlKind::ListView:
      return MakeListViewPeer(form, static_cast<ui::ListView&>(control));
    case ui::ControlKind::BarChart:
      return MakeBarChartPeer(form, static_cast<ui::BarChart&>(control));
  }
  return nullptr;
}

}  // namespace win32
