// The custom-entry window: topmost, over the main window and inside the work area, focus in the
// text box. Only Ok gives an answer; a window closed any other way (Cancel, Esc, or unloaded from
// outside when the panel comes back from the tray) answers nothing.
#include "commands/frm_msg_box.h"

#include "common/product.h"

namespace commands {

FrmMsgBox::FrmMsgBox(ui::Host& host, const ui::Form& mainWindow)
    : ui::Form("frmMsgBox", "Custom Reason", {0, 0, 4500, 1950}),
      lblAction(*this, "lblAction", "", {120, 120, 4140, 255}),
      Text1(*this, "Text1", {120, 450, 4140, 315}),
      cmdOK(*this, "cmdOK", "&Ok", {1800, 930, 1140, 375}),
      cmdCancle(*this, "cmdCancle", "&Cancel", {3090, 930, 1140, 375}) {
  owner = &mainWindow;
  border = ui::BorderStyle::FixedDialog;
  minButton = false;
  showInTaskbar = false;
  cmdOK.isDefault = true;
  cmdCancle.isCancel = true;
  SetBackColor(ui::kPanelGrey);
  lblAction.SetBackColor(ui::kPanelGrey);
  onLoad = [this, &host, &mainWindow] {
    SetTopmost(true);
    ui::CentreOver(*this, mainWindow, host.WorkAreas());
  };
  onActivate = [this] { Text1.SetFocus(); };
  cmdOK.onClick = [this, &host] {
    answer_ = Text1.Text();
    host.Unload(*this);
  };
  cmdCancle.onClick = [this, &host] { host.Unload(*this); };
}

std::optional<std::string> FrmMsgBox::Run(ui::WindowSlot<FrmMsgBox>& slot, ui::Host& host,
                                          const ui::Form& mainWindow, const std::string& action) {
  FrmMsgBox& box = slot.Open([&] { return std::make_unique<FrmMsgBox>(host, mainWindow); });
  box.answer_.reset();
  box.lblAction.SetCaption(action);
  host.Show(box, true);
  // The slot keeps the unloaded window until its next opening, so the answer is still here.
  return box.answer_;
}

}  // namespace commands
