// The log server login window's controls; LogSession gives them their behaviour.
#include "logs/frm_quibbet_login.h"

namespace logs {

FrmQuibbetLogin::FrmQuibbetLogin()
    : ui::Form("frmQuibbetLogin", "Connect To Quibbet", {0, 0, 4680, 3780}),
      Frame1(*this, "Frame1", "Login To Quibbet Please:", {120, 60, 4320, 1740}),
      Label1(Frame1, "Label1", "Quibbets Ip:", {120, 330, 1200, 255}),
      Label2(Frame1, "Label2", "User Name:", {120, 780, 1200, 255}),
      Label3(Frame1, "Label3", "Password:", {120, 1230, 1200, 255}),
      txtQuibbetIp(Frame1, "txtQuibbetIp", {1380, 300, 2760, 315}),
      txtUserName(Frame1, "txtUserName", {1380, 750, 2760, 315}),
      txtPass(Frame1, "txtPass", {1380, 1200, 2760, 315}, ui::TextBox::Style::Password),
      cmdConnect(*this, "cmdConnect", "&Connect", {3240, 1920, 1200, 375}),
      // Four lines' room: a failure names its cause, in a wide face too.
      lblStat(*this, "lblStat", "", {120, 1980, 3000, 780}),
      lblPlain(*this, "lblPlain", kNotEncrypted, {120, 2820, 4320, 255}) {
  border = ui::BorderStyle::FixedSingle;
  maxButton = false;
  cmdConnect.isDefault = true;
}

}  // namespace logs
