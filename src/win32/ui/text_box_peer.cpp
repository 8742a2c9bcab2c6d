// A TextBox: an EDIT control, single-line, multi-line or password. What the operator types
// goes to the model as it happens (EN_CHANGE); text set from code is written only when it
// differs from what the window shows, so the operator's caret stays put.
#include <algorithm>
#include <string_view>

#include "win32/text.h"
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
  const wchar_t* ClassName() const override { return L"EDIT"; }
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
    SendMessageW(hwnd_, EM_SETLIMITTEXT,
                 static_cast<WPARAM>(box_.maxLength > 0 ? box_.maxLength : 0), 0);
    WriteWindowText(box_.Text());
  }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Selection) {
      // The model counts bytes of its UTF-8 text, the window UTF-16 units.
      const std::string_view text = box_.Text();
      const auto start = static_cast<size_t>(std::max(0, box_.SelStart()));
      const auto end = start + static_cast<size_t>(std::max(0, box_.SelLength()));
      SendMessageW(hwnd_, EM_SETSEL, Wide(text.substr(0, std::min(start, text.size()))).size(),
                   static_cast<LPARAM>(Wide(text.substr(0, std::min(end, text.size()))).size()));
      return;
    }
    if (what != ui::Change::Text) return;
    // maxLength and readOnly are plain fields: pick up any change with the next text.
    SendMessageW(hwnd_, EM_SETREADONLY, box_.readOnly ? TRUE : FALSE, 0);
    SendMessageW(hwnd_, EM_SETLIMITTEXT,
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
