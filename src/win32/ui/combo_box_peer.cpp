// A ComboBox: a drop-down list or an editable drop-down. The window is taller than the model's
// height by the drop-down's length, as a combo box's window includes its list.
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/twips.h"

namespace win32 {
namespace {

class ComboBoxPeer : public ControlPeer {
 public:
  ComboBoxPeer(FormWindow& form, ui::ComboBox& combo) : ControlPeer(form, combo), combo_(combo) {}

  void OnCommand(int code) override {
    if (code == CBN_SELCHANGE) {
      // The model gives an editable combo the chosen item's text before the click handler.
      const int index = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
      FromWindow(ui::Change::Selection, [&] { combo_.SetListIndex(index); });
    } else if (code == CBN_EDITCHANGE) {
      FromWindow(ui::Change::Text, [&] { combo_.SetText(WindowText(hwnd_)); });
    }
  }
  HBRUSH OnCtlColor(HDC dc) override {
    if (!control_ || (!control_->BackColor() && !control_->ForeColor())) return nullptr;
    return ControlPeer::OnCtlColor(dc);
  }

 protected:
  const wchar_t* ClassName() const override { return L"COMBOBOX"; }
  bool HasCaption() const override { return false; }
  DWORD Style() const override {
    return WS_TABSTOP | WS_VSCROLL |
           (IsEditable() ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
  }
  int ExtraHeight() const override { return TwipsToPixels(2400, Dpi()); }
  void SyncAll() override {
    FillItems();
    ShowSelection();
    ShowText();
  }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Items) {
      FillItems();
      ShowSelection();
    } else if (what == ui::Change::Selection) {
      ShowSelection();  // the edit of an editable combo now shows the selected item
    } else if (what == ui::Change::Text) {
      ShowText();
    }
  }

 private:
  void FillItems() {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : combo_.Items()) {
      SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
  }
  void ShowSelection() {
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo_.ListIndex()), 0);
  }
  void ShowText() {
    if (IsEditable()) WriteWindowText(combo_.Text());
  }
  bool IsEditable() const { return combo_.GetStyle() == ui::ComboBox::Style::DropDownCombo; }

  ui::ComboBox& combo_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeComboBoxPeer(FormWindow& form, ui::ComboBox& comboBox) {
  return std::make_unique<ComboBoxPeer>(form, comboBox);
}

}  // namespace win32
