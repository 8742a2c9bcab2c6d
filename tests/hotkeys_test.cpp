// The hotkeys: key texts both ways, the hotkey step (which keys run which actions, in which
// order, with the group switches), loading at the first activation, the recording-input
// display and its menus, the mixer's choice of sources, and panic.
#include "hotkeys/hotkeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hotkeys/key_text.h"
#include "hotkeys/mixer.h"
#include "support/fakes.h"
#include "support/headless_host.h"
#include "support/program_fixture.h"
#include "support/sim_desktop.h"

namespace {

using hotkeys::Hotkeys;
using platform::CaptureSource;
using platform::SourceHint;
using testing_support::FakeCaptureSources;
using testing_support::FakeKeyboard;
using testing_support::FakeSettings;
using testing_support::HeadlessHost;
using testing_support::ProgramFixture;
using testing_support::VirtualClock;

constexpr int kF3 = 0x72, kF5 = 0x74, kF6 = 0x75, kF7 = 0x76, kF8 = 0x77, kF9 = 0x78;

TEST(KeyText, PositionsAndTextsBothWays) {
  const std::pair<int, const char*> toText[] = {{0, "&H71"}, {3, "&H74"},  {8, "&H79"},
                                                {9, "&H7A"}, {10, "&H7B"}, {-1, "&H70"}};
  for (const auto& [position, text] : toText) {
    EXPECT_EQ(hotkeys::KeyTextOfPosition(position), text) << position;
  }
  const std::pair<const char*, int> toPosition[] = {
      {"&H71", 0},  {"&H74", 3}, {"&H79", 8},  {"&H7A", 9},  {"&H7B", 10},
      {"&H70", -1}, {"", -1},    {"&H7a", -1}, {"&H7C", -1}, {"F5", 4}};
  for (const auto& [text, position] : toPosition) {
    EXPECT_EQ(hotkeys::PositionOfKeyText(text), position) << text;
  }
  const std::pair<const char*, std::optional<std::int32_t>> toCode[] = {
      {"&H74", 0x74},     {"&h7b", 0x7B},       {"116", 116},       {" &H72 ", 0x72},
      {"&HFFFFFFFF", -1}, {"F5", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}};
  for (const auto& [text, code] : toCode) EXPECT_EQ(hotkeys::KeyCodeOfText(text), code) << text;
}

// The hotkeys on their own: a form with the main window's four images and two menu entries,
// and actions that say what ran.
struct TickFixture {
  TickFixture()
      : host(clock),
        mixer(sources),
        hotkeys(settings, host, mixer,
                {imgMic, imgWave, imgHold, imgX, mnuDisableMicWave, mnuDisableHotkeys},
                {[this] { ran.push_back("block"); }, [this] { ran.push_back("unblock"); },
                 [this] { ran.push_back("snapshot"); }, [this] { ran.push_back("panic"); }}) {
    sources.sources = {{"mic-1", "Microphone (USB Audio)", SourceHint::Microphone},
                       {"mix-1", "Stereo Mix (Realtek High Definition Audio)", SourceHint::Line}};
    sources.defaultId = "mic-1";
  }
  void Press(std::initializer_list<int> keys) { pressed = keys; }
  // The hotkey step for the keys pressed.
  bool Fire() {
    return hotkeys.Fire([this](int key) { return pressed.count(key) != 0; });
  }
  std::string Setting(const char* section, const char* key) {
    return settings.Read("Vardex", section, key);
  }

