// The main window in the tray: sending it there and back, the configurations of the "&File"
// menu (window mode, tray mode, the nick pop-up after a capture), the tray icon's clicks, and
// the "Loa&d In Tray" and "&Run On Startup" preferences.
#pragma once

#include <string>

#include "app/frm_cops.h"
#include "app/services.h"
#include "commands/frm_msg_box.h"
#include "lists/list_menus.h"
#include "roomlink/room_link.h"
#include "ui/window_slot.h"

namespace app {

class TrayMode {
 public:
  // Takes over the tray entries of "&File", the logo pictures' clicks, the tray icon's events
  // and the room link's report of a nick taken.
  TrayMode(FrmCops& cops, const Services& services, SharedValues& values, roomlink::RoomLink& room,
           lists::ListMenus& lists, ui::WindowSlot<commands::FrmMsgBox>& frmMsgBox);

  void SendToTray();
  // Back from the tray (double click, "&Show"); `pastModal` unloads the custom-entry window
  // first when a modal window would keep the main window from showing.
  void Restore(bool pastModal);
  void OnTrayEvent(platform::TrayEvent event);
  void NickPopup(const std::string& nick);
  void ChooseAddressedNick();
  void ToggleLoadInTray();
  void ToggleRunOnStartup();
  // Start-up: the "Loa&d In Tray" and run-at-log-on check marks.
  void ApplyStartupSettings();

  // The command line stored in the run-at-log-on list.
  std::string RunCommand() const;

 private:
  void PopupFileMenu();

  FrmCops& cops_;
  Services services_;
  SharedValues& values_;
  roomlink::RoomLink& room_;
  lists::ListMenus& lists_;
  ui::WindowSlot<commands::FrmMsgBox>& frmMsgBox_;
};

}  // namespace app
