// The tray: the two configurations of the "&File" menu, the icon's clicks, the nick pop-up,
// Load In Tray and Run On Startup; then the BlackJack remote, the About window and the links.
#include <gtest/gtest.h>

#include "commands/frm_msg_box.h"
#include "support/must.h"
#include "support/program_fixture.h"
#include "ui/menu.h"

using testing_support::ChooseCaption;
using testing_support::ProgramFixture;

namespace {

// The visible entries of a menu, by name, as the operator would see them.
std::vector<std::string> Visible(const ui::MenuItem& menu) {
  std::vector<std::string> names;
  for (const ui::MenuItem* item : menu.Children()) {
    if (item->Visible()) names.push_back(item->Name());
  }
  return names;
}

const std::vector<std::string> kWindowMode = {
    "mnu_help",    "m5",          "mnuAbout", "m6",       "mnu_TTRAY",        "MnuTrayLine",
    "mnuCheckNew", "mnu_Newline", "mnuSite",  "mnuStore", "mnuLineQuillwear", "mnuExit"};
const std::vector<std::string> kTrayMode = {
    "MNUWARNS",   "MNUKICK",  "MNNU_PUNISH", "Mnu_BAN",      "MNUWATCER", "mnuAdvCmds_", "b5",
    "mnuGlobal_", "NewLineG", "mnuShow",     "mnuShowLineS", "mnuCancel", "PanicLine",   "mnuExit"};
const std::vector<std::string> kNickPopup = {"MnuUsersHistory",
                                             "MnuUsersHistoryLine",
                                             "MNUWARNS",
                                             "MNUKICK",
                                             "MNNU_PUNISH",
                                             "Mnu_BAN",
                                             "MNUWATCER",
                                             "mnuAdvCmds_",
                                             "b5",
                                             "MnuUsersNick",
                                             "MnuUsersNickLine",
                                             "mnuShow",
                                             "mnuShowLineS",
                                             "mnuCancel"};
const std::vector<std::string> kAllAdvanced = {
    "mnuAddOp__",        "mnuAddOpPlus__",   "mnu_AddFriend__", "mnuDeOp__",
    "mnuSTATS___",       "mnu_OpLists1",     "AdvCmdLine1",     "mnuSetConnections__",
    "AdvCmdLine2",       "mnuSetTalkTime__", "AdvCmdLine3",     "mnuPunishTimeout__",
    "AdvCmdLine4",       "MODERATE__",       "AdvCmdLine6",     "mnuLockRoom__",
    "mnuServerStatus__", "mnuQuibbet__",     "mnuJournal__",    "AdvCmdLine7",
    "AdvCmdLine8"};
const std::vector<std::string> kNickAdvanced = {"mnuAddOp__",   "mnuAddOpPlus__", "mnu_AddFriend__",
                                                "mnuDeOp__",    "mnuSTATS___",    "mnuQuibbet__",
                                                "mnuJournal__", "AdvCmdLine8"};

}  // namespace

