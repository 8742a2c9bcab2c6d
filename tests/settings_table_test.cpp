// The settings table: every setting in the place and with the texts earlier installations
// wrote, each form read and written in its own texts (and no other form accepted), every
// number kept to its range, the installer naming the run-at-log-on value the program reads,
// and a write that fails leaving what shows a setting showing what is really stored.
#include "common/settings_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/program_fixture.h"

namespace {

using setting::Key;
using testing_support::FakeSettings;
using testing_support::ProgramFixture;

// A key is read and written only in its own form: each of these says whether a call compiles.
// clang-format off
template <class K> concept ReadsAsText = requires(setting::Store s, K k) { s.Text(k); };
template <class K> concept ReadsAsSwitch = requires(setting::Store s, K k) { s.On(k); };
template <class K> concept ReadsAsNumber = requires(setting::Store s, K k) { s.Number(k); };
template <class K> concept WritesText = requires(setting::Store s, K k) { s.SetText(k, "1"); };
template <class K> concept WritesSwitch = requires(setting::Store s, K k) { s.SetOn(k, true); };
template <class K> concept WritesNumber = requires(setting::Store s, K k) { s.SetNumber(k, 1); };
template <class K> concept InTheSettings = requires(setting::Store s, K k) { s.Absent(k); };
template <class K> concept InTheRunList = requires(setting::RunList r, K k) { r.Text(k); };
// clang-format on

template <class K, bool text, bool onOff, bool number>
constexpr bool OnlyItsOwnForm() {
  return ReadsAsText<K> == text && WritesText<K> == text && ReadsAsSwitch<K> == onOff &&
         WritesSwitch<K> == onOff && ReadsAsNumber<K> == number && WritesNumber<K> == number;
}
static_assert(OnlyItsOwnForm<Key<setting::Text>, true, false, false>());
static_assert(OnlyItsOwnForm<Key<setting::Switch>, false, true, false>());
static_assert(OnlyItsOwnForm<Key<setting::Number>, false, false, true>());
static_assert(OnlyItsOwnForm<Key<setting::Command>, false, false, false>());
static_assert(InTheRunList<Key<setting::Command>> && !InTheSettings<Key<setting::Command>>);
static_assert(!InTheRunList<Key<setting::Text>> && InTheSettings<Key<setting::Text>>);
// The table's own rows, as the code uses them.
static_assert(!ReadsAsSwitch<decltype(setting::kSnapShotDelay)>);
static_assert(!ReadsAsText<decltype(setting::kBanMode)>);
static_assert(!WritesText<decltype(setting::kLoadInTray)>);

struct Place {
  const char* application;
  const char* section;
  const char* name;
  const char* wantedApplication;
  const char* wantedSection;
  const char* wantedName;
};
template <class Form>
Place At(const Key<Form>& key, const char* application, const char* section, const char* name) {
  return {key.application, key.section, key.name, application, section, name};
}

TEST(SettingsTable, EverySettingKeepsItsPlace) {
  // The addresses are the stored format: an earlier installation's values must be found.
  const Place places[] = {
      At(setting::kAlwaysOnTop, "Vardex", "Window", "AlwaysOnTop"),
      At(setting::kStartLeft, "Vardex", "StartUpPosition", "Left"),
      At(setting::kStartTop, "Vardex", "StartUpPosition", "Top"),
      At(setting::kButtonColor, "Vardex", "Buttons", "Color"),
      At(setting::kLoadInTray, "Vardex", "Load", "Tray"),
      At(setting::kCheckVersion, "Vardex", "Check", "Version"),
      At(setting::kSite, "Vardex", "Check", "Site"),
      At(setting::kPersonnelCaption, "Vardex", "Personnel", "Caption"),
      At(setting::kBanMode, "Vardex", "BanSettings", "Index"),
      At(setting::kPunishTime, "Vardex", "Punish", "Time"),
      At(setting::kPunishChecked, "Vardex", "Punish", "Checked"),
      At(setting::kSignatureEnabled, "Vardex", "Signature", "Enabled"),
      At(setting::kSignatureCustom, "Vardex", "Signature", "Custom"),
      At(setting::kReasonList, "Vardex", "Reason", "Lists"),
      At(setting::kAdList, "Vardex", "Ads", "Lists"),
      At(setting::kGlobalOnTop, "Vardex", "GWindow", "AlwaysOnTop"),
      At(setting::kOpListOnTop, "Vardex", "OpWindow", "AlwaysOnTop"),
      At(setting::kGlobalHandle, "Vardex", "GlobalMsg", "Handle"),
      At(setting::kOpListHandle, "Vardex", "OpWindow", "Handle"),
      At(setting::kKeyBlockMic, "Vardex", "HotKeys", "MicBlock"),
      At(setting::kKeyUnblockMic, "Vardex", "HotKeys", "MicUnBlock"),
      At(setting::kKeyMic, "Vardex", "HotKeys", "MicIn"),
      At(setting::kKeyWave, "Vardex", "HotKeys", "WaveOut"),
      At(setting::kKeyPanic, "Vardex", "HotKeys", "Panic"),
      At(setting::kKeySnapShot, "Vardex", "HotKeys", "SnapShot"),
      At(setting::kMixerOff, "Vardex", "Disable", "MicWave"),
      At(setting::kMicBlockerOff, "Vardex", "Disable", "MicBlocker"),
      At(setting::kMixerKeysOff, "Vardex", "Disable", "MixerKeys"),
      At(setting::kPanicOff, "Vardex", "Disable", "Panic"),
      At(setting::kSnapShotOff, "Vardex", "Disable", "SnapShot"),
      At(setting::kAllKeysOff, "Vardex", "Disable", "AllKeys"),
      At(setting::kSnapShotDelay, "Vardex", "SnapShot", "Delay"),
      At(setting::kLogServer, "Tavik", "Quibbet", "Ip"),
      At(setting::kLogUser, "Tavik", "Quibbet", "UserName"),
      At(setting::kLogSavedPassword, "Tavik", "Quibbet", "SavedPassword"),
      At(setting::kLogPassword, "Tavik", "Quibbet", "Password"),
      At(setting::kLogPasswordFor, "Tavik", "Quibbet", "PasswordIp"),
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.wantedName);
    EXPECT_STREQ(p.application, p.wantedApplication);
    EXPECT_STREQ(p.section, p.wantedSection);
    EXPECT_STREQ(p.name, p.wantedName);
  }
  EXPECT_STREQ(setting::kRunAtLogon.list, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  EXPECT_STREQ(setting::kRunAtLogon.name, "Tavik");
}

TEST(SettingsTable, EachSwitchIsReadAndWrittenInItsOwnTexts) {
  struct Case {
    Key<setting::Switch> key;
    const char* stored;
    bool on;
  };
  const Key<setting::Switch> one{"Vardex", "S", "One"};
  const Key<setting::Switch> empty{"Vardex", "S", "Empty", setting::SwitchRule::OneOrEmpty};
  const Key<setting::Switch> zero{"Vardex", "S", "Zero", setting::SwitchRule::UnlessZero};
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
  // Written: "1" for on; off is "0", or the empty string for the one rule that has it.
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
  const Key<setting::Switch> fresh{"Vardex", "S", "Fresh", setting::SwitchRule::UnlessZero};
  EXPECT_TRUE(store.SetOn(fresh, false)) << "never written, so on";
}

TEST(SettingsTable, EveryNumberReadsWithinItsRangeOrAsItsAbsentValue) {
  const std::optional<std::int64_t> none;
  struct Case {
    const Key<setting::Number>& key;
    const char* stored;  // nullptr: never written
    std::optional<std::int64_t> read;
  };
  const Case cases[] = {
      {setting::kSnapShotDelay, nullptr, 10},
      {setting::kSnapShotDelay, "", 10},
      {setting::kSnapShotDelay, "5", 5},
      {setting::kSnapShotDelay, "60", 60},
      {setting::kSnapShotDelay, " 30 ", 30},
      {setting::kSnapShotDelay, "&H3C", 60},
      {setting::kSnapShotDelay, "4", 10},
      {setting::kSnapShotDelay, "61", 10},
      {setting::kSnapShotDelay, "0", 10},
      {setting::kSnapShotDelay, "-3", 10},
      {setting::kSnapShotDelay, "4294967295", 10},
      {setting::kSnapShotDelay, "99999999999", 10},
      {setting::kSnapShotDelay, "ten", 10},
      {setting::kBanMode, nullptr, 2},
      {setting::kBanMode, "0", 0},
      {setting::kBanMode, "1", 1},
      {setting::kBanMode, "3", 2},
      {setting::kBanMode, "-1", 2},
      {setting::kBanMode, "x", 2},
      {setting::kPunishChecked, nullptr, none},
      {setting::kPunishChecked, "0", 0},
      {setting::kPunishChecked, "8", 8},
      {setting::kPunishChecked, "9", none},
      {setting::kPunishChecked, "-1", none},
      {setting::kButtonColor, nullptr, none},
      {setting::kButtonColor, "0", 0},
      {setting::kButtonColor, "16777215", 16777215},
      {setting::kButtonColor, "4294967295", 4294967295},
      {setting::kButtonColor, "-16777201", none},
      {setting::kStartLeft, "2250", 2250},
      {setting::kStartLeft, "-15", none},
      {setting::kStartLeft, "2147483648", none},
      {setting::kStartTop, "2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " \"" + (c.stored ? c.stored : "(never)") + "\"");
    FakeSettings settings;
    if (c.stored) settings.Store(c.key.application, c.key.section, c.key.name, c.stored);
    EXPECT_EQ(setting::Store(settings).Number(c.key), c.read);
  }
}

TEST(SettingsTable, ANumberOutsideItsRangeIsNeverWritten) {
  struct Case {
    const Key<setting::Number>& key;
    std::int64_t value;
    bool written;
  };
  const Case cases[] = {
      {setting::kSnapShotDelay, 5, true},
      {setting::kSnapShotDelay, 60, true},
      {setting::kSnapShotDelay, 4, false},
      {setting::kSnapShotDelay, 61, false},
      {setting::kBanMode, 2, true},
      {setting::kBanMode, 3, false},
      {setting::kPunishChecked, -1, false},
      {setting::kStartLeft, -1, false},
      {setting::kButtonColor, 4294967296, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.value));
    FakeSettings settings;
    setting::Store store(settings);
    const auto before = store.Number(c.key);
    const auto after = store.SetNumber(c.key, c.value);
    EXPECT_EQ(after, c.written ? std::optional<std::int64_t>(c.value) : before);
    EXPECT_EQ(settings.Read(c.key.application, c.key.section, c.key.name),
              c.written ? std::to_string(c.value) : "");
  }
}

