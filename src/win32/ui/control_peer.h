// The base of every control's window: creates the child window for a model control, keeps the
// common properties (caption, position, visibility, enabled state, colours, focus) in step
// with the model, and hands the form's WM_COMMAND / WM_DRAWITEM / WM_CTLCOLOR* traffic for
// that window to the kind-specific peer. Frames are drawn as group boxes with their children as
// siblings in the form's window, offset by the frame's position, so the dialog manager sees one
// flat tab order and one set of mnemonics. Positions, sizes and the font are at the DPI of the
// form's window, and follow it when it changes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/control.h"
#include "ui/peer.h"
#include "ui/report_controls.h"
#include "win32/ui/echo_guard.h"

namespace win32 {

class FormWindow;

class ControlPeer : public ui::Peer {
 public:
  ControlPeer(FormWindow& form, ui::Control& control);
  ~ControlPeer() override;
  ControlPeer(const ControlPeer&) = delete;
  ControlPeer& operator=(const ControlPeer&) = delete;

  // Creates the window; `newGroup` starts a new arrow-key group (WS_GROUP). A window that could
  // not be made is reported.
  void Create(int id, bool newGroup);
  // Stops mirroring: the model forgets this peer, and the peer its window, which goes with
  // the form's window.
  void Detach();

  HWND Hwnd() const { return hwnd_; }
  ui::Control* Model() const { return control_; }
  static ControlPeer* FromHwnd(HWND hwnd);

  void OnModelChanged(ui::Change what) final;
  void OnModelDestroyed() override;

  // Traffic from the form's window procedure. A notification that our own write to the window
  // set off is dropped here, before the kind-specific peer sees it.
  void Command(int code);
  virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
  // A WM_NOTIFY from the control: true when handled, with the answer in `result`.
  virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  // nullptr: let the system colour the control.
  virtual HBRUSH OnCtlColor(HDC dc);

  // Re-applies what depends on the containers (position, visibility, enabled state, colours).
  void Refresh();
  // A container's colour changed: only the look and the drawing follow it.
  void Repaint();
  // The form's window is at another DPI now: the font and the pixel bounds follow, the
  // model's twips stay as they are.
  virtual void OnDpiChanged();
  ui::Color Background() const;
  ui::Color Foreground() const;

 protected:
  virtual const wchar_t* ClassName() const = 0;
  virtual DWORD Style() const = 0;
  virtual DWORD ExStyle() const { return 0; }
  virtual bool HasCaption() const { return true; }
  virtual int ExtraHeight() const { return 0; }  // a combo's window includes its drop-down
  virtual HFONT Font() const;                    // the dialog font at the form's DPI
  // The width in pixels the caption needs to show whole in a window of `r`'s height (the
  // caption, the font and the DPI of the moment), or 0 when no width needs to change for it.
  virtual int WidthForCaption(const RECT& /*r*/) const { return 0; }
  int Dpi() const;  // the form's window's
  // Kind-specific state: everything once after creation, then one change at a time.
  virtual void SyncAll() {}
  virtual void Sync(ui::Change /*what*/) {}
  // For the Frame: its children follow it.
  virtual void AfterCommonChange(ui::Change /*what*/) {}

  // What the operator did in the window (EN_CHANGE, BN_CLICKED, ...); only when it is not the
  // echo of our own write.
  virtual void OnCommand(int /*code*/) {}
  // Hands the operator's change `what` to the model (`pass`) as one step of the echo rule,
  // then shows what the model kept: a handler the change raised may have changed it again.
  template <class F>
  void FromWindow(ui::Change what, F&& pass) {
    {
      EchoGuard passing(echo_, {what});
      pass();
    }
    if (!control_ || !hwnd_) return;  // a handler unloaded the form
    EchoGuard writing(echo_);
    Sync(what);
  }
  // Sets the window's text, unless it shows that text already (which keeps the caret where
  // the operator left it).
  void WriteWindowText(const std::string& text);
  void ApplyLook();  // plain (unthemed) drawing where the theme would ignore our colours

  FormWindow& form_;
  ui::Control* control_;
  HWND hwnd_ = nullptr;

 private:
  void Place();
  // Where the window goes in the form's client area: the model's bounds at the form's DPI,
  // widened to the right when the caption needs more (text_fit.h).
  RECT PixelBounds() const;
  void PlaceForCaption();  // again, only when its caption changes where it goes
  void DestroyOwnWindow();
  Echo echo_;
};

std::unique_ptr<ControlPeer> MakeControlPeer(FormWindow& form, ui::Control& control);

// One per kind, each in its own file.
std::unique_ptr<ControlPeer> MakeLabelPeer(FormWindow& form, ui::Label& label);
std::unique_ptr<ControlPeer> MakeTextBoxPeer(FormWindow& form, ui::TextBox& textBox);
std::unique_ptr<ControlPeer> MakeButtonPeer(FormWindow& form, ui::Button& button);
std::unique_ptr<ControlPeer> MakeCheckBoxPeer(FormWindow& form, ui::CheckBox& checkBox);
std::unique_ptr<ControlPeer> MakeOptionButtonPeer(FormWindow& form, ui::OptionButton& option);
std::unique_ptr<ControlPeer> MakeComboBoxPeer(FormWindow& form, ui::ComboBox& comboBox);
std::unique_ptr<ControlPeer> MakeListBoxPeer(FormWindow& form, ui::ListBox& listBox);
std::unique_ptr<ControlPeer> MakeFramePeer(FormWindow& form, ui::Frame& frame);
std::unique_ptr<ControlPeer> MakeImagePeer(FormWindow& form, ui::Image& image);
std::unique_ptr<ControlPeer> MakeStatusBarPeer(FormWindow& form, ui::StatusBar& bar);
std::unique_ptr<ControlPeer> MakeListViewPeer(FormWindow& form, ui::ListView& list);
std::unique_ptr<ControlPeer> MakeBarChartPeer(FormWindow& form, ui::BarChart& chart);

// The text a control's window shows now.
std::string WindowText(HWND hwnd);

}  // namespace win32
