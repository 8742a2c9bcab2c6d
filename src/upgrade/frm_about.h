// frmAbout: the program's name and version, the development team and the donation link.
#pragma once

#include <functional>

#include "platform/shell.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace upgrade {

class FrmAbout : public ui::Form {
 public:
  FrmAbout(ui::Host& host, platform::Shell& shell, ui::Form& mainWindow);

  ui::Label Label1;
  ui::Image imgTavik;
  ui::Frame Frame1;
  ui::Label lblDesigner, lblDesignerNames, lblProgrammer, lblProgrammerNames, lblGraphics,
      lblGraphicsNames, lblTester, lblTesterNames, lblThanks, lblThanksNames;
  ui::Button Label8;  // "Ok": Enter and Esc press it
  ui::Label lblDonation;  // a link: Tab reaches it, Enter and Space click it
};

}  // namespace upgrade
