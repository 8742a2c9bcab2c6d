// The running program: the services it was built from, the program-wide values, the room
// link and the main window. WinMain builds it from the Windows services; tests build it from
// the doubles.
#pragma once

#include <memory>
#include <string>

#include "commands/catalogue.h"
#include "app/tray_mode.h"
#include "commands/frm_ban.h"
#include "commands/frm_blackjack.h"
#include "commands/moderation.h"
#include "lists/list_file.h"
#include "lists/list_menus.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "platform/processes.h"
#include "platform/run_at_logon.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/tray.h"
#include "roomlink/poll_tick.h"
#include "roomlink/room_link.h"
#include "ui/host.h"
#include "ui/window_slot.h"
#include "upgrade/frm_about.h"

namespace app {

class FrmCops;

struct Services {
  ui::Host& host;
  platform::Desktop& desktop;
  platform::Keyboard& keyboard;
  platform::Clock& clock;
  platform::Settings& settings;
  platform::Processes& processes;
  platform::Shell& shell;
  platform::Tray& tray;
  platform::RunAtLogon& runAtLogon;
};

// The services are the program's own members (program.host, program.settings, ...).
class Program : public Services {
 public:
  explicit Program(Services services);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up: the single-instance test, then the main window is created, set up from the
  // settings and shown. Returns false when the program is to end at once.
  bool Start();

  // Settings of application Vardex.
  std::string Setting(const std::string& section, const std::string& key);
  void StoreSetting(const std::string& section, const std::string& key, const std::string& value);

  roomlink::RoomLink room;
  roomlink::PollTick poll;

  // Program-wide values.
  std::string SignatureText;
  std::string PunishTimeText;
  bool InTray = false;
  std::vector<lists::ListEntry> ListEntries{1};  // the list loaded last
  lists::ListMenus listMenus;

  std::unique_ptr<FrmCops> frmCops;
  std::unique_ptr<commands::Catalogue> catalogue;
  std::unique_ptr<commands::Moderation> moderation;
  TrayMode trayMode;
  ui::WindowSlot<commands::FrmBan> frmBan;
  ui::WindowSlot<commands::FrmBlackJack> frmBlackJack;
  ui::WindowSlot<upgrade::FrmAbout> frmAbout;
};

}  // namespace app
