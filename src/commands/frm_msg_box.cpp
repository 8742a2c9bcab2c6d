// The custom-entry window: topmost, centred over the main window, focus in the text box.
#include "commands/frm_msg_box.h"

#include "common/product.h"

namespace commands {

void CentreOver(ui::Form& form, const ui::Form& mainWindow) {
  form.Move(mainWindow.Left() + mainWindow.Width() / 2 - form.Width() / 2,
            mainWindow.Top() + mainWindow.Height() / 2 - form.Height() / 2);
}

FrmMsgBox::FrmMsgBox(ui::Host& host, const ui::Form& mainWindow)
    : ui::Form("frmMsgBox", "Custom Reason", {0, 0, 4500, 1950}),
      lblAction(*this, "lblAction", "", {120, 120, 4140, 255}),
      Text1(*this, "Text1", {120, 450, 4140, 315}),
      cmdOK(*this, "cmdOK", "&Ok", {1800, 930, 1140, 375}),
      cmdCancle(*this, "cmdCancle", "&Cancel", {3090, 930, 1140, 375}),
      host_(host) {
  border = ui::BorderStyle::FixedDialog;
  minButton = false;
  showInTaskbar = false;
  cmdOK.isDefault = true;
  cmdCancle.isCancel = true;
  SetBackColor(ui::kPanelGrey);
  lblAction.SetBackColor(ui::kPanelGrey);
  onLoad = [this, &mainWindow] {
    SetTopmost(true);
    CentreOver(*this, mainWindow);
  };
  onActivate = [this] { Text1.SetFocus(); };
  cmdOK.onClick = [this] {
    if (onOk) onOk(Text1.Text());
    host_.Unload(*this);
  };
  cmdCancle.onClick = [this] {
    if (onCancel) onCancel();
    host_.Unload(*this);
  };
}

}  // namespace commands
