// The control panel's buttons (each loads its list and pops its menu up beside itself, never
// over it) and the menu entries that open the secondary windows: the ban list window, the
// About window and the BlackJack remote.
#pragma once

#include <string>

#include "app/frm_cops.h"
#include "app/services.h"
#include "app/tray_mode.h"
#include "commands/frm_ban.h"
#include "commands/frm_blackjack.h"
#include "lists/list_menus.h"
#include "roomlink/room_link.h"
#include "ui/window_slot.h"
#include "upgrade/frm_about.h"

namespace app {

struct SecondaryWindows {
  ui::WindowSlot<commands::FrmBan>& frmBan;
  ui::WindowSlot<commands::FrmBlackJack>& frmBlackJack;
  ui::WindowSlot<upgrade::FrmAbout>& frmAbout;
};

class ControlPanel {
 public:
  ControlPanel(FrmCops& cops, const Services& services, lists::ListMenus& lists,
               roomlink::RoomLink& room, TrayMode& trayMode, SecondaryWindows windows);

  // Opens the ban list window in `mode`, its input set to the nick box's text when asked.
  void OpenBanWindow(const char* mode, bool withNick);

 private:
  FrmCops& cops_;
  Services services_;
  roomlink::RoomLink& room_;
  SecondaryWindows windows_;
};

}  // namespace app
