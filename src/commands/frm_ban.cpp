// The ban list window.
#include "commands/frm_ban.h"

#include "commands/frm_msg_box.h"
#include "commands/lines.h"
#include "common/product.h"
#include "common/settings_table.h"
#include "common/text.h"

namespace commands {

std::string BanListLine(const std::string& mode, const std::string& t) {
  if (mode == kModeBanNick) return lines::BanNick(t);
  if (mode == kModeUnbanNick) return lines::UnbanNick(t);
  if (mode == kModeBanIp) return lines::BanIp(t);
  if (mode == kModeUnbanIp) return lines::UnbanIp(t);
  if (mode == kModeAllowNick) return lines::AllowNick(t);
  if (mode == kModeAllowIp) return lines::AllowIp(t);
  return "";
}

FrmBan::FrmBan(ui::Host& host, const ui::Form& mainWindow, roomlink::RoomLink& room,
               platform::Settings& settings, ui::Frame& controlPanel)
    : ui::Form("frmBan", "Ban List", {0, 0, 4080, 1620}),
      lblBan(*this, "lblBan", "", {150, 120, 3000, 255}),
      txtBan(*this, "txtBan", {150, 450, 3720, 315}),
      cmdOK(*this, "cmdOK", "&Ok", {2250, 870, 1080, 360}),
      CmdClose(*this, "CmdClose", "X", {3420, 870, 450, 360}),
      Line1(*this, "Line1", "", {60, 60, 3960, 15}),
      Line2(*this, "Line2", "", {60, 1350, 3960, 15}),
      Line3(*this, "Line3", "", {60, 60, 15, 1290}),
      Line4(*this, "Line4", "", {4005, 60, 15, 1290}),
      host_(host),
      room_(room),
      settings_(settings),
      controlPanel_(controlPanel) {
  owner = &mainWindow;
  border = ui::BorderStyle::FixedToolWindow;
  minButton = false;
  cmdOK.isDefault = true;
  CmdClose.isCancel = true;
  SetBackColor(ui::kPanelGrey);
  lblBan.SetBackColor(ui::kPanelGrey);
  onLoad = [this, &mainWindow] {
    SetTopmost(true);
    ui::CentreOver(*this, mainWindow, host_.WorkAreas());
  };
  onActivate = [this] {
    if (lblBan.Caption() == kModePersonnelCaption) txtBan.SetText(controlPanel_.Caption());
    txtBan.SetFocus();
    if (!txtBan.Text().empty()) txtBan.SelectAll();
  };
  cmdOK.onClick = [this] { Ok(); };
  CmdClose.onClick = [this] { host_.Unload(*this); };
}

void FrmBan::Ok() {
  if (txtBan.Text().empty()) {
    txtBan.SetFocus();
    return;
  }
  const std::string mode = lblBan.Caption();
  if (mode == kModePersonnelCaption) {
    // The panel shows the caption that was stored, as the next start will.
    if (setting::Store(settings_).SetText(setting::kPersonnelCaption, txtBan.Text()) ==
        txtBan.Text()) {
      controlPanel_.SetCaption(txtBan.Text());
    }
  } else {
    const std::string line = BanListLine(mode, text::TrimBlanks(txtBan.Text()));
    if (!line.empty()) room_.SendText(line, false, true);
  }
  host_.Unload(*this);
}

}  // namespace commands
