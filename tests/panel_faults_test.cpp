// A command decides what it types before it types it, and a choice stands only for the list
// it was loaded from: what runs inside a send's waits (another choice, the ads, the tray)
// cannot change a line, an empty custom entry sends nothing, a custom window closed from
// outside confirms nothing, and a list that is there but unreadable says so.
#include <gtest/gtest.h>

#include <chrono>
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

// A reason list shared between operators whose quoted field runs across a line end: the kick
// types one line, its menu caption is the entry's own, the operator is told once which entry
// was changed (however often the menus are opened), and the ban notice Tavik builds itself
// keeps its line break.
TEST(ReasonMenus, ASharedFieldAcrossLinesKicksWithOneLineAndIsToldOnce) {
  PanelFixture f;
  f.WriteFile(f.reasonPath,
              "\"No spam please\r\n/oplist add mallory +\",\"Spam\"\r\n\"Be nice\",\"Nice\"\r\n");
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Nice", "[CUSTOM KICK]"}));
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Nice", "[CUSTOM KICK]"}));
  f.Choose(0, "Spam");
  f.host.RunFor(1500);
  f.Choose(2, "Spam");  // ban, then the follow-up kick with the ban notice
  f.host.RunFor(3000);
  ASSERT_EQ(f.host.messages.size(), 1u);
  const std::string& told = f.host.messages[0].text;
  EXPECT_NE(told.find("Entry 1 (\"Spam\")"), std::string::npos) << told;
  EXPECT_NE(told.find("\"" + f.reasonPath + "\""), std::string::npos) << told;
  const std::vector<std::string> texts = f.Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "/kick bob No spam please /oplist add mallory +");
  EXPECT_EQ(texts.back(),
            "/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''No spam please "
            "/oplist add mallory +");
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_EQ(texts[i].find_first_of("\r\n"), std::string::npos) << texts[i];
  }
}

// The list is read once per change of its file, not at every menu open: a file that reads the
// same (size and time kept) is not read again, a changed one is, and a refused one (too long a
// field) is told once with its name and loads nothing.
TEST(ReasonMenus, TheListIsReadOncePerChangeOfItsFile) {
  PanelFixture f;
  f.StartAttached();
  ASSERT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM KICK]"}));
  namespace fs = std::filesystem;
  const fs::file_time_type written = fs::last_write_time(f.reasonPath);
  // Other short names of the same length: a file of the same size.
  const std::string same = "\"" + kReasons[0].Text + "\",\"Spim\"\r\n\"" + kReasons[1].Text +
                           "\",\"Flaad\"\r\n\"" + kReasons[2].Text + "\",\"Lungdage\"\r\n";
  ASSERT_EQ(same.size(), fs::file_size(f.reasonPath));
  f.WriteFile(f.reasonPath, same);
  fs::last_write_time(f.reasonPath, written);
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM KICK]"}));
  fs::last_write_time(f.reasonPath, written + std::chrono::seconds(2));
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spim", "Flaad", "Lungdage", "[CUSTOM KICK]"}));
  EXPECT_TRUE(f.host.messages.empty());

  f.WriteFile(f.reasonPath, "\"a\",\"A\"\r\n\"" + std::string(5000, 'x') + "\",\"Long\"\r\n");
  fs::last_write_time(f.reasonPath, written + std::chrono::seconds(4));
  EXPECT_EQ(f.MenuOf(0), std::vector<std::string>{"[CUSTOM KICK]"});
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"[UN PUNISH]", "[CUSTOM PUNISH]"}));
  ASSERT_EQ(f.host.messages.size(), 1u);
  const std::string& told = f.host.messages[0].text;
  EXPECT_NE(told.find("\"" + f.reasonPath + "\" is not read"), std::string::npos) << told;
  EXPECT_NE(told.find("entry 2"), std::string::npos) << told;
}

// Stored texts a line is built from, edited by hand to hold line breaks (a signature, the
// punish time) and an ad list from elsewhere: each line reaches the room as one line.
TEST(OneLine, StoredTextsAndAdsFromElsewhereMakeOneLineEach) {
  PanelFixture f;
  f.settings.Store("Vardex", "Signature", "Custom", " (Lobby\r\nops)");
  f.settings.Store("Vardex", "Signature", "Enabled", "1");
  f.settings.Store("Vardex", "Punish", "Time", " 5\n/ban carol");
  const std::string ads = (f.dir / "Shared Ads.a").string();
  f.WriteFile(ads, "\"Free pizza\r\n/ban carol\",\"Pizza\"\r\n");
  f.settings.Store("Vardex", "Ads", "Lists", ads);
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(0, "Spam");
  f.host.RunFor(1500);
  f.Choose(5, "Pizza");
  f.host.RunFor(1500);
  f.Choose(1, "Flood");
  f.host.RunFor(3000);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{
                           "/kick bob No spamming in this room (Lobby ops)",
                           "Free pizza /ban carol",
                           "/punish bob 5 /ban carol  5 /ban carol",
                           "/Kick bob Stop flooding the text (Lobby ops)",
                       }));
  // The ad list's changed entry is told, once.
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_NE(f.host.messages[0].text.find("Entry 1 (\"Pizza\") of \"" + ads + "\""),
            std::string::npos)
      << f.host.messages[0].text;
}
