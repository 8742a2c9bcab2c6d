// The control panel's wiring.
#include "app/control_panel.h"

namespace app {

using lists::ListMenu;

ControlPanel::ControlPanel(FrmCops& cops, const Services& services, lists::ListMenus& lists,
                           roomlink::RoomLink& room, TrayMode& trayMode, SecondaryWindows windows)
    : cops_(cops), services_(services), room_(room), windows_(windows) {
  CopsMenus& m = cops_.menus;
  const std::pair<ListMenu, ui::MenuItem*> reasonButtons[] = {
      {ListMenu::Kick, &m.MNUKICK},
      {ListMenu::Punish, &m.MNNU_PUNISH},
      {ListMenu::Ban, &m.Mnu_BAN},
      {ListMenu::Warn, &m.MNUWARNS},
  };
  for (int i = 0; i < 4; ++i) {
    ui::Button& button = *cops_.cmd[static_cast<std::size_t>(i)];
    button.onClick = [this, &lists, &button, menu = reasonButtons[i]] {
      lists.Load(menu.first);  // the menu pops up whatever the load found
      cops_.PopupBeside(button, *menu.second);
    };
  }
  cops_.cmd[4]->onClick = [this] { cops_.PopupBeside(*cops_.cmd[4], cops_.menus.mnuWatch); };
  cops_.cmd[5]->onClick = [this, &lists] {
    if (lists.Load(ListMenu::Ads)) cops_.PopupBeside(*cops_.cmd[5], cops_.menus.MnuAdds);
  };
  cops_.CmdUnpunish.onClick = [this] {
    cops_.PopupBeside(cops_.CmdUnpunish, cops_.menus.MnuBlockMic);
  };

  m.mnu_BanNick.onClick = [this] { OpenBanWindow(commands::kModeBanNick, true); };
  m.mnu_BanIp.onClick = [this] { OpenBanWindow(commands::kModeBanIp, false); };
  m.mnuNick.onClick = [this] { OpenBanWindow(commands::kModeUnbanNick, true); };
  m.mnuIp.onClick = [this] { OpenBanWindow(commands::kModeUnbanIp, false); };
  m.mnu_AllowNick.onClick = [this] { OpenBanWindow(commands::kModeAllowNick, true); };
  m.mnuAllowIp.onClick = [this] { OpenBanWindow(commands::kModeAllowIp, false); };
  m.mnuPc.onClick = [this] { OpenBanWindow(commands::kModePersonnelCaption, false); };

  m.mnuAbout.onClick = [this] {
    auto& about = windows_.frmAbout.Open([this] {
      return std::make_unique<upgrade::FrmAbout>(services_.host, services_.shell, cops_);
    });
    services_.host.Show(about, true);
  };
  m.mnu_BlackJack.onClick = [this, &trayMode] {
    auto& blackJack = windows_.frmBlackJack.Open([this, &trayMode] {
      auto window = std::make_unique<commands::FrmBlackJack>(
          services_.host, room_, [&trayMode] { trayMode.SendToTray(); });
      window->owner = &cops_;
      return window;
    });
    services_.host.Show(blackJack);
  };
}

void ControlPanel::OpenBanWindow(const char* mode, bool withNick) {
  commands::FrmBan& window = windows_.frmBan.Open([this] {
    return std::make_unique<commands::FrmBan>(services_.host, cops_, room_, services_.settings,
                                              cops_.frControl);
  });
  window.lblBan.SetCaption(mode);
  if (withNick) window.txtBan.SetText(cops_.txtName.Text());
  services_.host.Show(window);
}

}  // namespace app
