// frmQuibbetLogin "Connect To Quibbet": the log server's address, the user name and the
// password (shown as stars), the Connect button, the connection's status and, under it, the
// reminder that the connection is not encrypted.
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
// The log server speaks only clear text: the user name and password travel as typed.
inline constexpr char kNotEncrypted[] = "The connection is not encrypted.";

class FrmQuibbetLogin : public ui::Form {
 public:
  FrmQuibbetLogin();

  ui::Frame Frame1;
  ui::Label Label1, Label2, Label3;
  ui::TextBox txtQuibbetIp, txtUserName, txtPass;
  ui::Button cmdConnect;
  ui::Label lblStat;
  ui::Label lblPlain;  // kNotEncrypted
};

}  // namespace logs
