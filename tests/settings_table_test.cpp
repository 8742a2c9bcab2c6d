// The settings table: every setting in the place and with the texts earlier installations
// wrote, each switch read and written in its own form, and a write that fails leaving what
// shows a setting showing what is really stored.
#include "common/settings_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/program_fixture.h"

namespace {

using setting::Form;
using testing_support::FakeSettings;
using testing_support::ProgramFixture;

TEST(SettingsTable, EverySettingKeepsItsPlace) {
  // The addresses are the stored format: an earlier installation's values must be found.
  struct Place {
    const setting::Key& key;
    const char* application;
    const char* section;
    const char* name;
  };
  const Place places[] = {
      {setting::kAlwaysOnTop, "Vardex", "Window", "AlwaysOnTop"},
      {setting::kStartLeft, "Vardex", "StartUpPosition", "Left"},
      {setting::kStartTop, "Vardex", "StartUpPosition", "Top"},
      {setting::kButtonColor, "Vardex", "Buttons", "Color"},
      {setting::kLoadInTray, "Vardex", "Load", "Tray"},
      {setting::kCheckVersion, "Vardex", "Check", "Version"},
      {setting::kSite, "Vardex", "Check", "Site"},
      {setting::kPersonnelCaption, "Vardex", "Personnel", "Caption"},
      {setting::kBanMode, "Vardex", "BanSettings", "Index"},
      {setting::kPunishTime, "Vardex", "Punish", "Time"},
      {setting::kPunishChecked, "Vardex", "Punish", "Checked"},
      {setting::kSignatureEnabled, "Vardex", "Signature", "Enabled"},
      {setting::kSignatureCustom, "Vardex", "Signature", "Custom"},
      {setting::kReasonList, "Vardex", "Reason", "Lists"},
      {setting::kAdList, "Vardex", "Ads", "Lists"},
      {setting::kGlobalOnTop, "Vardex", "GWindow", "AlwaysOnTop"},
      {setting::kOpListOnTop, "Vardex", "OpWindow", "AlwaysOnTop"},
      {setting::kGlobalHandle, "Vardex", "GlobalMsg", "Handle"},
      {setting::kOpListHandle, "Vardex", "OpWindow", "Handle"},
      {setting::kKeyBlockMic, "Vardex", "HotKeys", "MicBlock"},
      {setting::kKeyUnblockMic, "Vardex", "HotKeys", "MicUnBlock"},
      {setting::kKeyMic, "Vardex", "HotKeys", "MicIn"},
      {setting::kKeyWave, "Vardex", "HotKeys", "WaveOut"},
      {setting::kKeyPanic, "Vardex", "HotKeys", "Panic"},
      {setting::kKeySnapShot, "Vardex", "HotKeys", "SnapShot"},
      {setting::kMixerOff, "Vardex", "Disable", "MicWave"},
      {setting::kMicBlockerOff, "Vardex", "Disable", "MicBlocker"},
      {setting::kMixerKeysOff, "Vardex", "Disable", "MixerKeys"},
      {setting::kPanicOff, "Vardex", "Disable", "Panic"},
      {setting::kSnapShotOff, "Vardex", "Disable", "SnapShot"},
      {setting::kAllKeysOff, "Vardex", "Disable", "AllKeys"},
      {setting::kSnapShotDelay, "Vardex", "SnapShot", "Delay"},
      {setting::kLogServer, "Tavik", "Quibbet", "Ip"},
      {setting::kLogUser, "Tavik", "Quibbet", "UserName"},
      {setting::kLogPassword, "Tavik", "Quibbet", "Password"},
      {setting::kLogPasswordFor, "Tavik", "Quibbet", "PasswordIp"},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    EXPECT_STREQ(p.key.application, p.application);
    EXPECT_STREQ(p.key.section, p.section);
    EXPECT_STREQ(p.key.name, p.name);
  }
}

TEST(SettingsTable, EachSwitchIsReadAndWrittenInItsOwnTexts) {
  struct Case {
    setting::Key key;
    const char* stored;
    bool on;
  };
  const setting::Key one{"Vardex", "S", "One", Form::Switch, "", setting::Shown};
  const setting::Key empty{"Vardex", "S", "Empty", Form::SwitchOrEmpty, "", setting::Shown};
  const setting::Key zero{"Vardex", "S", "Zero", Form::OnUnlessZero, "", setting::Shown};
  const Case reads[] = {
      {one, "1", true},   {one, "0", false},  {one, "", false},    {one, "yes", false},
      {empty, "1", true}, {empty, "", false}, {empty, "0", false}, {zero, "0", false},
      {zero, "", true},   {zero, "1", true},  {zero, "00", true},
  };
  for (const Case& c : reads) {
    SCOPED_TRACE(std::string(c.key.name) + " \"" + c.stored + "\"");
    FakeSettings settings;
    settings.Store(c.key.application, c.key.section, c.key.name, c.stored);
    EXPECT_EQ(setting::Store(settings).On(c.key), c.on);
  }
  // Written: "1" for on; off is "0", or the empty string for the one switch that has it.
  FakeSettings settings;
  setting::Store store(settings);
  for (const auto& [key, offText] : {std::pair{one, "0"}, {empty, ""}, {zero, "0"}}) {
    EXPECT_TRUE(store.SetOn(key, true));
    EXPECT_EQ(settings.Read("Vardex", "S", key.name), "1");
    EXPECT_FALSE(store.SetOn(key, false));
    EXPECT_EQ(settings.Read("Vardex", "S", key.name), offText);
  }
  // A failed write gives back what is still stored.
  settings.failWrites = true;
  EXPECT_FALSE(store.SetOn(one, true));
  // The absent text stands in for nothing stored, and only then.
  EXPECT_EQ(store.Text(setting::kBanMode), "2");
  EXPECT_EQ(store.Number(setting::kSnapShotDelay), 10);
  EXPECT_TRUE(store.Absent(setting::kSnapShotDelay));
}

TEST(SettingsTable, AFailedWriteLeavesEveryMarkAndWindowShowingWhatIsStored) {
  struct Case {
    const char* name;
    std::function<void(ProgramFixture&)> toggle;
    std::function<bool(ProgramFixture&)> shown;  // what the program shows of the setting
  };
  const Case cases[] = {
      {"&Always On Top", [](ProgramFixture& f) { f.cops().menus.mnuAOT.Click(); },
       [](ProgramFixture& f) { return f.cops().menus.mnuAOT.Checked() || f.cops().Topmost(); }},
      {"Loa&d In Tray", [](ProgramFixture& f) { f.cops().menus.mnuLoadTavik2Tray.Click(); },
       [](ProgramFixture& f) { return f.cops().menus.mnuLoadTavik2Tray.Checked(); }},
      {"a ban mode", [](ProgramFixture& f) { f.cops().menus.mnu_BanSettings[0]->Click(); },
       [](ProgramFixture& f) {
         return f.cops().BanMode() != 2 || !f.cops().menus.mnu_BanSettings[2]->Checked();
       }},
      {"a punish time", [](ProgramFixture& f) { f.cops().menus.mnuPunishTime[1]->Click(); },
       [](ProgramFixture& f) {
         return f.cops().menus.mnuPunishTime[1]->Checked() || !f.program->PunishTimeText.empty();
       }},
      {"&Disable All &Hotkeys", [](ProgramFixture& f) { f.cops().menus.mnuDisableHotkeys.Click(); },
       [](ProgramFixture& f) {
         const auto& h = f.program->hotkeySetup.hotkeys;
         return f.cops().menus.mnuDisableHotkeys.Checked() || h.MicBlockerOff || h.PanicOff;
       }},
      {"&Check Ver @ Startup switched off",
       [](ProgramFixture& f) { f.cops().menus.mnuCheckNew.Click(); },
       [](ProgramFixture& f) { return !f.cops().menus.mnuCheckNew.Checked(); }},
      {"Disable Mic/&Wave", [](ProgramFixture& f) { f.cops().menus.mnu_DisableMicWave.Click(); },
       [](ProgramFixture& f) { return f.cops().menus.mnu_DisableMicWave.Checked(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    f.Start();
    ASSERT_FALSE(c.shown(f));
    const int writes = f.settings.writes;
    f.settings.failWrites = true;  // a registry that refuses our writes
    c.toggle(f);
    EXPECT_FALSE(c.shown(f)) << "shows the value that was not stored";
    f.settings.failWrites = false;
    c.toggle(f);
    EXPECT_TRUE(c.shown(f)) << "and the stored one once it is";
    EXPECT_GT(f.settings.writes, writes);
  }
}

}  // namespace
