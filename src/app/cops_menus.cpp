// Captions and initial state of the main window's menus.
#include "app/cops_menus.h"

#include <string>

#include "commands/lines.h"

namespace app {

namespace {
std::string Named(const char* name, bool copy) { return copy ? std::string(name) + "__" : name; }
// The separators: the copy's are AdvCmdLine1, AdvCmdLine2, ...
std::string Line(int number, bool copy) {
  return (copy ? "AdvCmdLine" : "AdvLine") + std::to_string(number);
}
}  // namespace

AdvancedCommands::AdvancedCommands(MenuItem& root, bool copy)
    : mnuAddOp(root, Named("mnuAddOp", copy), "&Add Op"),
      mnuAddOpPlus(root, Named("mnuAddOpPlus", copy), "A&dd Op Plus"),
      mnu_AddFriend(root, Named("mnu_AddFriend", copy), "Add &Friend"),
      mnuDeOp(root, Named("mnuDeOp", copy), "Demote To &User"),
      mnuSTATS(root, copy ? "mnuSTATS___" : "mnuSTATS", "&Change Status"),
      mnu_OpLists(root, copy ? "mnu_OpLists1" : "mnu_OpLists", "Op &List Options"),
      line1(root, Line(1, copy), "-"),
      mnuSetConnections(root, Named("mnuSetConnections", copy), "&Set Connections"),
      line2(root, Line(2, copy), "-"),
      mnuSetTalkTime(root, Named("mnuSetTalkTime", copy), "Set &Talk Time"),
      mnu30(mnuSetTalkTime, Named("mnu30", copy), "&30 Secs"),
      mnu60(mnuSetTalkTime, Named("mnu60", copy), "&60 Secs"),
      mnu120(mnuSetTalkTime, Named("mnu120", copy), "&120 Secs"),
      mnuUnlimited(mnuSetTalkTime, Named("mnuUnlimited", copy), "&Unlimited"),
      line3(root, Line(3, copy), "-"),
      mnuPunishTimeout(root, Named("mnuPunishTimeout", copy), "&Punish Timeout"),
      mmnu_2Hrs(mnuPunishTimeout, Named("mmnu_2Hrs", copy), "&2 Hrs"),
      mmnu_6Hrs(mnuPunishTimeout, Named("mmnu_6Hrs", copy), "&6 Hrs"),
      mmnu12Hrs(mnuPunishTimeout, Named("mmnu12Hrs", copy), "12 &Hrs"),
      mmnu_24Hrs(mnuPunishTimeout, Named("mmnu_24Hrs", copy), "24 H&rs"),
      line4(root, Line(4, copy), "-"),
      MODERATE(root, Named("MODERATE", copy), "&Moderate Room"),
      ModON(MODERATE, Named("ModON", copy), "&ON"),
      ModOff(MODERATE, Named("ModOff", copy), "&OFF"),
      line6(root, Line(6, copy), "-"),
      mnuLockRoom(root, Named("mnuLockRoom", copy), "Lock &Room"),
      mnuLockRoom_Lock(mnuLockRoom, Named("mnuLockRoom_Lock", copy), "Lock &Room"),
      mnuLockRoom_UnLock(mnuLockRoom, Named("mnuLockRoom_UnLock", copy), "&UnLock Room"),
      mnuServerStatus(root, Named("mnuServerStatus", copy), "S&ervers Status"),
      mnuQuibbet(root, Named("mnuQuibbet", copy), "C&onnect To Quibbet"),
      mnuJournal(root, Named("mnuJournal", copy), "&Journal\u2026"),
      line7(root, Line(7, copy), "-"),
      line8(root, Line(8, copy), "-") {
  if (!copy) {
    line7.SetVisible(false);
    line8.SetVisible(false);
  }
}

CopsMenus::CopsMenus(ui::Form& form)
    : mnuFile(form, "mnuFile", "&File"),
      MnuUsersHistory(mnuFile, "MnuUsersHistory", ""),
      MnuUsersHistoryLine(mnuFile, "MnuUsersHistoryLine", "-"),
      mnu_help(mnuFile, "mnu_help", "&HELP"),
      MNUWARNS(mnuFile, "MNUWARNS", "&Warn"),
      MNUWARNSARRAY0(MNUWARNS, "MNUWARNSARRAY", "", 0),
      MNUKICK(mnuFile, "MNUKICK", "&Kick"),
      Mnu_RREASONS0(MNUKICK, "Mnu_RREASONS", "", 0),
      MNNU_PUNISH(mnuFile, "MNNU_PUNISH", "&Punish"),
      Mnu_PPUNISHS0(MNNU_PUNISH, "Mnu_PPUNISHS", "", 0),
      Mnu_BAN(mnuFile, "Mnu_BAN", "&Ban"),
      MNNU_BAN_ONE0(Mnu_BAN, "MNNU_BAN_ONE", "", 0),
      MnuBlockMic1(mnuFile, "MnuBlockMic1", "&Block Mic"),
      Mnu_BlockMic1(MnuBlockMic1, "Mnu_BlockMic1", "&Block Mic"),
      Mnu_UnBlockMic1(MnuBlockMic1, "Mnu_UnBlockMic1", "&Un Block Mic"),
      MNUWATCER(mnuFile, "MNUWATCER", "&Users"),
      Mnu_Watching(MNUWATCER, "Mnu_Watching", "&Watching"),
      Mnu_WhosWatching(MNUWATCER, "Mnu_WhosWatching", "W&hos Watching"),
      mmnuu_ip(MNUWATCER, "mmnuu_ip", "&Ip User"),
      m5(mnuFile, "m5", "-"),
      mnuAbout(mnuFile, "mnuAbout", "&About"),
      m6(mnuFile, "m6", "-"),
      mnu_TTRAY(mnuFile, "mnu_TTRAY", "&Send To Tray"),
      mnuAdvCmds_(mnuFile, "mnuAdvCmds_", "AdvCmds"),
      advCopy(mnuAdvCmds_, true),
      b5(mnuFile, "b5", "-"),
      mnuGlobal_(mnuFile, "mnuGlobal_", "&Global Msg"),
      NewLineG(mnuFile, "NewLineG", "-"),
      MnuTrayLine(mnuFile, "MnuTrayLine", "-"),
      mnuCheckNew(mnuFile, "mnuCheckNew", "&Check Ver @ Startup"),
      mnu_Newline(mnuFile, "mnu_Newline", "-"),
      mnuSite(mnuFile, "mnuSite", "&Corvessa"),
      mnuStore(mnuFile, "mnuStore", "&Quillwear"),
      mnuLineQuillwear(mnuFile, "mnuLineQuillwear", "-"),
      MnuUsersNick(mnuFile, "MnuUsersNick", ""),
      MnuUsersNickLine(mnuFile, "MnuUsersNickLine", "-"),
      mnuShow(mnuFile, "mnuShow", "&Show"),
      mnuShowLineS(mnuFile, "mnuShowLineS", "-"),
      mnuCancel(mnuFile, "mnuCancel", "&Cancel"),
      PanicLine(mnuFile, "PanicLine", "-"),
      mnuExit(mnuFile, "mnuExit", "&Exit"),
      mnuPreferences(form, "mnuPreferences", "&Prefs"),
      mnuAOT(mnuPreferences, "mnuAOT", "&Always On Top"),
      mnuStartUp(mnuPreferences, "mnuStartUp", "&Run On Startup"),
      mnuLoadTavik2Tray(mnuPreferences, "mnuLoadTavik2Tray", "Loa&d In Tray"),
      mnu_DisableMicWave(mnuPreferences, "mnu_DisableMicWave", "Disable Mic/&Wave"),
      mnu_color(mnuPreferences, "mnu_color", "&Button Color"),
      p1(mnuPreferences, "PrefLine1", "-"),
      mnuEdit(mnuPreferences, "mnuEdit", "&Edit"),
      mnu_EditAds(mnuEdit, "mnu_EditAds", "&Edit Ads"),
      mnu_EditReasons(mnuEdit, "mnu_EditReasons", "Edit &Reasons"),
      e1(mnuEdit, "EditLine1", "-"),
      MnuEnableSignature(mnuEdit, "MnuEnableSignature", "E&nable Signature"),
      Mnusignature(mnuEdit, "Mnusignature", "Edit &Signature"),
      mnuSetPunishTime(mnuPreferences, "mnuSetPunishTime", "&Set Punish Time"),
      mnu_BanSetting(mnuPreferences, "mnu_BanSetting", "Ba&n Settings"),
      p4(mnuPreferences, "PrefLine4", "-"),
      mnuKeepJournal(mnuPreferences, "mnuKeepJournal", "Keep &Journal"),
      mnuClearJournal(mnuPreferences, "mnuClearJournal", "Clear Journal\u2026"),
      p2(mnuPreferences, "PrefLine2", "-"),
      mnuLoadSnapfrm(mnuPreferences, "mnuLoadSnapfrm", "S&et Snapshot Delay"),
      mnuSetHotKeys(mnuPreferences, "mnuSetHotKeys", "&Set HotKeys"),
      mnuDisableHotkeys(mnuPreferences, "mnuDisableHotkeys", "&Disable All &Hotkeys"),
      p3(mnuPreferences, "PrefLine3", "-"),
      mnuPc(mnuPreferences, "mnuPc", "Personnel &Caption"),