  VirtualClock clock;
  HeadlessHost host;
  std::set<int> pressed;
  FakeSettings settings;
  FakeCaptureSources sources;
  hotkeys::Mixer mixer;
  ui::Form form{"frmCops", "Tavik", {0, 0, 4000, 4000}};
  ui::Image imgMic{form, "imgMic", "mic", {0, 0, 360, 360}};
  ui::Image imgWave{form, "imgWave", "wave", {0, 0, 360, 360}};
  ui::Image imgHold{form, "imgHold", "hold", {0, 0, 360, 360}};
  ui::Image imgX{form, "imgX", "x", {0, 0, 360, 360}};
  ui::MenuItem mnuPrefs{form, "mnuPrefs", "&Prefs"};
  ui::MenuItem mnuDisableMicWave{mnuPrefs, "mnu_DisableMicWave", "Disable Mic/&Wave"};
  ui::MenuItem mnuDisableHotkeys{mnuPrefs, "mnuDisableHotkeys", "&Disable All &Hotkeys"};
  std::vector<std::string> ran;
  Hotkeys hotkeys;
};

TEST(HotkeyTick, KeysDownRunTheirActionsInTheirOrder) {
  struct Case {
    const char* name;
    std::initializer_list<int> keys;
    std::function<void(Hotkeys&)> arrange;
    std::vector<std::string> ran;
  };
  const Case cases[] = {
      {"nothing down", {}, nullptr, {}},
      {"F5 blocks", {kF5}, nullptr, {"block"}},
      {"F6 unblocks", {kF6}, nullptr, {"unblock"}},
      {"F3 snaps", {kF3}, nullptr, {"snapshot"}},
      {"several at once, in order", {kF3, kF6, kF5}, nullptr, {"block", "unblock", "snapshot"}},
      {"panic ends the tick", {kF9, kF5}, nullptr, {"panic"}},
      {"mic blocker off",
       {kF5, kF6, kF3},
       [](Hotkeys& h) { h.MicBlockerOff = true; },
       {"snapshot"}},
      {"panic off", {kF9, kF5}, [](Hotkeys& h) { h.PanicOff = true; }, {"block"}},
      {"snapshot off", {kF3}, [](Hotkeys& h) { h.SnapShotOff = true; }, {}},
      {"one code for two actions runs both",
       {kF5},
       [](Hotkeys& h) { h.KeyUnblockMic = kF5; },
       {"block", "unblock"}},
      {"a code of 0 never fires", {0}, [](Hotkeys& h) { h.KeyBlockMic = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickFixture f;
    f.hotkeys.Load();
    if (c.arrange) c.arrange(f.hotkeys);
    f.Press(c.keys);
    EXPECT_EQ(f.Fire(), !c.ran.empty()) << "says whether one ran (the latch follows)";
    EXPECT_EQ(f.ran, c.ran);
  }
}

TEST(HotkeyTick, TheMixerKeysSwitchTheInputAndShowWhatTheCardDid) {
  TickFixture f;
  f.hotkeys.Load();
  ASSERT_FALSE(f.hotkeys.MixerOff);
  EXPECT_TRUE(f.imgMic.Visible());
  f.Press({kF8});
  f.Fire();
  EXPECT_EQ(f.sources.defaultId, "mix-1");
  EXPECT_FALSE(f.imgMic.Visible());
  EXPECT_TRUE(f.imgWave.Visible());
  f.Press({kF7});
  f.Fire();
  EXPECT_EQ(f.sources.defaultId, "mic-1");
  EXPECT_TRUE(f.imgMic.Visible());
  EXPECT_FALSE(f.imgWave.Visible());
  // A switch the card does not take shows what it still records.
  f.sources.setIgnored = true;
  f.Press({kF8});
  f.Fire();
  EXPECT_TRUE(f.imgMic.Visible());
  EXPECT_FALSE(f.imgWave.Visible());
  // Mixer keys off, or no mixer: nothing is switched.
  f.sources.setIgnored = false;
  f.hotkeys.MixerKeysOff = true;
  EXPECT_FALSE(f.Fire());
  EXPECT_EQ(f.sources.defaultId, "mic-1");
  EXPECT_EQ(f.sources.sets, (std::vector<std::string>{"mix-1", "mic-1", "mix-1"}));
}

TEST(HotkeyLoad, StoredKeysDefaultsAndSwitches) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> hotkeys;  // section HotKeys
    bool mixer;
    std::vector<std::int32_t> keys;  // block, unblock, mic, wave, panic, snapshot
    bool defaultsStored;
  };
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"MicBlock", "&H71"}, {"MicUnBlock", "&H73"}, {"MicIn", "&H79"},
      {"WaveOut", "&H7A"},  {"Panic", "&H7B"},      {"SnapShot", "&H77"}};
  auto without = [&](const std::string& key) {
    auto copy = stored;
    std::erase_if(copy, [&](const auto& kv) { return kv.first == key; });
    return copy;
  };
  auto with = [&](const std::string& key, const std::string& value) {
    auto copy = without(key);
    copy.emplace_back(key, value);
    return copy;
  };
  const std::vector<std::int32_t> defaults = {kF5, kF6, kF7, kF8, kF9, kF3};
  const Case cases[] = {
      {"a fresh start", {}, true, defaults, true},
      {"all stored", stored, true, {0x71, 0x73, 0x79, 0x7A, 0x7B, 0x77}, false},
      {"the mic key missing while the mixer is on", without("MicIn"), true, defaults, true},
      {"the mixer off: its keys are not loaded",
       without("MicIn"),
       false,
       {0x71, 0x73, 0, 0, 0x7B, 0x77},
       false},
      {"panic missing", without("Panic"), true, defaults, true},
      {"a key that is no number", with("MicUnBlock", "F4"), true, defaults, true},
      {"decimal is read too",
       with("Panic", "120"),
       true,
       {0x71, 0x73, 0x79, 0x7A, 120, 0x77},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickFixture f;
    if (!c.mixer) f.sources.sources.clear();
    for (const auto& [key, value] : c.hotkeys) f.settings.Store("Vardex", "HotKeys", key, value);
    f.hotkeys.Load();
    const Hotkeys& h = f.hotkeys;
    EXPECT_EQ((std::vector<std::int32_t>{h.KeyBlockMic, h.KeyUnblockMic, h.KeyMic, h.KeyWave,
                                         h.KeyPanic, h.KeySnapShot}),
              c.keys);
    EXPECT_EQ(f.Setting("HotKeys", "Panic") == "&H78", c.defaultsStored);
    if (c.defaultsStored) {
      EXPECT_EQ(f.Setting("HotKeys", "SnapShot"), "&H72");
    }
  }

  TickFixture f;
  for (const char* key : {"MicBlocker", "Panic", "AllKeys"})
    f.settings.Store("Vardex", "Disable", key, "1");
  f.settings.Store("Vardex", "Disable", "SnapShot", "yes");  // anything but "1" is off
  f.hotkeys.Load();
  EXPECT_TRUE(f.hotkeys.MicBlockerOff);
  EXPECT_TRUE(f.hotkeys.PanicOff);
  EXPECT_FALSE(f.hotkeys.MixerKeysOff);
  EXPECT_FALSE(f.hotkeys.SnapShotOff);
  EXPECT_TRUE(f.mnuDisableHotkeys.Checked());
}

