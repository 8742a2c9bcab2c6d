// The running program: the services it was built from, the program-wide values, the main
// window and the subsystems, each built after what it needs. WinMain builds it from the
// Windows services; tests build it from the doubles.
#pragma once

#include <functional>

#include "app/composers.h"
#include "app/control_panel.h"
#include "app/frm_cops.h"
#include "app/hotkey_setup.h"
#include "app/journal_keeper.h"
#include "app/list_editors.h"
#include "app/services.h"
#include "app/tray_mode.h"
#include "commands/catalogue.h"
#include "commands/frm_ban.h"
#include "commands/frm_blackjack.h"
#include "commands/frm_msg_box.h"
#include "commands/moderation.h"
#include "hotkeys/trigger.h"
#include "lists/list_menus.h"
#include "logs/log_session.h"
#include "roomlink/desktop_watch.h"
#include "roomlink/room_link.h"
#include "ui/window_slot.h"
#include "upgrade/frm_about.h"
#include "upgrade/upgrade_check.h"

namespace app {

// The services and the shared values are the program's own members (program.host,
// program.ListEntries, ...).
class Program : public Services, public SharedValues {
 public:
  explicit Program(Services services);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up: the single-instance test, then the main window is loaded, set up from the
  // settings and shown. Returns false when the program is to end at once.
  bool Start();

  // The rest of the program's life, in order (the reasons are beside each in program.cpp):
  // loaded, first shown, and one ending for every close, Exit, the close box, "&Get It Now",
  // panic and the end of the session alike. The ending ends the message loop; WinMain then
  // ends the program and the services (OwnedServices) in the reverse of their making.
  void Loaded();
  void FirstShown();
  bool End();     // false when an open editor kept the program running
  void EndNow();  // the ending without asking (panic, the session's end)
  // The session's end asked (a log-off that another program may still cancel): what a close
  // stores is stored, and nothing ends.
  void SessionEndAsked();

  // In construction order.
  FrmCops frmCops;
  roomlink::RoomLink room;
  lists::ListMenus listMenus;
  ListEditors listEditors;
  ui::WindowSlot<commands::FrmMsgBox> frmMsgBox;
  ui::WindowSlot<commands::FrmBan> frmBan;
  ui::WindowSlot<commands::FrmBlackJack> frmBlackJack;
  ui::WindowSlot<upgrade::FrmAbout> frmAbout;
  TrayMode trayMode;
  commands::Catalogue catalogue;
  commands::Moderation moderation;
  ControlPanel controlPanel;
  Composers composers;
  HotkeySetup hotkeySetup;
  hotkeys::Trigger trigger;
  roomlink::DesktopWatch desktopWatch;
  logs::LogSession logSession;
  upgrade::UpgradeCheck upgradeCheck;
  JournalKeeper journalKeeper;
};

}  // namespace app
