// frmBan: one input line that adds a nick or an IP to the room's ban list, removes it, adds it
// to the allow list, or renames the main window's control panel (the personnel caption). The
// mode is the caption of lblBan.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/settings.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace commands {

inline constexpr char kModeBanNick[] = "Ban Nick";
inline constexpr char kModeUnbanNick[] = "Un Ban Nick";
inline constexpr char kModeBanIp[] = "Ban Ip";
inline constexpr char kModeUnbanIp[] = "Un Ban Ip";
inline constexpr char kModeAllowNick[] = "Allow Nick";
inline constexpr char kModeAllowIp[] = "Allow Ip";
inline constexpr char kModePersonnelCaption[] = "Personnel Caption";

class FrmBan : public ui::Form {
 public:
  FrmBan(ui::Host& host, const ui::Form& mainWindow, roomlink::RoomLink& room,
         platform::Settings& settings, ui::Frame& controlPanel);

  ui::Label lblBan;
  ui::TextBox txtBan;
  ui::Button cmdOK;
  ui::Button CmdClose;
  ui::Label Line1, Line2, Line3, Line4;

  void Ok();

 private:
  ui::Host& host_;
  roomlink::RoomLink& room_;
  platform::Settings& settings_;
  ui::Frame& controlPanel_;
};

// The text typed for a ban list mode and trimmed input; empty for any other mode.
std::string BanListLine(const std::string& mode, const std::string& trimmed);

// Whether `text` is a dotted IPv4 address: four numbers 0 to 255, each without a leading zero
// (which some readers take for octal), and nothing else.
bool IsDottedIPv4(std::string_view text);
// For the modes that take an address: what is wrong with the trimmed input, for the status
// bar; empty when it is an address, or the mode takes a nick.
std::string AddressRefusal(const std::string& mode, const std::string& trimmed);

}  // namespace commands