TEST(SettingsTable, EveryWriteGivesBackWhatIsStoredAfterwards) {
  FakeSettings settings;
  setting::Store store(settings);
  EXPECT_EQ(store.SetText(setting::kPunishTime, " hour"), " hour");
  EXPECT_EQ(store.SetNumber(setting::kSnapShotDelay, 20), 20);
  settings.failWrites = true;
  EXPECT_EQ(store.SetText(setting::kPunishTime, " day"), " hour");
  EXPECT_EQ(store.SetNumber(setting::kSnapShotDelay, 30), 20);
  EXPECT_EQ(store.SetNumber(setting::kBanMode, 0), 2) << "never written: its absent value";
  settings.failWrites = false;
  // A text key's absent text stands in for nothing stored, and only then.
  const Key<setting::Text> withDefault{"Vardex", "S", "T", "fallback"};
  EXPECT_EQ(store.Text(withDefault), "fallback");
  EXPECT_TRUE(store.Absent(withDefault));
  EXPECT_EQ(store.SetText(withDefault, "set"), "set");
  EXPECT_FALSE(store.Absent(withDefault));

  // The run-at-log-on value, the table's second place.
  testing_support::FakeRunAtLogon list;
  setting::RunList run(list);
  EXPECT_EQ(run.SetText(setting::kRunAtLogon, "\"C:\\Tavik\\tavik.exe\""),
            "\"C:\\Tavik\\tavik.exe\"");
  EXPECT_EQ(list.values["Tavik"], "\"C:\\Tavik\\tavik.exe\"");
  EXPECT_EQ(run.Delete(setting::kRunAtLogon), "");
  list.failWrites = true;
  EXPECT_EQ(run.SetText(setting::kRunAtLogon, "\"C:\\Tavik\\tavik.exe\""), "");
}

// The text of the script's line `!define NAME "text"`.
std::string InstallerDefine(const std::string& script, const std::string& name) {
  const std::string start = "!define " + name + " \"";
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(start, 0) == 0 && line.size() > start.size() && line.back() == '"') {
      return line.substr(start.size(), line.size() - start.size() - 1);
    }
  }
  return "(no !define " + name + ")";
}

TEST(SettingsTable, TheInstallerStartsAtLogOnUnderTheNameTheProgramReads) {
  // The installer's "Start Tavik when I log on" writes the very value "&Run On Startup" reads
  // and writes, so that the menu shows it ticked and the uninstaller removes the right one.
  std::ifstream file(TAVIK_INSTALLER_DIR "/tavik.nsi", std::ios::binary);
  ASSERT_TRUE(file) << TAVIK_INSTALLER_DIR "/tavik.nsi";
  std::stringstream script;
  script << file.rdbuf();
  // NSIS writes a backslash as it stands.
  EXPECT_EQ(InstallerDefine(script.str(), "RUN_KEY"), setting::kRunAtLogon.list);
  EXPECT_EQ(InstallerDefine(script.str(), "RUN_VALUE"), setting::kRunAtLogon.name);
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
