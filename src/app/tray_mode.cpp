// The tray's menu states. "&File" is one menu in two roles: the main window's menu, and the
// command menu that pops up from the tray icon; which entries each role shows is the one
// table of cops_menus.
#include "app/tray_mode.h"

#include "commands/lines.h"
#include "common/product.h"
#include "ui/menu.h"

namespace app {

TrayMode::TrayMode(FrmCops& cops, const Services& services, SharedValues& values,
                   roomlink::RoomLink& room, lists::ListMenus& lists,
                   ui::WindowSlot<commands::FrmMsgBox>& frmMsgBox)
    : cops_(cops),
      services_(services),
      values_(values),
      room_(room),
      lists_(lists),
      frmMsgBox_(frmMsgBox) {
  CopsMenus& m = cops_.menus;
  m.mnu_TTRAY.onClick = [this] { SendToTray(); };
  cops_.Image2.onClick = [this] { SendToTray(); };
  cops_.wink.onClick = [this] { SendToTray(); };
  m.mnuShow.onClick = [this] { Restore(false); };
  m.MnuUsersNick.onClick = [this] { ChooseAddressedNick(); };
  m.mnuLoadTavik2Tray.onClick = [this] { ToggleLoadInTray(); };
  m.mnuStartUp.onClick = [this] { ToggleRunOnStartup(); };
  services_.tray.onEvent = [this](platform::TrayEvent event) { OnTrayEvent(event); };
  room_.onNickTaken = [this](const std::string& nick) {
    if (values_.InTray) NickPopup(nick);
  };
}

void TrayMode::SendToTray() {
  const std::string& nick = cops_.txtName.Text();
  services_.tray.Show(nick.empty() ? product::kMainCaption : nick);
  cops_.SetVisible(false);
  ApplyFileMenuMode(cops_.menus, FileMenuMode::Tray);
  values_.InTray = true;
  lists_.LoadReasonMenus();
}

void TrayMode::Restore(bool pastModal) {
  services_.tray.Remove();
  // The custom-entry window closed this way answers nothing: its handler goes on as for
  // Cancel.
  if (pastModal && services_.host.ModalOpen()) frmMsgBox_.Close();
  services_.host.Show(cops_);
  if (cops_.GetWindowState() == ui::WindowState::Minimized) {
    cops_.SetWindowState(ui::WindowState::Normal);
  }
  ApplyFileMenuMode(cops_.menus, FileMenuMode::Window);
  values_.InTray = false;
  cops_.TimerWink.SetEnabled(true);
  lists_.ResetEntries();
}

void TrayMode::PopupFileMenu() {
  ui::PopupRequest request;  // at the mouse pointer
  request.defaultItem = &cops_.menus.mnuCancel;
  services_.host.PopupMenu(cops_, cops_.menus.mnuFile, request);
}

void TrayMode::OnTrayEvent(platform::TrayEvent event) {
  if (!values_.InTray) return;
  if (event == platform::TrayEvent::DoubleClick) {
    Restore(true);
  } else if (event == platform::TrayEvent::RightButtonUp) {
    ApplyFileMenuMode(cops_.menus, FileMenuMode::RightClick);
    PopupFileMenu();
  }
}

void TrayMode::NickPopup(const std::string& nick) {
  CopsMenus& m = cops_.menus;
  services_.tray.Show(nick);
  ApplyFileMenuMode(m, FileMenuMode::NickPopup);
  m.MnuUsersNick.SetCaption("'" + nick + ", '");
  const roomlink::Watching::Hold hold = cops_.watching.Pause();
  PopupFileMenu();
}

void TrayMode::ChooseAddressedNick() {
  room_.SendText(lines::Addressed(cops_.txtName.Text()), false, false);
  cops_.txtName.SetText(room_.PreviousNick);
}

void TrayMode::ToggleLoadInTray() {
  ui::MenuItem& entry = cops_.menus.mnuLoadTavik2Tray;
  // The mark shows what was really stored.
  setting::Store stored = services_.Stored();
  entry.SetChecked(stored.SetOn(setting::kLoadInTray, !stored.On(setting::kLoadInTray)));
}

std::string TrayMode::RunCommand() const {
  // Quoted, so a folder with blanks in its name cannot start another program.
  return "\"" + services_.processes.ProgramFolder() + "\\" + services_.processes.ProgramName() +
         ".exe\"";
}

void TrayMode::ToggleRunOnStartup() {
  ui::MenuItem& entry = cops_.menus.mnuStartUp;
  setting::RunList runList(services_.runAtLogon);
  if (!entry.Checked()) {
    // The mark shows what was really stored: a failed write leaves it off.
    entry.SetChecked(!runList.SetText(setting::kRunAtLogon, RunCommand()).empty());
  } else {
    entry.SetChecked(!runList.Delete(setting::kRunAtLogon).empty());
  }
}

void TrayMode::ApplyStartupSettings() {
  CopsMenus& m = cops_.menus;
  if (services_.Stored().On(setting::kLoadInTray)) {
    m.mnuLoadTavik2Tray.SetChecked(true);
    SendToTray();
  }
  if (!setting::RunList(services_.runAtLogon).Text(setting::kRunAtLogon).empty()) {
    m.mnuStartUp.SetChecked(true);
  }
}

}  // namespace app
