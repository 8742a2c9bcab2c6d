// The main window's menu tree, in menu order: the bar menus "&File", "&Prefs", "&Cmds",
// "&AdvCmds" and the hidden containers the control-panel buttons pop up. "&File" is built in
// its window-mode configuration; the tray switches entries on and off.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "commands/catalogue.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace app {

using ui::MenuItem;

// The advanced commands; built twice: on the bar, and as the copy inside "&File" whose
// entries carry the bar names followed by "__".
struct AdvancedCommands {
  AdvancedCommands(MenuItem& root, bool copy);
  MenuItem mnuAddOp, mnuAddOpPlus, mnu_AddFriend, mnuDeOp, mnuSTATS, mnu_OpLists, line1;
  MenuItem mnuSetConnections, line2;
  MenuItem mnuSetTalkTime, mnu30, mnu60, mnu120, mnuUnlimited, line3;
  MenuItem mnuPunishTimeout, mmnu_2Hrs, mmnu_6Hrs, mmnu12Hrs, mmnu_24Hrs, line4;
  MenuItem MODERATE, ModON, ModOff, line6;
  MenuItem mnuLockRoom, mnuLockRoom_Lock, mnuLockRoom_UnLock;
  MenuItem mnuServerStatus, mnuQuibbet, mnuJournal, line7, line8;
};

struct CopsMenus {
  explicit CopsMenus(ui::Form& form);

  // "&File" (window-mode configuration).
  MenuItem mnuFile;
  // The nick pop-up's first entry: the captured nick's history, disabled.
  MenuItem MnuUsersHistory, MnuUsersHistoryLine;
  MenuItem mnu_help;
  // The reason submenus; entry 0 of each list-driven entry array exists from the start.
  MenuItem MNUWARNS, MNUWARNSARRAY0, MNUKICK, Mnu_RREASONS0, MNNU_PUNISH, Mnu_PPUNISHS0;
  MenuItem Mnu_BAN, MNNU_BAN_ONE0;
  MenuItem MnuBlockMic1, Mnu_BlockMic1, Mnu_UnBlockMic1;
  MenuItem MNUWATCER, Mnu_Watching, Mnu_WhosWatching, mmnuu_ip;
  MenuItem m5, mnuAbout, m6, mnu_TTRAY;
  MenuItem mnuAdvCmds_;
  AdvancedCommands advCopy;
  MenuItem b5, mnuGlobal_, NewLineG;
  MenuItem MnuTrayLine, mnuCheckNew, mnu_Newline;
  MenuItem mnuSite, mnuStore, mnuLineQuillwear;
  MenuItem MnuUsersNick, MnuUsersNickLine, mnuShow, mnuShowLineS, mnuCancel, PanicLine;
  MenuItem mnuExit;

  // "&Prefs".
  MenuItem mnuPreferences;
  MenuItem mnuAOT, mnuStartUp, mnuLoadTavik2Tray, mnu_DisableMicWave, mnu_color, p1;
  MenuItem mnuEdit, mnu_EditAds, mnu_EditReasons, e1, MnuEnableSignature, Mnusignature;
  MenuItem mnuSetPunishTime;
  std::array<std::unique_ptr<MenuItem>, 9> mnuPunishTime;
  MenuItem mnu_BanSetting;
  std::array<std::unique_ptr<MenuItem>, 3> mnu_BanSettings;
  MenuItem p4, mnuKeepJournal, mnuClearJournal;
  MenuItem p2, mnuLoadSnapfrm, mnuSetHotKeys, mnuDisableHotkeys, p3, mnuPc;

  // "&Cmds".
  MenuItem mnu_Cmds;
  MenuItem mnu__Ban, mnu_BanNick, mnu_BanIp, mnuUnban, mnuNick, mnuIp;
  MenuItem mnu_Allowed, mnu_AllowNick, mnuAllowIp, c1;
  MenuItem mnuTopic, Mnu_ResetTopic, c2, mnuNotifyOn, mnuNotifyOff, c3;
  MenuItem mnu_SnapShotDelay, mnu_BlackJack;

  // "&AdvCmds".
  MenuItem mnuAdvCmd;
  AdvancedCommands adv;

  // Hidden containers popped up by the control-panel buttons.
  MenuItem mnuWatch, mnuWatcher, mnuWW, mmmnuip;
  MenuItem MnuAdds, mnuReasons0;
  MenuItem MnuBlockMic, Mnu_BlockMic, Mnu_UnBlockMic;
};

// The configurations of "&File": in window mode, in tray mode, in the nick pop-up after a
// capture in the tray, and after a right-click on the tray icon. One table says which entry
// each shows; entries it keeps are left as the mode before set them.
enum class Shown { Show, Hide, Keep };
enum class FileMenuMode { Window, Tray, NickPopup, RightClick };
struct FileMenuRow {
  MenuItem* entry;
  Shown window, tray, nickPopup, rightClick;
  Shown In(FileMenuMode mode) const {
    switch (mode) {
      case FileMenuMode::Window:
        return window;
      case FileMenuMode::Tray:
        return tray;
      case FileMenuMode::NickPopup:
        return nickPopup;
      case FileMenuMode::RightClick:
        break;
    }
    return rightClick;
  }
};
std::vector<FileMenuRow> FileMenuTable(CopsMenus& menus);
void ApplyFileMenuMode(CopsMenus& menus, FileMenuMode mode);

// Every menu entry (and copy) that types one fixed or nick line, and the entries of the
// longer catalogue commands.
std::vector<commands::CatalogueEntry> CatalogueTable(CopsMenus& menus);
commands::CatalogueCommands CatalogueCommandEntries(CopsMenus& menus);

}  // namespace app
