// Building and starting the program.
#include "app/program.h"

#include "common/product.h"

namespace app {

Program::Program(Services services)
    : Services(services),
      frmCops(*this, *this),
      room(desktop, clock, host, frmCops.watching, frmCops.txtName),
      listMenus(
          settings, host, codePage, ListEntries,
          {frmCops.menus.Mnu_RREASONS0, frmCops.menus.Mnu_PPUNISHS0, frmCops.menus.MNUWARNSARRAY0,
           frmCops.menus.MNNU_BAN_ONE0, frmCops.menus.mnuReasons0}),
      listEditors(frmCops, *this),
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
      hotkeySetup(frmCops, *this, room, catalogue, [this] { EndNow(); }),
      trigger(host, keyboard, frmCops.watching, frmCops.HotkeyLatch, hotkeySetup.hotkeys),
      desktopWatch(room, desktop, keyboard, frmCops.watching,
                   {frmCops.CheckForName, frmCops.KeyState}, trigger),
      logSession(logs::LogContext{host, settings, secrets, codePage, logSocket, frmCops,
                                  frmCops.txtName, processes.ProgramFolder()}),
      upgradeCheck(upgrade::UpgradeContext{host, settings, http, codePage, shell, frmCops,
                                           frmCops.menus.mnuCheckNew, NewVersion,
                                           [this] { End(); }}),
      journalKeeper(*this, *this, frmCops, room) {
  frmCops.menus.adv.mnuQuibbet.onClick = [this] { logSession.OpenLogin(); };
  frmCops.menus.advCopy.mnuQuibbet.onClick = [this] { logSession.OpenLogin(); };
  listMenus.onNoAdList = [this] { listEditors.OpenAds(); };
  // The program's life: each step is one of the methods below, raised by the main window.
  frmCops.onLoad = [this] { Loaded(); };
  frmCops.onFirstShown = [this] { FirstShown(); };
  frmCops.onClose = [this] { return End(); };
  host.onSessionEndAsked = [this] { SessionEndAsked(); };
  host.onSessionEnds = [this] { EndNow(); };
}

// The host outlives the program: it tells nobody of the session any more.
Program::~Program() {
  host.onSessionEndAsked = nullptr;
  host.onSessionEnds = nullptr;
}

// Loaded: the main window's own settings in their fixed order, then the signature, then the
// tray's ("Loa&d In Tray" may hide the window at once, so it comes last).
void Program::Loaded() {
  frmCops.FormLoad();
  composers.signature.Load();
  trayMode.ApplyStartupSettings();
}

// First shown, after the first paint, so the window shows before any of this: the hotkeys (the
// recording input's display asks the sound devices, which can take a while), the upgrade
// check (in the background), the logo, and last watching the desktop, once the hotkeys it
// fires are known.
void Program::FirstShown() {
  hotkeySetup.hotkeys.Load();
  upgradeCheck.AtStartup();
  frmCops.StartLogo();
  frmCops.watching.Begin();
  journalKeeper.FirstShown();
}

// Ending, for every close: open list editors close first, the way their own Close does, and
// one the operator keeps open keeps the program running.
bool Program::End() {
  if (!listEditors.CloseAll()) return false;
  EndNow();
  return true;
}

// Ending without asking (after panic, or as the session ends, which waits for nobody): the
// position is kept for the next start, nothing more is watched, a pending upgrade fetch is
// dropped (nothing of it may show now), no icon stays in the tray for a program that is gone,
// and the host ends the loop once the handler that called this has returned.
void Program::EndNow() {
  frmCops.StorePosition();
  frmCops.watching.End();
  upgradeCheck.Stop();
  if (InTray) tray.Remove();
  host.Quit();
}

// The session's end asked: Windows asks every program, and any one may still cancel it, so
// nothing ends here; the open editors' changes and the window's position are stored as a close
// stores them, in case the end comes without another word.
void Program::SessionEndAsked() {
  listEditors.KeepChanges();
  frmCops.StorePosition();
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
