// frmMsgBox: the small modal window in which the operator types a custom reason.
#pragma once

#include <optional>
#include <string>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/window_slot.h"

namespace commands {

class FrmMsgBox : public ui::Form {
 public:
  FrmMsgBox(ui::Host& host, const ui::Form& mainWindow);

  ui::Label lblAction;
  ui::TextBox Text1;
  ui::Button cmdOK;
  ui::Button cmdCancle;

  // Shows the window modally for `action` ("Custom Kick", ...) and returns the text when the
  // operator pressed Ok (possibly empty); nothing for Cancel or any other way it closed.
  static std::optional<std::string> Run(ui::WindowSlot<FrmMsgBox>& slot, ui::Host& host,
                                        const ui::Form& mainWindow, const std::string& action);

 private:
  std::optional<std::string> answer_;
};

}  // namespace commands
