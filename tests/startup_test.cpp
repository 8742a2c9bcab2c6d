// Start-up, first activation, the window-level preferences and shutdown of the main window.
#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "ui/menu.h"

using testing_support::ProgramFixture;

namespace {

void Set(ProgramFixture& f, const char* section, const char* key, const char* value) {
  f.settings.Store("Vardex", section, key, value);
}
std::string Get(ProgramFixture& f, const char* section, const char* key) {
  return f.settings.Read("Vardex", section, key);
}
ui::Point Centred(ProgramFixture& f) {
  return {(f.host.screen.width - f.cops().Width()) / 2,
          (f.host.screen.height - f.cops().Height()) / 2};
}
ui::Point Position(ProgramFixture& f) { return {f.cops().Left(), f.cops().Top()}; }

}  // namespace

TEST(StartUp, AFreshAccountGetsACentredNormalWindowWithTheReasonPathAndDefaultKeysStored) {
  ProgramFixture f;
  ASSERT_TRUE(f.Start());
  EXPECT_EQ(Position(f), Centred(f));
  EXPECT_FALSE(f.cops().Topmost());
  EXPECT_FALSE(f.cops().menus.mnuAOT.Checked());
  EXPECT_TRUE(f.cops().menus.mnu_BanSettings[2]->Checked());
  EXPECT_EQ(Get(f, "Reason", "Lists"), "C:\\Program Files\\Tavik\\Default Reasons.r");
  const std::pair<const char*, const char*> keys[] = {
      {"MicBlock", "&H74"}, {"MicUnBlock", "&H75"}, {"MicIn", "&H76"},
      {"WaveOut", "&H77"},  {"Panic", "&H78"},      {"SnapShot", "&H72"}};
  for (const auto& [key, text] : keys) EXPECT_EQ(Get(f, "HotKeys", key), text) << key;
  EXPECT_EQ(f.settings.Count(), 7u);
  EXPECT_EQ(f.cops().Caption(), "Tavik 5.04");
  EXPECT_EQ(f.cops().BackColor(), ui::Rgb(98, 98, 98));
  EXPECT_EQ(f.cops().frControl.Caption(), "Control Panel");
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
  EXPECT_TRUE(f.cops().TimerWink.Enabled());
  EXPECT_TRUE(f.cops().Visible());
}

TEST(StartUp, RestoresAStoredPositionAndCentresOneThatIsNegativeOrNotANumber) {
  struct Case {
    const char* left;
    const char* top;
    bool restored;
  } cases[] = {
      {"1500", "900", true}, {"0", "0", true},    {"-15", "900", false},  {"1500", "-1", false},
      {"abc", "900", false}, {"1500", "", false}, {"12.5", "900", false},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    Set(f, "StartUpPosition", "Left", c.left);
    Set(f, "StartUpPosition", "Top", c.top);
    f.Start();
    const ui::Point expected =
        c.restored ? ui::Point{std::stoi(c.left), std::stoi(c.top)} : Centred(f);
    EXPECT_EQ(Position(f), expected) << c.left << "," << c.top;
  }
}

TEST(StartUp, OnlyTheSwitchValueOneCounts) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}};
  for (const Case& c : cases) {
    ProgramFixture f;
    Set(f, "Window", "AlwaysOnTop", c.value);
    Set(f, "Signature", "Enabled", c.value);
    Set(f, "Signature", "Custom", " (the op)");
    f.Start();
    EXPECT_EQ(f.cops().Topmost(), c.on) << c.value;
    EXPECT_EQ(f.cops().menus.mnuAOT.Checked(), c.on) << c.value;
    EXPECT_EQ(f.program->SignatureText, c.on ? " (the op)" : "") << c.value;
    EXPECT_EQ(f.cops().menus.MnuEnableSignature.Checked(), c.on) << c.value;
  }
}

TEST(StartUp, BanModePunishTimeAndButtonColourComeFromTheSettings) {
  struct BanCase {
    const char* index;
    int checked;
  } banCases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}, {"", 2}};
  for (const BanCase& c : banCases) {
    ProgramFixture f;
    Set(f, "BanSettings", "Index", c.index);
    f.Start();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.cops().menus.mnu_BanSettings[i]->Checked(), i == c.checked) << c.index;
    }
  }
  ProgramFixture f;
  Set(f, "Punish", "Time", " 2 hours");
  Set(f, "Punish", "Checked", "1");
  Set(f, "Buttons", "Color", "255");
  f.Start();
  EXPECT_EQ(f.program->PunishTimeText, " 2 hours");
  EXPECT_TRUE(f.cops().menus.mnuPunishTime[1]->Checked());
  for (auto& button : f.cops().cmd) EXPECT_EQ(button->BackColor(), ui::Color{255});
  EXPECT_EQ(f.cops().CmdUnpunish.BackColor(), ui::Color{255});

  ProgramFixture g;
  Set(g, "Buttons", "Color", "red");
  g.Start();
  EXPECT_FALSE(g.cops().cmd[0]->BackColor().has_value());
}

