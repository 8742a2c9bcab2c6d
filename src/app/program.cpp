// Building and starting the program.
#include "app/program.h"

#include "app/frm_cops.h"
#include "common/product.h"

namespace app {

Program::Program(Services services)
    : Services(services),
      room(desktop, clock, host),
      poll(room, desktop, keyboard),
      listMenus(settings, host, ListEntries),
      trayMode(*this),
      frmBan(host),
      frmBlackJack(host),
      frmAbout(host) {
  tray.onMouse = [this](unsigned message) {
    if (frmCops) trayMode.OnTrayMouse(message);
  };
  room.onNickTaken = [this](const std::string& nick) {
    if (InTray) trayMode.NickPopup(nick);
  };
}

Program::~Program() = default;

std::string Program::Setting(const std::string& section, const std::string& key) {
  return settings.Read(product::kSettingsApp, section, key);
}

void Program::StoreSetting(const std::string& section, const std::string& key,
                           const std::string& value) {
  settings.Store(product::kSettingsApp, section, key, value);
}

bool Program::Start() {
  if (processes.AnotherInstanceRunning()) {
    host.MsgBox(
        "Another instance of Tavik is already running.\r\nCheck your system tray for Tavik.",
        ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
    return false;
  }
  frmCops = std::make_unique<FrmCops>(*this);
  catalogue = std::make_unique<commands::Catalogue>(room, host, clock, frmCops->txtName);
  catalogue->Wire(*frmCops);
  moderation = std::make_unique<commands::Moderation>(commands::ModerationContext{
      room, host, keyboard, *frmCops, frmCops->txtName, ListEntries, SignatureText,
      PunishTimeText, frmCops->Kicker, frmCops->banban, [this] { return frmCops->BanMode(); }});
  // The list editors come with their own work; until then "[ADD REASONS]" only brings the
  // panel back from the tray, where the editor would open.
  moderation->openReasonEditor = [this] {
    if (InTray) trayMode.Restore(false);
  };
  host.Load(*frmCops);
  if (InTray) {
    // Started hidden in the tray: the first activation runs now, so that the poll timer (nick
    // capture, hotkeys) works while the window has never been shown.
    frmCops->FormActivate();
  } else {
    host.Show(*frmCops);
  }
  return true;
}

}  // namespace app
