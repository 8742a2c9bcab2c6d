// frmQuibbetLogin "Connect To Quibbet": the log server's address, the user name and the
// password (shown as stars), the Connect button and the connection's status.
#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace logs {

inline constexpr char kStatusIdle[] = "Status: Idle";
inline constexpr char kStatusConnecting[] = "Status: Connecting";
inline constexpr char kStatusAuthenticating[] = "Status: Authenticating Login";
inline constexpr char kStatusRefused[] = "Status: Invalid Password/UserName";
inline constexpr char kStatusFailed[] = "Status: Login Failed, ";
inline constexpr char kStatusTerminated[] = "Status: Connection Terminated";

class FrmQuibbetLogin : public ui::Form {
 public:
  FrmQuibbetLogin();

  ui::Frame Frame1;
  ui::Label Label1, Label2, Label3;
  ui::TextBox txtQuibbetIp, txtUserName, txtPass;
  ui::Button cmdConnect;
  ui::Label lblStat;
};

}  // namespace logs