TEST(TrayMenu, TheFileMenuSwitchesConfigurationsWithTheTrayAndTheNickPopup) {
  ProgramFixture f;
  f.StartAttached();
  auto& m = f.cops().menus;
  EXPECT_EQ(Visible(m.mnuFile), kWindowMode);

  m.mnu_TTRAY.Click();
  EXPECT_TRUE(f.program->InTray);
  EXPECT_FALSE(f.cops().Visible());
  EXPECT_EQ(Visible(m.mnuFile), kTrayMode);
  EXPECT_EQ(Visible(m.mnuAdvCmds_), kAllAdvanced);

  std::vector<std::string> popupSeen;
  ui::MenuItem* defaultSeen = nullptr;
  bool pollOn = true;
  f.host.choosePopup = [&](ui::MenuItem& menu, const ui::PopupRequest& request) -> ui::MenuItem* {
    popupSeen = Visible(menu);
    defaultSeen = request.defaultItem;
    pollOn = f.cops().CheckForName.Enabled();
    EXPECT_FALSE(request.at.has_value()) << "at the mouse pointer";
    return nullptr;
  };
  f.CaptureFromUserMenu("alice");
  EXPECT_FALSE(pollOn) << "not watching while the nick pop-up is open";
  EXPECT_EQ(popupSeen, kNickPopup);
  EXPECT_EQ(defaultSeen, &m.mnuCancel);
  EXPECT_EQ(m.MnuUsersNick.Caption(), "'alice, '");
  EXPECT_EQ(m.MnuUsersHistory.Caption(), "alice: nothing in 30 days");
  EXPECT_FALSE(m.MnuUsersHistory.Enabled());
  EXPECT_EQ(Visible(m.mnuAdvCmds_), kNickAdvanced);
  EXPECT_EQ(f.tray.tip, "alice");
  EXPECT_TRUE(f.cops().CheckForName.Enabled());

  f.tray.Event(platform::TrayEvent::RightButtonUp);
  EXPECT_EQ(popupSeen, kTrayMode);
  EXPECT_EQ(defaultSeen, &m.mnuCancel);
  EXPECT_EQ(Visible(m.mnuAdvCmds_), kAllAdvanced);

  f.tray.Event(platform::TrayEvent::DoubleClick);
  EXPECT_FALSE(f.program->InTray);
  EXPECT_TRUE(f.cops().Visible());
  EXPECT_FALSE(f.tray.shown);
  EXPECT_EQ(Visible(m.mnuFile), kWindowMode);
}

TEST(TrayMenu, TheTipIsTheNickOrTheProgramName) {
  for (const std::string nick : {"", "bob"}) {
    ProgramFixture f;
    f.Start();
    f.cops().txtName.SetText(nick);
    f.cops().Image2.Click();  // the logo sends to the tray too
    EXPECT_TRUE(f.tray.shown);
    EXPECT_EQ(f.tray.tip, nick.empty() ? "Tavik 5.04" : nick);
  }
}

TEST(TrayMenu, TheNickEntryTypesTheNickUnsentAndPutsThePreviousNickBack) {
  ProgramFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("earlier");
  f.cops().menus.mnu_TTRAY.Click();
  f.host.choosePopup = ChooseCaption("'alice, '");
  f.CaptureFromUserMenu("alice");
  f.host.RunFor(100);
  EXPECT_EQ(f.room.BoxText(), "alice, ");
  EXPECT_TRUE(f.room.lines.empty());
  EXPECT_EQ(f.cops().txtName.Text(), "earlier");
}

TEST(TrayMenu, OnlyADoubleClickOrShowRestoresAndASingleClickDoesNothing) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnu_TTRAY.Click();
  f.tray.Event(platform::TrayEvent::Other);  // a single left click, a move
  f.tray.Event(platform::TrayEvent::Other);
  EXPECT_TRUE(f.program->InTray);
  EXPECT_TRUE(f.host.popupsShown.empty());
  f.cops().menus.mnuShow.Click();
  EXPECT_FALSE(f.program->InTray);
  EXPECT_TRUE(f.cops().Visible());
  EXPECT_TRUE(f.cops().TimerWink.Enabled());
  EXPECT_EQ(f.program->ListEntries, std::vector<lists::ListEntry>(1));
}

TEST(TrayMenu, ADoubleClickPastAnOpenCustomEntryWindowClosesItAndShowsThePanel) {
  ProgramFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.cops().menus.mnu_TTRAY.Click();
  f.host.onModalShown = [&](ui::Form&) { f.tray.Event(platform::TrayEvent::DoubleClick); };
  f.program->moderation.Kick(0, "[CUSTOM KICK]");  // chosen from the tray's Kick menu
  EXPECT_FALSE(f.host.ModalOpen());
  EXPECT_FALSE(f.program->InTray);
  EXPECT_TRUE(f.cops().Visible());
  EXPECT_TRUE(f.room.lines.empty()) << "closed without Ok: nothing sent";
}

