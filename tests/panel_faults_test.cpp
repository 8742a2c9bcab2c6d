// A command decides what it types before it types it, and a choice stands only for the list
// it was loaded from: what runs inside a send's waits (another choice, the ads, the tray)
// cannot change a line, an empty custom entry sends nothing, a custom window closed from
// outside confirms nothing, and a list that is there but unreadable says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/panel_fixture.h"

using testing_support::ChooseCaption;
using testing_support::kReasons;
using testing_support::PanelFixture;
using testing_support::ProgramFixture;
using testing_support::SimRoom;

TEST(FixedBeforeTyping, AnAdChosenWhilePunishIsPressedLeavesTheFollowUpReasonAlone) {
  SimRoom::Options options;
  options.emptyDelayMs = 40;
  PanelFixture f(options);
  f.SetAds({{"Visit example.org", "Site"}});
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  bool adChosen = false;
  f.host.onEvents.push_back([&] {
    if (adChosen || !f.program->room.Sending()) return;
    adChosen = true;
    f.Choose(5, "Site");  // the ads replace ListEntries
  });
  f.Choose(1, "Spam");
  f.host.RunFor(1500);
  EXPECT_TRUE(adChosen);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"/punish bob ", "Visit example.org",
                                                 "/Kick bob No spamming in this room"}));
}

TEST(FixedBeforeTyping, ABlockMicInsideABlockMicStillLeavesTheNickToUnblock) {
  SimRoom::Options options;
  options.emptyDelayMs = 40;
  ProgramFixture f(options);
  f.StartAttached();
  auto& m = f.cops().menus;
  bool nested = false;
  f.host.onEvents.push_back([&] {
    if (nested || !f.program->room.Sending()) return;
    nested = true;
    m.Mnu_BlockMic1.Click();  // the tray copy, or the hotkey, while the first is pressed
  });
  m.Mnu_BlockMic.Click();
  EXPECT_EQ(f.program->catalogue.LastBlockedNick, "mikey");
  m.Mnu_UnBlockMic.Click();
  std::vector<std::string> texts;
  for (const auto& line : f.room.lines) texts.push_back(line.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"/blockmic mikey", "/blockmic mikey", "/unblockmic mikey"}));
}

TEST(CustomEntry, AnEmptyCustomKickOrWarnSendsNothingWhateverListEntriesStillHolds) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  EXPECT_EQ(f.MenuOf(0).size(), 4u);  // ListEntries now holds the three reasons
  f.WriteFile(f.reasonPath, "");      // a file without records leaves them there
  f.AnswerCustom("");
  for (int button : {0, 3}) {
    f.Choose(button, button == 0 ? "[CUSTOM KICK]" : "[CUSTOM WARN]");
  }
  EXPECT_EQ(f.program->ListEntries, kReasons);
  EXPECT_TRUE(f.room.lines.empty());

  // The same after the ads filled ListEntries: the tray's Kick menu was loaded before.
  const std::string ads = f.SetAds({{"Visit example.org", "Site"}});
  lists::WriteListFile(f.reasonPath, kReasons, lists::Encoding::Ansi, f.codePage);
  f.cops().menus.mnu_TTRAY.Click();  // loads the four reason menus of the tray
  f.host.choosePopup = ChooseCaption("Site");
  f.program->listMenus.Load(lists::ListMenu::Ads);
  f.program->moderation.Kick(0, "Spam");  // entry 0 of the tray's kick menu, loaded earlier
  EXPECT_TRUE(f.room.lines.empty()) << "the ad is no reason for a kick";
}

TEST(CustomEntry, ARestoreFromTheTrayPastTheOpenWindowCountsAsCancel) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.AnswerCustom("first");
  f.Choose(0, "[CUSTOM KICK]");  // an earlier Ok
  ASSERT_EQ(f.Texts(), std::vector<std::string>{"/kick bob first"});
  f.cops().menus.mnu_TTRAY.Click();
  f.host.onModalShown = [&](ui::Form& form) {
    static_cast<commands::FrmMsgBox&>(form).Text1.SetText("typed, never confirmed");
    f.tray.Event(platform::TrayEvent::DoubleClick);
  };
  f.program->moderation.Kick(3, "[CUSTOM KICK]");  // from the tray's Kick menu
  EXPECT_FALSE(f.program->InTray);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"/kick bob first"});
}

TEST(ReasonMenus, AListFileThatIsThereButCannotBeReadShowsErrorSeventyFive) {
  PanelFixture f;
  std::filesystem::remove(f.reasonPath);
  std::filesystem::create_directory(f.reasonPath);  // present, not readable as a file
  f.StartAttached();
  EXPECT_EQ(f.MenuOf(0), std::vector<std::string>{"[CUSTOM KICK]"});
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].title, "Error Number: 75");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Critical);
}
