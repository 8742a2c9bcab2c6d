// frmMsgBox: the small modal window in which the operator types a custom reason.
#pragma once

#include <functional>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace commands {

class FrmMsgBox : public ui::Form {
 public:
  FrmMsgBox(ui::Host& host, const ui::Form& mainWindow);

  ui::Label lblAction;
  ui::TextBox Text1;
  ui::Button cmdOK;
  ui::Button cmdCancle;

  // Ok: the typed text; Cancel: nothing.
  std::function<void(const std::string& text)> onOk;
  std::function<void()> onCancel;

 private:
  ui::Host& host_;
};

// Puts `form` over the middle of `mainWindow`.
void CentreOver(ui::Form& form, const ui::Form& mainWindow);

}  // namespace commands
