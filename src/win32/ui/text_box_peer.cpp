// A TextBox: an EDIT control, single-line, multi-line or password. What the operator types
// goes to the model as it happens (EN_CHANGE); text set from code is written only when it
// differs from what the window shows, so the operator's caret stays put.
#include "win32/ui/control_peer.h"

namespace win32 {
namespace {

class TextBoxPeer : public ControlPeer {
 public:
  TextBoxPeer(FormWindow& form, ui::TextBox& textBox) : ControlPeer(form, textBox), box_(textBox) {}

  void OnCommand(int code) override {
    if (code != EN_CHANGE) return;
    FromWindow(ui::Change::Text, [&] { box_.SetText(WindowText(hwnd_)); });
  }
  HBRUSH OnCtlColor(HDC dc) override {
    // Edits keep the system's colours unless the form gives them their own.
    if (!control_ || (!control_->BackColor() && !control_->ForeColor())) return nullptr;
    return ControlPeer::OnCtlColor(dc);
  }

 protected:
  const char* ClassName() const override { return "EDIT"; }
  DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
  bool HasCaption() const override { return false; }
  DWORD Style() const override {
    DWORD style = WS_TABSTOP;
    switch (box_.GetStyle()) {
      case ui::TextBox::Style::MultiLine:
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
        break;
      case ui::TextBox::Style::Password:
        style |= ES_PASSWORD | ES_AUTOHSCROLL;
        break;
      case ui::TextBox::Style::SingleLine:
        style |= ES_AUTOHSCROLL;
        break;
    }
    if (box_.readOnly) style |= ES_READONLY;
    return style;
  }
  void SyncAll() override {
    SendMessageA(hwnd_, EM_SETLIMITTEXT,
                 static_cast<WPARAM>(box_.maxLength > 0 ? box_.maxLength : 0), 0);
    WriteWindowText(box_.Text());
  }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Selection) {
      const int start = box_.SelStart();
      SendMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(start),
                   static_cast<LPARAM>(start + box_.SelLength()));
      return;
    }
    if (what != ui::Change::Text) return;
    // maxLength and readOnly are plain fields: pick up any change with the next text.
    SendMessageA(hwnd_, EM_SETREADONLY, box_.readOnly ? TRUE : FALSE, 0);
    SendMessageA(hwnd_, EM_SETLIMITTEXT,
                 static_cast<WPARAM>(box_.maxLength > 0 ? box_.maxLength : 0), 0);
    WriteWindowText(box_.Text());
  }

 private:
  ui::TextBox& box_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeTextBoxPeer(FormWindow& form, ui::TextBox& textBox) {
  return std::make_unique<TextBoxPeer>(form, textBox);
}

}  // namespace win32