TEST(StartUp, ThePersonnelCaptionIsAppliedOnTheFirstActivationOnly) {
  ProgramFixture f;
  Set(f, "Personnel", "Caption", "Night Shift");
  f.Start();
  EXPECT_EQ(f.cops().frControl.Caption(), "Night Shift");
  Set(f, "Personnel", "Caption", "Day Shift");
  f.cops().RaiseActivate();
  EXPECT_EQ(f.cops().frControl.Caption(), "Night Shift");
}

// The window shows before the slower work of the first activation: the recording input's
// display (which asks the sound devices), the hotkeys, the upgrade check and the poll follow it
// on the next turn of the loop, once.
TEST(StartUp, TheSoundDevicesTheHotkeysAndTheUpgradeCheckFollowTheFirstPaint) {
  ProgramFixture f;
  Set(f, "Personnel", "Caption", "Night Shift");
  ASSERT_TRUE(f.program->Start());
  EXPECT_TRUE(f.cops().Visible());
  EXPECT_EQ(f.cops().frControl.Caption(), "Night Shift");
  EXPECT_EQ(f.captureSources.queries, 0);
  EXPECT_TRUE(f.http.requests.empty());
  EXPECT_FALSE(f.cops().CheckForName.Enabled());
  EXPECT_FALSE(f.cops().TimerWink.Enabled());

  f.host.RunFor(app::kFirstShownMs);
  const int queries = f.captureSources.queries;
  EXPECT_GT(queries, 0);
  EXPECT_EQ(f.http.requests.size(), 1u);
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
  EXPECT_TRUE(f.cops().TimerWink.Enabled());
  EXPECT_EQ(f.settings.Read("Vardex", "HotKeys", "Panic"), "&H78");

  f.cops().RaiseActivate();
  f.host.RunFor(100);
  EXPECT_EQ(f.captureSources.queries, queries);
  EXPECT_EQ(f.http.requests.size(), 1u);
}

TEST(StartUp, ASecondInstanceShowsTheMessageAndEnds) {
  ProgramFixture f;
  f.processes.otherInstance = true;
  EXPECT_FALSE(f.Start());
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text,
            "Another instance of Tavik is already running.\r\nCheck your system tray for Tavik.");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(f.host.messages[0].buttons, ui::MsgButtons::Ok);
  EXPECT_EQ(f.host.messages[0].title, "Tavik");
  EXPECT_FALSE(f.host.IsLoaded(f.cops())) << "the main window never loaded";
  EXPECT_EQ(f.settings.Count(), 0u) << "nothing stored";
}

TEST(Shutdown, EveryCloseStoresThePositionAndEndsAtOnce) {
  for (bool viaExit : {false, true}) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().Move(2250, 1335);
    if (viaExit) {
      f.cops().menus.mnuExit.Click();
    } else {
      EXPECT_TRUE(f.cops().RaiseQueryUnload());
    }
    EXPECT_EQ(Get(f, "StartUpPosition", "Left"), "2250");
    EXPECT_EQ(Get(f, "StartUpPosition", "Top"), "1335");
    EXPECT_FALSE(f.cops().CheckForName.Enabled());
    EXPECT_TRUE(f.host.quit);

    // The next start puts the window back where it was.
    ProgramFixture next;
    Set(next, "StartUpPosition", "Left", "2250");
    Set(next, "StartUpPosition", "Top", "1335");
    next.Start();
    EXPECT_EQ(Position(next), (ui::Point{2250, 1335}));
  }
}

TEST(Preferences, AlwaysOnTopTogglesTheMarkTheWindowAndTheSetting) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnuAOT.Click();
  EXPECT_TRUE(f.cops().Topmost());
  EXPECT_TRUE(f.cops().menus.mnuAOT.Checked());
  EXPECT_EQ(Get(f, "Window", "AlwaysOnTop"), "1");
  f.cops().menus.mnuAOT.Click();
  EXPECT_FALSE(f.cops().Topmost());
  EXPECT_FALSE(f.cops().menus.mnuAOT.Checked());
  EXPECT_EQ(Get(f, "Window", "AlwaysOnTop"), "");
}

TEST(Preferences, ButtonColourAppliesAndStoresOnOkAndChangesNothingOnCancel) {
  ProgramFixture f;
  f.Start();
  f.cops().menus.mnu_color.Click();  // cancelled
  EXPECT_EQ(Get(f, "Buttons", "Color"), "");
  EXPECT_FALSE(f.cops().cmd[3]->BackColor().has_value());

  f.host.colorAnswer = ui::Rgb(0, 128, 255);
  f.cops().menus.mnu_color.Click();
  EXPECT_EQ(Get(f, "Buttons", "Color"), std::to_string(ui::Rgb(0, 128, 255)));
  EXPECT_EQ(f.cops().cmd[3]->BackColor(), ui::Rgb(0, 128, 255));
  EXPECT_EQ(f.cops().CmdUnpunish.BackColor(), ui::Rgb(0, 128, 255));

  f.cops().menus.mnu_color.Click();
  EXPECT_EQ(f.host.colorInitials, (std::vector<ui::Color>{0, 0, ui::Rgb(0, 128, 255)}))
      << "opens on black, then on the colour chosen last";
}