TEST(TrayMenu, ExitFromTheTrayRemovesTheIconFirst) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnu_TTRAY.Click();
  f.cops().menus.mnuExit.Click();
  EXPECT_FALSE(f.tray.shown);
  EXPECT_TRUE(f.host.quit);
  EXPECT_NE(f.settings.Read("Vardex", "StartUpPosition", "Left"), "");
}

TEST(LoadInTray, IsRememberedAndStartsTheProgramHiddenWithThePollRunning) {
  {
    ProgramFixture f;
    f.Start();
    f.cops().menus.mnuLoadTavik2Tray.Click();
    EXPECT_EQ(f.settings.Read("Vardex", "Load", "Tray"), "1");
    EXPECT_TRUE(f.cops().menus.mnuLoadTavik2Tray.Checked());
    f.cops().menus.mnuLoadTavik2Tray.Click();
    EXPECT_EQ(f.settings.Read("Vardex", "Load", "Tray"), "0");
  }
  ProgramFixture f;
  f.settings.Store("Vardex", "Load", "Tray", "1");
  f.Start();
  EXPECT_TRUE(f.cops().menus.mnuLoadTavik2Tray.Checked());
  EXPECT_TRUE(f.program->InTray);
  EXPECT_FALSE(f.cops().Visible());
  EXPECT_EQ(f.tray.tip, "Tavik 5.04");
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
  f.host.RunFor(1100);
  EXPECT_EQ(f.program->room.RoomWindow, f.room.window) << "attached while hidden";
}

TEST(RunOnStartup, WritesAQuotedCommandDeletesItAndTheMarkShowsWhatWasStored) {
  ProgramFixture f;
  f.processes.folder = "C:\\Program Files\\Tavik";
  f.Start();
  auto& entry = f.cops().menus.mnuStartUp;
  entry.Click();
  EXPECT_EQ(f.runAtLogon.values["Tavik"], "\"C:\\Program Files\\Tavik\\tavik.exe\"");
  EXPECT_TRUE(entry.Checked());
  entry.Click();
  EXPECT_EQ(f.runAtLogon.values.count("Tavik"), 0u);
  EXPECT_FALSE(entry.Checked());
  f.runAtLogon.failWrites = true;
  entry.Click();
  EXPECT_FALSE(entry.Checked()) << "a failed write leaves the mark off";
}

TEST(RunOnStartup, TheStartUpTestKnowsTheValueOnlyByItsExactName) {
  struct Case {
    const char* name;
    bool checked;
  } cases[] = {{"Tavik", true}, {"tavik", false}, {"TAVIK", false}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.runAtLogon.values[c.name] = "\"C:\\Tavik\\tavik.exe\"";
    f.Start();
    EXPECT_EQ(f.cops().menus.mnuStartUp.Checked(), c.checked) << c.name;
  }
}

TEST(BlackJack, EachButtonTypesItsLineAndOpeningParksThePanelInTheTray) {
  ProgramFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("whoever");
  f.cops().menus.mnu_BlackJack.Click();
  auto* bj = f.program->frmBlackJack.Get();
  ASSERT_NE(bj, nullptr);
  EXPECT_TRUE(f.program->InTray);
  EXPECT_TRUE(bj->Topmost());
  EXPECT_EQ(bj->Left(), 0);
  EXPECT_EQ(bj->Top(), f.host.screen.height / 2);
  EXPECT_EQ(bj->BackColor(), ui::kPanelGrey);
  const std::pair<ui::Button*, std::string> cases[] = {{&bj->cmdOn, "!Run"},
                                                       {&bj->cmdOff, "!End"},
                                                       {&bj->cmdPlay, "!Play"},
                                                       {&bj->cmdHit, "!Hit"},
                                                       {&bj->cmdHold, "!Hold"}};
  for (auto& [button, line] : cases) {
    const std::size_t before = f.room.lines.size();
    button->Click();
    ASSERT_EQ(f.room.lines.size(), before + 1) << line;
    EXPECT_EQ(f.room.lines.back().text, line);
  }
}

