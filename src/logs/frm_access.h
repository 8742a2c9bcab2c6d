// frmAccess "Retrieve Logs": the dates, the kind of match and the action to search for, the
// nick, and the log text the server sends back, which "&Save Log" writes to a file.
#pragma once

#include <array>
#include <memory>

#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace logs {

// A login reply that has not come this long after the login was sent ends the attempt.
inline constexpr unsigned kLoginTimeoutMs = 15000;

class FrmAccess : public ui::Form {
 public:
  FrmAccess();

  ui::Frame Frame2;
  ui::TextBox txtStartDate;
  ui::Label Label1;
  ui::TextBox txtFInnishDate;
  ui::Label Label2, Label4, lblDays;
  ui::Frame Frame1;
  std::array<std::unique_ptr<ui::OptionButton>, 3> OptChk;  // On User, From User, Nick-Ip
  ui::Frame Frame3;
  std::array<std::unique_ptr<ui::OptionButton>, 4> opts;  // /kick, /punish, /ban, All
  ui::Label Label3;
  ui::TextBox txtNick;
  ui::Label Label5;
  ui::Button cmdSearch;
  ui::TextBox txtLogs;
  ui::MenuItem mnuFile, mnuSave;
  // How long the login's reply may take; the window exists (hidden) from the Connect on.
  ui::Timer tmrLogin;
};

}  // namespace logs
