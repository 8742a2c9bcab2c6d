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

bool IsDottedIPv4(std::string_view text) {
  int parts = 0;
  std::size_t at = 0;
  for (;;) {
    std::size_t digits = 0;
    int value = 0;
    while (at + digits < text.size() && digits < 4 && text[at + digits] >= '0' &&
           text[at + digits] <= '9') {
      value = value * 10 + (text[at + digits] - '0');
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[at] == '0')) return false;
    at += digits;
    if (++parts == 4) return at == text.size();
    if (at >= text.size() || text[at] != '.') return false;
    ++at;
  }
}

std::string AddressRefusal(const std::string& mode, const std::string& trimmed) {
  if (mode != kModeBanIp && mode != kModeUnbanIp && mode != kModeAllowIp) return "";
  if (IsDottedIPv4(trimmed)) return "";
  return mode + ": the Ban List box holds \"" + trimmed +
         "\", not an IPv4 address (four numbers 0 to 255 with dots, as 10.1.2.3); nothing sent";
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
    const std::string trimmed = text::TrimBlanks(txtBan.Text());
    if (const std::string refusal = AddressRefusal(mode, trimmed); !refusal.empty()) {
      // The window stays, its box ready to be corrected.
      room_.Tell(refusal);
      txtBan.SetFocus();
      txtBan.SelectAll();
      return;
    }
    const std::string line = BanListLine(mode, trimmed);
    if (!line.empty()) room_.SendText(line, false, true);
  }
  host_.Unload(*this);
}

}  // namespace commands
