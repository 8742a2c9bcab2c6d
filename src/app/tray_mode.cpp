// The tray's menu states. "&File" is one menu in two roles: the main window's menu, and the
// command menu that pops up from the tray icon.
#include "app/tray_mode.h"

#include "app/frm_cops.h"
#include "app/program.h"
#include "commands/lines.h"
#include "common/product.h"
#include "ui/menu.h"

namespace app {

TrayMode::TrayMode(Program& program) : program_(program) {}

void TrayMode::SetFileMenuMode(bool tray) {
  CopsMenus& m = program_.frmCops->menus;
  for (ui::MenuItem* item : {&m.mnu_help, &m.m5, &m.mnuAbout, &m.m6, &m.mnu_TTRAY, &m.MnuTrayLine,
                             &m.mnuCheckNew, &m.mnu_Newline, &m.mnuSite, &m.mnuStore,
                             &m.mnuLineQuillwear}) {
    item->SetVisible(!tray);
  }
  for (ui::MenuItem* item : {&m.MNUWARNS, &m.MNUKICK, &m.MNNU_PUNISH, &m.Mnu_BAN, &m.MNUWATCER,
                             &m.mnuAdvCmds_, &m.b5, &m.mnuGlobal_, &m.NewLineG, &m.mnuShow,
                             &m.mnuShowLineS, &m.mnuCancel, &m.PanicLine}) {
    item->SetVisible(tray);
  }
  m.MnuBlockMic1.SetVisible(false);
  m.MnuUsersNick.SetVisible(false);
  m.MnuUsersNickLine.SetVisible(false);
  m.mnuExit.SetVisible(true);
}

// The nick pop-up shows only the nick commands of the advanced menu; a right-click on the icon
// shows them all again.
void TrayMode::ShowAdvancedCommands(bool all) {
  AdvancedCommands& a = program_.frmCops->menus.advCopy;
  for (ui::MenuItem* item : {&a.mnuAddOp, &a.mnuAddOpPlus, &a.mnu_AddFriend, &a.mnuDeOp,
                             &a.mnuSTATS}) {
    item->SetVisible(true);
  }
  for (ui::MenuItem* item : {&a.mnu_OpLists, &a.line1, &a.mnuSetConnections, &a.line2,
                             &a.mnuSetTalkTime, &a.line3, &a.mnuPunishTimeout, &a.line4,
                             &a.MODERATE, &a.line6, &a.mnuLockRoom, &a.mnuServerStatus, &a.line7}) {
    item->SetVisible(all);
  }
  if (all) {
    a.mnuQuibbet.SetVisible(true);
    a.line8.SetVisible(true);
  }
}

void TrayMode::SendToTray() {
  FrmCops& cops = *program_.frmCops;
  const std::string& nick = cops.txtName.Text();
  program_.tray.Show(nick.empty() ? product::kMainCaption : nick);
  cops.SetVisible(false);
  SetFileMenuMode(true);
  program_.InTray = true;
  cops.LoadReasonMenus();
}

void TrayMode::Restore(bool retryPastModal) {
  FrmCops& cops = *program_.frmCops;
  program_.tray.Remove();
  if (program_.host.ModalOpen() && retryPastModal && program_.moderation) {
    program_.moderation->CloseCustomEntry();
  }
  program_.host.Show(cops);
  if (cops.GetWindowState() == ui::WindowState::Minimized) {
    cops.SetWindowState(ui::WindowState::Normal);
  }
  SetFileMenuMode(false);
  program_.InTray = false;
  cops.TimerWink.SetEnabled(true);
  program_.ListEntries.assign(1, lists::ListEntry{});
}

void TrayMode::PopupFileMenu() {
  CopsMenus& m = program_.frmCops->menus;
  ui::PopupRequest request;  // at the mouse pointer
  request.defaultItem = &m.mnuCancel;
  program_.host.PopupMenu(*program_.frmCops, m.mnuFile, request);
}

void TrayMode::OnTrayMouse(unsigned mouseMessage) {
  if (!program_.InTray) return;
  CopsMenus& m = program_.frmCops->menus;
  if (mouseMessage == platform::kWmLButtonDblClk) {
    Restore(true);
  } else if (mouseMessage == platform::kWmRButtonUp) {
    ShowAdvancedCommands(true);
    for (ui::MenuItem* item : {&m.NewLineG, &m.mnuGlobal_, &m.mnuExit, &m.PanicLine}) {
      item->SetVisible(true);
    }
    m.MnuUsersNick.SetVisible(false);
    m.MnuUsersNickLine.SetVisible(false);
    PopupFileMenu();
  }
}

void TrayMode::NickPopup(const std::string& nick) {
  FrmCops& cops = *program_.frmCops;
  CopsMenus& m = cops.menus;
  program_.tray.Show(nick);
  ShowAdvancedCommands(false);
  m.NewLineG.SetVisible(false);
  m.MnuUsersNick.SetCaption("'" + nick + ", '");
  m.MnuUsersNick.SetVisible(true);
  m.MnuUsersNickLine.SetVisible(true);
  for (ui::MenuItem* item : {&m.mnuExit, &m.PanicLine, &m.mnuGlobal_}) item->SetVisible(false);
  cops.CheckForName.SetEnabled(false);
  PopupFileMenu();
  cops.CheckForName.SetEnabled(true);
}

void TrayMode::ChooseAddressedNick() {
  FrmCops& cops = *program_.frmCops;
  program_.room.SendText(lines::Addressed(cops.txtName.Text()), false, false);
  cops.txtName.SetText(program_.room.PreviousNick);
}

void TrayMode::Exit() {
  if (program_.InTray) program_.tray.Remove();
  program_.frmCops->Shutdown();
}

void TrayMode::ToggleLoadInTray() {
  ui::MenuItem& entry = program_.frmCops->menus.mnuLoadTavik2Tray;
  const bool on = !entry.Checked();
  program_.StoreSetting("Load", "Tray", on ? "1" : "0");
  entry.SetChecked(on);
}

std::string TrayMode::RunCommand() const {
  // Quoted, so a folder with blanks in its name cannot start another program.
  return "\"" + program_.processes.ProgramFolder() + "\\" + program_.processes.ProgramName() +
         ".exe\"";
}

void TrayMode::ToggleRunOnStartup() {
  ui::MenuItem& entry = program_.frmCops->menus.mnuStartUp;
  if (!entry.Checked()) {
    // The mark shows what was really stored: a failed write leaves it off.
    entry.SetChecked(program_.runAtLogon.Write(kRunValueName, RunCommand()));
  } else {
    program_.runAtLogon.Delete(kRunValueName);
    entry.SetChecked(!program_.runAtLogon.Read(kRunValueName).empty());
  }
}

void TrayMode::ApplyStartupSettings() {
  CopsMenus& m = program_.frmCops->menus;
  if (program_.Setting("Load", "Tray") == "1") {
    m.mnuLoadTavik2Tray.SetChecked(true);
    SendToTray();
  }
  if (!program_.runAtLogon.Read(kRunValueName).empty()) m.mnuStartUp.SetChecked(true);
}

}  // namespace app