      mnu_Cmds(form, "mnu_Cmds", "&Cmds"),
      mnu__Ban(mnu_Cmds, "mnu__Ban", "&Ban"),
      mnu_BanNick(mnu__Ban, "mnu_BanNick", "&Nick"),
      mnu_BanIp(mnu__Ban, "mnu_BanIp", "&Ip"),
      mnuUnban(mnu_Cmds, "mnuUnban", "&Un Ban"),
      mnuNick(mnuUnban, "mnuNick", "&Nick"),
      mnuIp(mnuUnban, "mnuIp", "&Ip"),
      mnu_Allowed(mnu_Cmds, "mnu_Allowed", "&Allow"),
      mnu_AllowNick(mnu_Allowed, "mnu_AllowNick", "Allow &Nick"),
      mnuAllowIp(mnu_Allowed, "mnuAllowIp", "Allow &Ip"),
      c1(mnu_Cmds, "CmdsLine1", "-"),
      mnuTopic(mnu_Cmds, "mnuTopic", "&Set Topic"),
      Mnu_ResetTopic(mnu_Cmds, "Mnu_ResetTopic", "&Reset Topic"),
      c2(mnu_Cmds, "CmdsLine2", "-"),
      mnuNotifyOn(mnu_Cmds, "mnuNotifyOn", "N&otify On"),
      mnuNotifyOff(mnu_Cmds, "mnuNotifyOff", "&Notify Off"),
      c3(mnu_Cmds, "CmdsLine3", "-"),
      mnu_SnapShotDelay(mnu_Cmds, "mnu_SnapShotDelay", "&Hands Free Snapshot"),
      mnu_BlackJack(mnu_Cmds, "mnu_BlackJack", "&Play BlackJack"),
      mnuAdvCmd(form, "mnuAdvCmd", "&AdvCmds"),
      adv(mnuAdvCmd, false),
      mnuWatch(form, "mnuWatch", "&Users"),
      mnuWatcher(mnuWatch, "mnuWatcher", "&Watching"),
      mnuWW(mnuWatch, "mnuWW", "W&hos Watching "),
      mmmnuip(mnuWatch, "mmmnuip", "&Ip User"),
      MnuAdds(form, "MnuAdds", "&Adds"),
      mnuReasons0(MnuAdds, "mnuReasons", "Reasons", 0),
      MnuBlockMic(form, "MnuBlockMic", "Block Mic"),
      Mnu_BlockMic(MnuBlockMic, "Mnu_BlockMic", "&Block Mic"),
      Mnu_UnBlockMic(MnuBlockMic, "Mnu_UnBlockMic", "&Un Block Mic") {
  static const char* const kPunishTimes[] = {"&1 Hr", "&2 Hrs", "&4 Hrs",   "&6 Hrs",  "12 &Hrs",
                                             "-",     "1 &Day", "&2 D&ays", "&3 Da&ys"};
  for (int i = 0; i < 9; ++i) {
    mnuPunishTime[i] =
        std::make_unique<MenuItem>(mnuSetPunishTime, "mnuPunishTime", kPunishTimes[i], i);
  }
  static const char* const kBanModes[] = {"&Ban Ip", "Ban &Nick", "B&an Nick / Ip"};
  for (int i = 0; i < 3; ++i) {
    mnu_BanSettings[i] =
        std::make_unique<MenuItem>(mnu_BanSetting, "mnu_BanSettings", kBanModes[i], i);
  }

  ApplyFileMenuMode(*this, FileMenuMode::Window);
  mnuWatch.SetVisible(false);
  MnuAdds.SetVisible(false);
  MnuBlockMic.SetVisible(false);
}

std::vector<FileMenuRow> FileMenuTable(CopsMenus& m) {
  using enum Shown;
  AdvancedCommands& a = m.advCopy;
  // Entry, then: window mode, tray mode, nick pop-up, right-click on the icon.
  return {
      {&m.MnuUsersHistory, Hide, Hide, Show, Hide},
      {&m.MnuUsersHistoryLine, Hide, Hide, Show, Hide},
      {&m.mnu_help, Show, Hide, Keep, Keep},
      {&m.MNUWARNS, Hide, Show, Keep, Keep},
      {&m.MNUKICK, Hide, Show, Keep, Keep},
      {&m.MNNU_PUNISH, Hide, Show, Keep, Keep},
      {&m.Mnu_BAN, Hide, Show, Keep, Keep},
      {&m.MnuBlockMic1, Hide, Hide, Keep, Keep},
      {&m.MNUWATCER, Hide, Show, Keep, Keep},
      {&m.m5, Show, Hide, Keep, Keep},
      {&m.mnuAbout, Show, Hide, Keep, Keep},
      {&m.m6, Show, Hide, Keep, Keep},
      {&m.mnu_TTRAY, Show, Hide, Keep, Keep},
      {&m.mnuAdvCmds_, Hide, Show, Keep, Keep},
      {&m.b5, Hide, Show, Keep, Keep},
      {&m.mnuGlobal_, Hide, Show, Hide, Show},
      {&m.NewLineG, Hide, Show, Hide, Show},
      {&m.MnuTrayLine, Show, Hide, Keep, Keep},
      {&m.mnuCheckNew, Show, Hide, Keep, Keep},
      {&m.mnu_Newline, Show, Hide, Keep, Keep},
      {&m.mnuSite, Show, Hide, Keep, Keep},
      {&m.mnuStore, Show, Hide, Keep, Keep},
      {&m.mnuLineQuillwear, Show, Hide, Keep, Keep},
      {&m.MnuUsersNick, Hide, Hide, Show, Hide},
      {&m.MnuUsersNickLine, Hide, Hide, Show, Hide},
      {&m.mnuShow, Hide, Show, Keep, Keep},
      {&m.mnuShowLineS, Hide, Show, Keep, Keep},
      {&m.mnuCancel, Hide, Show, Keep, Keep},
      {&m.PanicLine, Hide, Show, Hide, Show},
      {&m.mnuExit, Show, Show, Hide, Show},
      // The advanced commands' copy: the nick pop-up keeps only the commands on a nick, the
      // next right-click brings the rest back.
      {&a.mnuAddOp, Keep, Keep, Show, Keep},
      {&a.mnuAddOpPlus, Keep, Keep, Show, Keep},
      {&a.mnu_AddFriend, Keep, Keep, Show, Keep},
      {&a.mnuDeOp, Keep, Keep, Show, Keep},
      {&a.mnuSTATS, Keep, Keep, Show, Keep},
      {&a.mnu_OpLists, Keep, Keep, Hide, Show},
      {&a.line1, Keep, Keep, Hide, Show},
      {&a.mnuSetConnections, Keep, Keep, Hide, Show},
      {&a.line2, Keep, Keep, Hide, Show},
      {&a.mnuSetTalkTime, Keep, Keep, Hide, Show},
      {&a.line3, Keep, Keep, Hide, Show},
      {&a.mnuPunishTimeout, Keep, Keep, Hide, Show},
      {&a.line4, Keep, Keep, Hide, Show},
      {&a.MODERATE, Keep, Keep, Hide, Show},
      {&a.line6, Keep, Keep, Hide, Show},
      {&a.mnuLockRoom, Keep, Keep, Hide, Show},
      {&a.mnuServerStatus, Keep, Keep, Hide, Show},
      {&a.line7, Keep, Keep, Hide, Show},
      {&a.mnuQuibbet, Keep, Keep, Keep, Show},
      {&a.mnuJournal, Keep, Keep, Keep, Show},
      {&a.line8, Keep, Keep, Keep, Show},
  };
}

void ApplyFileMenuMode(CopsMenus& menus, FileMenuMode mode) {
  for (const FileMenuRow& row : FileMenuTable(menus)) {
    const Shown shown = row.In(mode);
    if (shown != Shown::Keep) row.entry->SetVisible(shown == Shown::Show);
  }
}

std::vector<commands::CatalogueEntry> CatalogueTable(CopsMenus& m) {
  using commands::Fixed;
  using commands::OnNick;
  AdvancedCommands& a = m.adv;
  AdvancedCommands& c = m.advCopy;
  return {
      Fixed(a.mmnu_2Hrs, &c.mmnu_2Hrs, lines::kPunishTimeout2h),
      Fixed(a.mmnu_6Hrs, &c.mmnu_6Hrs, lines::kPunishTimeout6h),
      Fixed(a.mmnu12Hrs, &c.mmnu12Hrs, lines::kPunishTimeout12h),
      Fixed(a.mmnu_24Hrs, &c.mmnu_24Hrs, lines::kPunishTimeout24h),
      Fixed(a.mnu30, &c.mnu30, lines::kTalkTime30),
      Fixed(a.mnu60, &c.mnu60, lines::kTalkTime60),
      Fixed(a.mnu120, &c.mnu120, lines::kTalkTime120),
      Fixed(a.mnuUnlimited, &c.mnuUnlimited, lines::kTalkTimeUnlimited),
      Fixed(a.ModON, &c.ModON, lines::kModeratorOn),
      Fixed(a.ModOff, &c.ModOff, lines::kModeratorOff),
      Fixed(a.mnuLockRoom_Lock, &c.mnuLockRoom_Lock, lines::kLockRoom),
      Fixed(a.mnuLockRoom_UnLock, &c.mnuLockRoom_UnLock, lines::kUnlockRoom),
      Fixed(a.mnuServerStatus, &c.mnuServerStatus, lines::kServerStatus),
      Fixed(m.Mnu_ResetTopic, nullptr, lines::kResetTopic),
      Fixed(m.mnuNotifyOn, nullptr, lines::kNotifyOn),
      Fixed(m.mnuNotifyOff, nullptr, lines::kNotifyOff),
      Fixed(a.mnuSetConnections, &c.mnuSetConnections, lines::kSetConnections, false),
      OnNick(a.mnuAddOp, &c.mnuAddOp, lines::AddOp),
      OnNick(a.mnuAddOpPlus, &c.mnuAddOpPlus, lines::AddOpPlus),
      OnNick(a.mnu_AddFriend, &c.mnu_AddFriend, lines::AddFriend),
      OnNick(a.mnuDeOp, &c.mnuDeOp, lines::DeOp),
      OnNick(m.mnuWatcher, &m.Mnu_Watching, lines::Watch),
      OnNick(m.mnuWW, &m.Mnu_WhosWatching, lines::WhosWatching),
      OnNick(m.mmmnuip, &m.mmnuu_ip, lines::IpUser),
  };
}

commands::CatalogueCommands CatalogueCommandEntries(CopsMenus& m) {
  return {{&m.adv.mnuSTATS, &m.advCopy.mnuSTATS},
          {&m.Mnu_BlockMic, &m.Mnu_BlockMic1},
          {&m.Mnu_UnBlockMic, &m.Mnu_UnBlockMic1}};
}

}  // namespace app