TEST(WebLinks, EachEntryMinimisesThePanelAndOpensItsHttpsPage) {
  struct Case {
    const char* entry;
    const char* path;
  } cases[] = {{"mnu_help", "/taviksupport.asp"}, {"mnuSite", "/"}, {"mnuStore", "/corvessa/"}};
  for (const Case& c : cases) {
    ProgramFixture f;
    f.Start();
    testing_support::Must(f.cops().FindMenu(c.entry), c.entry).Click();
    EXPECT_EQ(f.cops().GetWindowState(), ui::WindowState::Minimized) << c.entry;
    ASSERT_EQ(f.shell.opened.size(), 1u);
    const std::string& address = f.shell.opened[0];
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    EXPECT_EQ(address.substr(address.size() - std::string(c.path).size()), c.path) << address;
  }
}

TEST(About, OkClosesItAndTheDonationLinkOpensClosesAndMinimisesEvenWithoutABrowser) {
  ProgramFixture f;
  f.Start();
  f.cops().Move(0, 0);  // centring would go off the top-left: it stays on screen
  int shown = 0;
  f.host.onModalShown = [&](ui::Form& form) {
    auto& about = static_cast<upgrade::FrmAbout&>(form);
    EXPECT_TRUE(about.Topmost());
    EXPECT_GE(about.Left(), 0);
    EXPECT_GE(about.Top(), 0);
    EXPECT_EQ(about.lblDonation.Caption(),
              "Make A Donation To Tavik's\r\nDeveloper For His Hard Work.\r\n[Click Here]");
    EXPECT_EQ(about.lblDonation.MousePointer(), ui::Cursor::Custom);
    if (shown++ == 0) {
      about.Label8.Click();
    } else {
      about.lblDonation.Click();
    }
  };
  f.cops().menus.mnuAbout.Click();
  EXPECT_EQ(f.program->frmAbout.Get(), nullptr);
  EXPECT_EQ(f.cops().GetWindowState(), ui::WindowState::Normal);
  f.cops().menus.mnuAbout.Click();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(f.program->frmAbout.Get(), nullptr);
  EXPECT_EQ(f.cops().GetWindowState(), ui::WindowState::Minimized);
  ASSERT_EQ(f.shell.opened.size(), 1u);
  EXPECT_EQ(f.shell.opened[0].rfind("https://", 0), 0u);
}

TEST(TrayMode, AnyCloseWhileInTheTrayTakesTheIconAlong) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnu_TTRAY.Click();
  ASSERT_TRUE(f.tray.shown);
  // The end of the session, or another program closing the hidden window: not "&Exit".
  EXPECT_TRUE(f.cops().RaiseQueryUnload());
  EXPECT_TRUE(f.host.quit);
  EXPECT_FALSE(f.tray.shown) << "no icon left behind for a program that is gone";
}

TEST(LoadInTray, TheCheckMarkShowsWhatWasReallyStored) {
  ProgramFixture f;
  f.Start();
  f.settings.failWrites = true;
  f.cops().menus.mnuLoadTavik2Tray.Click();
  EXPECT_FALSE(f.cops().menus.mnuLoadTavik2Tray.Checked());
  f.settings.failWrites = false;
  f.cops().menus.mnuLoadTavik2Tray.Click();
  EXPECT_TRUE(f.cops().menus.mnuLoadTavik2Tray.Checked());
  EXPECT_EQ(f.settings.Read("Vardex", "Load", "Tray"), "1");
}

TEST(TrayMenu, GlobalMsgOpensTheGlobalMessageWindowFromTheTray) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnu_TTRAY.Click();
  f.tray.Event(platform::TrayEvent::RightButtonUp);
  ASSERT_TRUE(f.cops().menus.mnuGlobal_.Visible());
  f.cops().menus.mnuGlobal_.Click();
  commands::FrmGlobal* window = f.program->composers.frmGlobal.Get();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->Caption(), "Global Message");
}