TEST(MixerDisplay, TheImagesShowTheMixersAnswer) {
  struct Case {
    const char* name;
    std::optional<std::string> defaultId;  // with the fixture's two sources
    bool noSources;
    bool micShown, waveShown, mixerOff;
    const char* picture;
    const char* tip;
  };
  const Case cases[] = {
      {"microphone", "mic-1", false, true, false, false, "hold", "SWITCH TO WAVE"},
      {"playback mix", "mix-1", false, false, true, false, "hold", "SWITCH TO WAVE"},
      {"no sound card", std::nullopt, true, true, false, true, "x", "N/A"},
      {"a default that is no source", "gone", false, true, false, true, "x", "N/A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TickFixture f;
    if (c.noSources) f.sources.sources.clear();
    f.sources.defaultId = c.defaultId;
    f.hotkeys.ShowMixerState();
    EXPECT_EQ(f.imgMic.Visible(), c.micShown);
    EXPECT_EQ(f.imgWave.Visible(), c.waveShown);
    EXPECT_EQ(f.hotkeys.MixerOff, c.mixerOff);
    EXPECT_EQ(f.imgMic.Picture(), c.picture);
    EXPECT_EQ(f.imgMic.ToolTip(), c.tip);
  }
}

TEST(MixerDisplay, DisableMicWaveAndTheImageClicks) {
  TickFixture f;
  f.hotkeys.Load();
  f.hotkeys.MicImageClick();  // switch to the playback mix
  EXPECT_EQ(f.sources.defaultId, "mix-1");
  EXPECT_TRUE(f.imgWave.Visible());
  f.hotkeys.WaveImageClick();
  EXPECT_EQ(f.sources.defaultId, "mic-1");

  f.hotkeys.ToggleDisableMicWave();
  EXPECT_TRUE(f.mnuDisableMicWave.Checked());
  EXPECT_EQ(f.Setting("Disable", "MicWave"), "1");
  EXPECT_TRUE(f.hotkeys.MixerOff);
  EXPECT_EQ(f.imgMic.Picture(), "x");
  EXPECT_EQ(f.imgMic.ToolTip(), "N/A");
  EXPECT_TRUE(f.imgMic.Visible());
  EXPECT_FALSE(f.imgWave.Visible());
  f.hotkeys.MicImageClick();
  f.Press({kF8});
  f.Fire();
  EXPECT_EQ(f.sources.sets.size(), 2u);  // neither the click nor the key switched anything

  f.hotkeys.ToggleDisableMicWave();
  EXPECT_FALSE(f.mnuDisableMicWave.Checked());
  EXPECT_EQ(f.Setting("Disable", "MicWave"), "0");
  EXPECT_FALSE(f.hotkeys.MixerOff);
  EXPECT_EQ(f.imgMic.Picture(), "hold");

  // Started with it checked: the same display, the mixer not asked.
  TickFixture g;
  g.settings.Store("Vardex", "Disable", "MicWave", "1");
  g.hotkeys.Load();
  EXPECT_TRUE(g.mnuDisableMicWave.Checked());
  EXPECT_TRUE(g.hotkeys.MixerOff);
  EXPECT_EQ(g.imgMic.ToolTip(), "N/A");
}

TEST(MixerDisplay, DisableAllHotkeysSwitchesTheFourGroupsBothWays) {
  TickFixture f;
  f.hotkeys.Load();
  f.hotkeys.ToggleDisableAll();
  const Hotkeys& h = f.hotkeys;
  EXPECT_TRUE(h.MicBlockerOff && h.MixerKeysOff && h.PanicOff && h.SnapShotOff);
  EXPECT_FALSE(h.MixerOff);
  EXPECT_TRUE(f.mnuDisableHotkeys.Checked());
  for (const char* key : {"AllKeys", "MicBlocker", "MixerKeys", "Panic", "SnapShot"}) {
    EXPECT_EQ(f.Setting("Disable", key), "1") << key;
  }
  f.hotkeys.ToggleDisableAll();
  EXPECT_FALSE(h.MicBlockerOff || h.MixerKeysOff || h.PanicOff || h.SnapShotOff);
  for (const char* key : {"AllKeys", "MicBlocker", "MixerKeys", "Panic", "SnapShot"}) {
    EXPECT_EQ(f.Setting("Disable", key), "0") << key;
  }
}

TEST(Mixer, KnowsThePlaybackMixByHintOrByNameInSeveralLanguages) {
  const std::pair<CaptureSource, bool> cases[] = {
      {{"1", "Stereo Mix (Realtek High Definition Audio)", SourceHint::Line}, true},
      {{"2", "What U Hear (Sound Blaster Audigy)", SourceHint::Unknown}, true},
      {{"3", "Wave Out Mix", SourceHint::Unknown}, true},
      {{"4", "Mixage st\xC3\xA9r\xC3\xA9o (Realtek)", SourceHint::Line}, true},
      {{"5", "Stereomix (Realtek)", SourceHint::Line}, true},
      {{"6", "Mezcla est\xC3\xA9reo (Realtek)", SourceHint::Line}, true},
      {{"7",
        "\xD0\xA1\xD1\x82\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBE \xD0\xBC\xD0\xB8\xD0\xBA\xD1\x88"
        "\xD0\xB5\xD1\x80 (Realtek)",
        SourceHint::Line},
       true},
      {{"8", "Monitor of Built-in Audio Analog Stereo", SourceHint::Unknown}, true},
      {{"9", "Aux", SourceHint::Loopback}, true},
      {{"10", "Microphone (USB Audio Device)", SourceHint::Microphone}, false},
      {{"11", "Line In (Realtek)", SourceHint::Line}, false},
      {{"12", "Stereo Mix", SourceHint::Microphone}, false},  // the system's word wins
      {{"13", "", SourceHint::Unknown}, false},
  };
  for (const auto& [source, mix] : cases)
    EXPECT_EQ(hotkeys::IsPlaybackMix(source), mix) << source.name;
}

TEST(Mixer, AnswersAndSwitchesByTheSourcesItFinds) {
  FakeCaptureSources sources;
  hotkeys::Mixer mixer(sources);
  EXPECT_EQ(mixer.IsMic(), hotkeys::kMixerNone);
  EXPECT_EQ(mixer.SetWaveDefault(), hotkeys::kMixerNone);
  EXPECT_TRUE(sources.sets.empty());

  sources.sources = {{"line", "Line In", SourceHint::Line},
                     {"mic", "Microphone", SourceHint::Microphone},
                     {"mix", "Stereo Mix", SourceHint::Unknown}};
  sources.defaultId = "line";
  EXPECT_EQ(mixer.IsMic(), hotkeys::kMixerMic);  // any source that is no mix counts as mic
  EXPECT_EQ(mixer.SetWaveDefault(), hotkeys::kMixerWave);
  EXPECT_EQ(mixer.SetMicDefault(), hotkeys::kMixerMic);
  EXPECT_EQ(sources.defaultId, "mic");  // the microphone wins over the line input
  sources.setterMissing = true;         // as under Wine
  EXPECT_EQ(mixer.SetWaveDefault(), hotkeys::kMixerMic);
}

// Panic against the simulated desktop: the attached room, the chat client's main window and
// their process.
TEST(Panic, EndsTheClientWithItsIconAndClosesTavik) {
  for (bool inTray : {false, true}) {
    SCOPED_TRACE(inTray ? "in the tray" : "window");
    ProgramFixture f;
    const platform::Window client = f.desktop.Create(0, "Camfrog", "Camfrog Video Chat", 4242);
    f.StartAttached();
    f.cops().Move(1500, 900);
    if (inTray) f.cops().menus.mnu_TTRAY.Click();
    ASSERT_EQ(f.tray.shown, inTray);
    f.keyboard.Tap(kF9);
    EXPECT_TRUE(f.host.quit);
    EXPECT_EQ(f.processes.terminated, std::vector<std::uint32_t>{4242});
    EXPECT_EQ(f.tray.removedOfOthers,
              (std::vector<std::pair<std::uintptr_t, unsigned>>{{client, 0}}));
    EXPECT_FALSE(f.tray.shown);
    EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Left"), "1500");
    EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Top"), "900");
  }
}

TEST(Panic, WithoutAClientTavikStillClosesAndCtrlOrPanicOffStopIt) {
  ProgramFixture f;
  f.desktop.Destroy(f.room.window);  // no chat client at all
  f.Start();
  f.keyboard.Press(platform::kVkControl);
  f.keyboard.Press(kF9);
  f.host.RunFor(600);
  f.keyboard.Release(platform::kVkControl);
  f.host.RunFor(600);
  EXPECT_FALSE(f.host.quit) << "F9 went down under Ctrl";
  f.keyboard.Release(kF9);
  f.program->hotkeySetup.hotkeys.SetPanicOff(true);
  f.keyboard.Tap(kF9);
  f.host.RunFor(600);
  EXPECT_FALSE(f.host.quit);
  f.program->hotkeySetup.hotkeys.SetPanicOff(false);
  f.keyboard.Tap(kF9);
  EXPECT_TRUE(f.host.quit);
  EXPECT_TRUE(f.processes.terminated.empty());
}

TEST(Hotkeys, F5InTheRunningProgramBlocksTheMicHolderOnce) {
  ProgramFixture f;
  f.StartAttached();
  f.keyboard.Press(kF5);
  f.host.RunFor(20);
  f.keyboard.Release(kF5);
  f.host.RunFor(1000);
  std::vector<std::string> lines;
  for (const auto& line : f.room.lines) lines.push_back(line.text);
  EXPECT_EQ(lines, std::vector<std::string>{"/blockmic mikey"});
  // Ctrl+F5 does nothing.
  f.keyboard.Press(platform::kVkControl);
  f.keyboard.Press(kF6);
  f.host.RunFor(1000);
  EXPECT_EQ(f.room.lines.size(), 1u);
}

}  // namespace
