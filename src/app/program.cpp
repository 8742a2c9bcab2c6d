// Building and starting the program.
#include "app/program.h"

#include "common/product.h"

namespace app {

Program::Program(Services services)
    : Services(services),
      frmCops(*this, *this),
      room(desktop, clock, host, frmCops.watching, frmCops.txtName),
      desktopWatch(room, desktop, keyboard, frmCops.watching,
                   {frmCops.CheckForName, frmCops.HotkeyLatch, frmCops.KeyState}),
      listMenus(
          settings, host, codePage, ListEntries,
          {frmCops.menus.Mnu_RREASONS0, frmCops.menus.Mnu_PPUNISHS0, frmCops.menus.MNUWARNSARRAY0,
           frmCops.menus.MNNU_BAN_ONE0, frmCops.menus.mnuReasons0}),
      frmMsgBox(host),
      frmBan(host),
      frmBlackJack(host),
      frmAbout(host),
      trayMode(frmCops, *this, *this, room, listMenus, frmMsgBox),
      catalogue(room, host, frmCops.txtName, CatalogueTable(frmCops.menus),
                CatalogueCommandEntries(frmCops.menus)),
      moderation(commands::ModerationContext{
          room, host, keyboard, frmCops, frmCops.txtName, listMenus, SignatureText, PunishTimeText,
          frmCops.Kicker, frmCops.banban, [this] { return frmCops.BanMode(); }, frmMsgBox,
          [this] {
            if (InTray) trayMode.Restore(false);
            listEditors.OpenReasons();
          }}),
      controlPanel(frmCops, *this, listMenus, room, trayMode, {frmBan, frmBlackJack, frmAbout}),
      composers(frmCops, *this, *this, room),
      listEditors(frmCops, *this),
      hotkeySetup(frmCops, *this, *this, desktopWatch),
      logSession(logs::LogContext{host, settings, secrets, codePage, logSocket, frmCops,
                                  frmCops.txtName, processes.ProgramFolder()}),
      upgradeCheck(upgrade::UpgradeContext{host, settings, http, codePage, shell, frmCops,
                                           frmCops.menus.mnuCheckNew, NewVersion,
                                           [this] { frmCops.Shutdown(); }}) {
  frmCops.menus.adv.mnuQuibbet.onClick = [this] { logSession.OpenLogin(); };
  frmCops.menus.advCopy.mnuQuibbet.onClick = [this] { logSession.OpenLogin(); };
  listMenus.openAdEditor = [this] { listEditors.OpenAds(); };
  // Open editors close first, the way their own Close does; one the operator keeps open keeps
  // the program running.
  frmCops.mayEnd = [this] { return listEditors.CloseAll(); };
  frmCops.checkForUpgrade = [this] { upgradeCheck.AtStartup(); };
  frmCops.onEnding = [this] { upgradeCheck.Stop(); };
  // The last start-up steps belong to the tray: "Loa&d In Tray" and the run-at-log-on mark.
  frmCops.onLoad = [this] {
    frmCops.FormLoad();
    composers.signature.Load();
    trayMode.ApplyStartupSettings();
  };
}

bool Program::Start() {
  if (processes.AnotherInstanceRunning()) {
    host.MsgBox(
        "Another instance of Tavik is already running.\r\nCheck your system tray for Tavik.",
        ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
    return false;
  }
  host.Load(frmCops);
  if (InTray) {
    // Started hidden in the tray: the first activation runs now, so that watching (nick
    // capture, hotkeys, the room search) works while the window has never been shown.
    frmCops.FormActivate();
  } else {
    host.Show(frmCops);
  }
  return true;
}

}  // namespace app