TEST(Preferences, PunishTimeAndBanModeAreChosenAndRemembered) {
  ProgramFixture f;
  f.Start();
  auto& menus = f.cops().menus;
  menus.mnuPunishTime[6]->Click();
  EXPECT_EQ(f.program->PunishTimeText, " day");
  EXPECT_EQ(Get(f, "Punish", "Time"), " day");
  EXPECT_EQ(Get(f, "Punish", "Checked"), "6");
  menus.mnuPunishTime[1]->Click();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(menus.mnuPunishTime[i]->Checked(), i == 1) << i;
  menus.mnu_BanSettings[0]->Click();
  EXPECT_EQ(Get(f, "BanSettings", "Index"), "0");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menus.mnu_BanSettings[i]->Checked(), i == 0) << i;
}

TEST(MainWindow, TheLinkImageMinimisesAndOpensTheMakersSite) {
  ProgramFixture f;
  f.Start();
  f.cops().Image1.Click();
  EXPECT_EQ(f.cops().GetWindowState(), ui::WindowState::Minimized);
  ASSERT_EQ(f.shell.opened.size(), 1u);
  EXPECT_EQ(f.shell.opened[0].rfind("https://", 0), 0u);
}

TEST(MainWindow, TheLogoImagesAreCentredAndShowTheCustomCursor) {
  ProgramFixture f;
  f.Start();
  auto& cops = f.cops();
  for (ui::Image* image : {&cops.Image2, &cops.wink, &cops.imgMic, &cops.imgWave}) {
    EXPECT_EQ(image->Left(), cops.Width() / 2 - image->Width() / 2) << image->Name();
    EXPECT_EQ(image->MousePointer(), ui::Cursor::Custom) << image->Name();
  }
  EXPECT_EQ(cops.Image1.MousePointer(), ui::Cursor::Custom);
  EXPECT_EQ(cops.frControl.MousePointer(), ui::Cursor::Default);
  EXPECT_EQ(cops.cmd[0]->MousePointer(), ui::Cursor::Default);
}

TEST(MainWindow, TheLogoWinksThreeTimesAndStops) {
  ProgramFixture f;
  f.Start();
  auto& cops = f.cops();
  std::string frames;
  for (int step = 0; step < 7; ++step) {
    f.host.RunFor(500);
    frames += cops.wink.Visible() ? 'W' : 'I';
    EXPECT_NE(cops.wink.Visible(), cops.Image2.Visible());
  }
  EXPECT_EQ(frames, "WIWIWII");
  EXPECT_FALSE(cops.TimerWink.Enabled());
}

TEST(MainWindow, TheLogoPausesInTheTrayResumesAfterAndHoveringReplaysItOnlyAtRest) {
  ProgramFixture f;
  f.Start();
  auto& cops = f.cops();
  f.host.RunFor(1200);        // two frames played
  cops.Image2.onMouseMove();  // running: no restart
  f.host.RunFor(300);
  EXPECT_EQ(cops.WinkElapsed, 1500);
  f.program->InTray = true;
  f.host.RunFor(500);
  EXPECT_FALSE(cops.TimerWink.Enabled());
  EXPECT_EQ(cops.WinkElapsed, 1500);
  f.program->InTray = false;
  cops.TimerWink.SetEnabled(true);  // shown again
  f.host.RunFor(1500);
  EXPECT_EQ(cops.WinkElapsed, 0);
  EXPECT_FALSE(cops.TimerWink.Enabled());
  EXPECT_TRUE(cops.Image2.Visible());
  cops.Image2.onMouseMove();
  EXPECT_TRUE(cops.TimerWink.Enabled());
}

TEST(MainWindow, TheMenuBarShowsItsFourMenusInOrder) {
  ProgramFixture f;
  f.Start();
  std::vector<std::string> shown;
  for (ui::MenuItem* menu : f.cops().Menus()) {
    if (menu->Visible()) shown.push_back(menu->Caption());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"&File", "&Prefs", "&Cmds", "&AdvCmds"}));
  std::vector<std::string> file;
  for (ui::MenuItem* item : f.cops().menus.mnuFile.Children()) {
    if (item->Visible()) file.push_back(item->Caption());
  }
  EXPECT_EQ(file, (std::vector<std::string>{"&HELP", "-", "&About", "-", "&Send To Tray", "-",
                                            "&Check Ver @ Startup", "-", "&Corvessa", "&Quillwear",
                                            "-", "&Exit"}));
}
