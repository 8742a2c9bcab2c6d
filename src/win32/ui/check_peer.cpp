// CheckBox and OptionButton: auto check box and auto radio button. The operator's click goes
// to the model, which raises the click handler and, for an option, clears its siblings; the
// check marks then follow the model, so a handler that refuses a change wins.
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/text_fit.h"

namespace win32 {
namespace {

template <class Check, DWORD kType>
class CheckPeer : public ControlPeer {
 public:
  CheckPeer(FormWindow& form, Check& model) : ControlPeer(form, model), model_(model) {}

  void OnCommand(int code) override {
    if (code != BN_CLICKED) return;
    const bool checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // An option only ever reports being chosen; the model clears the others.
    const bool isOption = kType == BS_AUTORADIOBUTTON;
    if (checked == model_.Value() || (isOption && !checked)) return;
    // The check mark then shows what the model kept: the handler may have set it back.
    FromWindow(ui::Change::Value, [&] { model_.SetValue(checked); });
  }

 protected:
  const wchar_t* ClassName() const override { return L"BUTTON"; }
  DWORD Style() const override { return WS_TABSTOP | kType; }
  int WidthForCaption(const RECT& /*r*/) const override {
    const std::wstring caption = Wide(model_.Caption());
    return caption.empty() ? 0 : CheckBoxWidth(Font(), caption, Dpi());
  }
  void SyncAll() override { ShowValue(); }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Value) ShowValue();
  }

 private:
  void ShowValue() {
    SendMessageW(hwnd_, BM_SETCHECK, model_.Value() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  Check& model_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeCheckBoxPeer(FormWindow& form, ui::CheckBox& checkBox) {
  return std::make_unique<CheckPeer<ui::CheckBox, BS_AUTOCHECKBOX>>(form, checkBox);
}

std::unique_ptr<ControlPeer> MakeOptionButtonPeer(FormWindow& form, ui::OptionButton& option) {
  return std::make_unique<CheckPeer<ui::OptionButton, BS_AUTORADIOBUTTON>>(form, option);
}

}  // namespace win32
