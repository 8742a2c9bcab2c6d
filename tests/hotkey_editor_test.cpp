// The hotkey editor and the snapshot: every refusal the editor can give, its flows in the
// running program, the countdown on the virtual clock and the delay window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotkeys/frm_hotkeys.h"
#include "hotkeys/snapshot.h"
#include "support/must.h"
#include "support/program_fixture.h"

namespace {

using hotkeys::FrmHotKeys;
using hotkeys::HotkeyAction;
using testing_support::Must;
using testing_support::ProgramFixture;

TEST(HotkeyEditor, EveryRefusalInItsOwnWords) {
  using enum HotkeyAction;
  const std::tuple<HotkeyAction, HotkeyAction, const char*> table[] = {
      {BlockMic, UnblockMic, "Cannot Assign Block Mic, Its Already Assigned To Unblock Mic"},
      {BlockMic, MixerMic, "Cannot Assign Block Mic, Its Already Assigned To Mixer Mic"},
      {BlockMic, MixerWave, "Cannot Assign Block Mic, Its Already Assigned To Mixer Wave"},
      {BlockMic, Panic, "Cannot Assign Block Mic, Its Already Assigned To Panic"},
      {BlockMic, Snapshot, "Cannot Assign Block Mic, Its Already Assigned To Snapshot"},
      {UnblockMic, BlockMic, "Cannot Assign Unblock Mic, Its Already Assigned To block Mic"},
      {UnblockMic, MixerMic, "Cannot Assign Unblock Mic, Its Already Assigned To Mixer Mic"},
      {UnblockMic, MixerWave, "Cannot Assign Unblock Mic, Its Already Assigned To Mixer Wave"},
      {UnblockMic, Panic, "Cannot Assign Unblock Mic, Its Already Assigned To Panic"},
      {UnblockMic, Snapshot, "Cannot Assign Unblock Mic, Its Already Assigned To Snapshot"},
      {MixerMic, BlockMic, "Cannot Assign Mixer Mic, Its Already Assigned To block Mic"},
      {MixerMic, UnblockMic, "Cannot Assign Mixer Mic, Its Already Assigned To Unblock Mic"},
      {MixerMic, MixerWave, "Cannot Assign Mixer Mic, Its Already Assigned To Mixer Wave"},
      {MixerMic, Panic, "Cannot Assign Mixer Mic, Its Already Assigned To Panic"},
      {MixerMic, Snapshot, "Cannot Assign Mixer Mic, Its Already Assigned To Snapshot"},
      {MixerWave, BlockMic, "Cannot Assign Mixer Wave, Its Already Assigned To block Mic"},
      {MixerWave, UnblockMic, "Cannot Assign Mixer Wave, Its Already Assigned To UnBlock Mic"},
      {MixerWave, MixerMic, "Cannot Assign Mixer Wave, Its Already Assigned To Mixer Mic"},
      {MixerWave, Panic, "Cannot Assign Mixer Wave, Its Already Assigned To Panic"},
      {MixerWave, Snapshot, "Cannot Assign Mixer Wave, Its Already Assigned To Snapshot"},
      {Panic, BlockMic, "Cannot Assign Panic, Its Already Assigned To block Mic"},
      {Panic, UnblockMic, "Cannot Assign Panic, Its Already Assigned To UnBlock Mic"},
      {Panic, MixerMic, "Cannot Assign Panic, Its Already Assigned To Mixer Mic"},
      {Panic, MixerWave, "Cannot Assign Panic, Its Already Assigned To Mixer Wave"},
      {Panic, Snapshot, "Cannot Assign Panic, Its Already Assigned To Snapshot"},
      {Snapshot, BlockMic, "Cannot Assign Snapshot, Its Already Assigned To block Mic"},
      {Snapshot, UnblockMic, "Cannot Assign Snapshot, Its Already Assigned To Unblock Mic"},
      {Snapshot, MixerMic, "Cannot Assign Snapshot, Its Already Assigned To Mixer Mic"},
      {Snapshot, MixerWave, "Cannot Assign Snapshot, Its Already Assigned To Mixer Wave"},
      {Snapshot, Panic, "Cannot Assign Snapshot, Its Already Assigned To Panic"},
  };
  for (const auto& [x, y, message] : table) EXPECT_EQ(hotkeys::RefusalMessage(x, y), message);
}

// The running program with a mixer to switch (or none), and its editor.
struct EditorFixture : ProgramFixture {
  explicit EditorFixture(bool mixer = true) {
    if (mixer) {
      captureSources.sources = {{"mic", "Microphone", platform::SourceHint::Microphone},
                                {"mix", "Stereo Mix", platform::SourceHint::Line}};
      captureSources.defaultId = "mic";
    }
    StartAttached();
  }
  hotkeys::Hotkeys& keys() { return program->hotkeySetup.hotkeys; }
  FrmHotKeys& Open() {
    cops().menus.mnuSetHotKeys.Click();
    return Must(program->hotkeySetup.frmHotKeys.Get(), "the hotkey editor");
  }
  FrmHotKeys* editor() { return program->hotkeySetup.frmHotKeys.Get(); }
  std::string Key(const char* key) { return settings.Read("Vardex", "HotKeys", key); }
  static void Choose(ui::ComboBox& list, const char* key) { list.SetText(key); }
};

TEST(HotkeyEditor, OpensWithTheStoredKeysAndTheMixerGroupOnlyWithAMixer) {
  for (bool mixer : {true, false}) {
    SCOPED_TRACE(mixer ? "mixer" : "no mixer");
    EditorFixture f(mixer);
    FrmHotKeys& e = f.Open();
    EXPECT_TRUE(e.Topmost());
    EXPECT_EQ(e.cobHot1.Items().size(), 11u);
    const std::vector<std::string> shown = {e.cobHot1.Text(), e.cobHot2.Text(), e.cobHot3.Text(),
                                            e.cobHot4.Text(), e.cobHot5.Text(), e.cobHot6.Text()};
    EXPECT_EQ(shown, (std::vector<std::string>{"F5", "F6", "F7", "F8", "F9", "F3"}));
    EXPECT_EQ(e.Check2.Visible(), mixer);
    EXPECT_EQ(e.cobHot3.Enabled(), mixer);
    EXPECT_EQ(e.cobHot4.Enabled(), mixer);
    EXPECT_FALSE(e.Check5.Value());
  }
}

TEST(HotkeyEditor, OkStoresTheKeysThatConflictWithNothingEnabled) {
  struct Case {
    const char* name;
    bool mixer;
    std::function<void(EditorFixture&, FrmHotKeys&)> act;
    const char* message;  // nullptr: the window closes
    std::vector<std::pair<const char*, const char*>> stored;
  };
  const Case cases[] = {
      {"F5 for Block Mic and Panic",
       true,
       [](EditorFixture&, FrmHotKeys& e) { EditorFixture::Choose(e.cobHot1, "F9"); },
       "Cannot Assign Block Mic, Its Already Assigned To Panic",
       {{"MicBlock", "&H74"}, {"Panic", "&H78"}}},
      {"swapping two keys in one go",
       true,
       [](EditorFixture&, FrmHotKeys& e) {
         EditorFixture::Choose(e.cobHot1, "F6");
         EditorFixture::Choose(e.cobHot2, "F5");
       },
       nullptr,
       {{"MicBlock", "&H75"}, {"MicUnBlock", "&H74"}}},
      {"the Panic group off: its key is free",
       true,
       [](EditorFixture&, FrmHotKeys& e) {
         e.Check3.SetValue(true);
         EditorFixture::Choose(e.cobHot6, "F9");
       },
       nullptr,
       {{"SnapShot", "&H78"}, {"Panic", "&H78"}}},
      {"no mixer: its keys are free and not stored",
       false,
       [](EditorFixture&, FrmHotKeys& e) { EditorFixture::Choose(e.cobHot5, "F7"); },
       nullptr,
       {{"Panic", "&H76"}, {"MicIn", "&H76"}}},
      {"Unblock Mic refused after Block Mic was stored",
       true,
       [](EditorFixture&, FrmHotKeys& e) {
         EditorFixture::Choose(e.cobHot1, "F2");
         EditorFixture::Choose(e.cobHot2, "F3");
       },
       "Cannot Assign Unblock Mic, Its Already Assigned To Snapshot",
       {{"MicBlock", "&H71"}, {"MicUnBlock", "&H75"}}},
      {"a typed text selects nothing and stores F1",
       true,
       [](EditorFixture&, FrmHotKeys& e) { EditorFixture::Choose(e.cobHot6, "f3 please"); },
       nullptr,
       {{"SnapShot", "&H70"}}},
      {"Disable All and OK store no key",
       true,
       [](EditorFixture&, FrmHotKeys& e) {
         EditorFixture::Choose(e.cobHot1, "F2");
         e.Check5.SetValue(true);
       },
       nullptr,
       {{"MicBlock", "&H74"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f(c.mixer);
    FrmHotKeys& e = f.Open();
    c.act(f, e);
    e.cmdSet.Click();
    if (c.message) {
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, c.message);
      EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
      EXPECT_NE(f.editor(), nullptr);
    } else {
      EXPECT_TRUE(f.host.messages.empty());
      EXPECT_EQ(f.editor(), nullptr);
    }
    for (const auto& [key, text] : c.stored) EXPECT_EQ(f.Key(key), text) << key;
  }
}

TEST(HotkeyEditor, ARefusedListReturnsToItsStoredKeyAndANewKeyWorksAtOnce) {
  EditorFixture f;
  FrmHotKeys& e = f.Open();
  EditorFixture::Choose(e.cobHot1, "F9");
  e.cmdSet.Click();
  EXPECT_EQ(e.cobHot1.Text(), "F5");
  EditorFixture::Choose(e.cobHot1, "F12");
  e.cmdSet.Click();
  ASSERT_EQ(f.editor(), nullptr);
  EXPECT_EQ(f.keys().KeyBlockMic, 0x7B);
  f.keyboard.Press(0x7B);
  f.host.RunFor(30);
  f.keyboard.Release(0x7B);
  f.host.RunFor(1000);
  ASSERT_EQ(f.room.lines.size(), 1u);
  EXPECT_EQ(f.room.lines[0].text, "/blockmic mikey");
}

TEST(HotkeyEditor, GroupBoxesActAtOnceAndAllFourOffMeansDisableAll) {
  EditorFixture f;
  FrmHotKeys& e = f.Open();
  e.Check1.SetValue(true);
  EXPECT_TRUE(f.keys().MicBlockerOff);
  EXPECT_FALSE(e.cobHot1.Enabled());
  EXPECT_EQ(f.settings.Read("Vardex", "Disable", "MicBlocker"), "1");
  for (ui::CheckBox* box : {&e.Check2, &e.Check3, &e.Check4}) box->SetValue(true);
  f.host.CloseBox(e);
  EXPECT_EQ(f.settings.Read("Vardex", "Disable", "AllKeys"), "1");
  EXPECT_TRUE(f.cops().menus.mnuDisableHotkeys.Checked());
  // Opened again, it shows Disable All ticked and the four boxes greyed.
  FrmHotKeys& again = f.Open();
  EXPECT_TRUE(again.Check5.Value());
  EXPECT_FALSE(again.Check1.Enabled());
  // Unticking Disable All switches every group back on.
  again.Check5.SetValue(false);
  EXPECT_FALSE(f.keys().MicBlockerOff || f.keys().MixerKeysOff || f.keys().PanicOff ||
               f.keys().SnapShotOff);
  EXPECT_EQ(f.settings.Read("Vardex", "Disable", "AllKeys"), "0");
  EXPECT_FALSE(f.cops().menus.mnuDisableHotkeys.Checked());
}

TEST(HotkeyEditor, WithoutAMixerTheOtherThreeGroupsOffMeanDisableAll) {
  EditorFixture f(false);
  FrmHotKeys& e = f.Open();
  e.Check2.SetValue(true);  // hidden, and does nothing while there is no mixer
  EXPECT_FALSE(f.keys().MixerKeysOff);
  for (ui::CheckBox* box : {&e.Check1, &e.Check3, &e.Check4}) box->SetValue(true);
  f.host.CloseBox(e);
  EXPECT_EQ(f.settings.Read("Vardex", "Disable", "AllKeys"), "1");
}

// The chat client's snapshot window with its Snap button, recording the titles and clicks.
struct SnapshotFixture : ProgramFixture {
  SnapshotFixture() {
    window = desktop.Create(0, "Snapshot", "Camfrog Snapshot", 4242);
    button = desktop.Create(window, "Button", "Snap", 4242);
    desktop.Get(button)->onMouse = [this](platform::MouseMessage m) {
      clicks.push_back(m == platform::MouseMessage::LeftDown ? "down" : "up");
      clickAt.push_back(Now());
    };
    desktop.onTextSet = [this](platform::Window w) {
      if (w == window) titles.emplace_back(desktop.Get(w)->text, Now());
    };
    StartAttached();
  }
  void Snap() { cops().menus.mnu_SnapShotDelay.Click(); }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const auto& [title, at] : titles) out.push_back(title);
    return out;
  }
  platform::Window window = 0, button = 0;
  std::vector<std::string> clicks;
  std::vector<platform::Ticks> clickAt;
  std::vector<std::pair<std::string, platform::Ticks>> titles;
};

TEST(Snapshot, CountsDownInTheTitleClicksSnapAndPlaysTheSound) {
  SnapshotFixture f;
  f.settings.Store("Vardex", "SnapShot", "Delay", "5");
  const platform::Ticks start = f.Now();
  f.Snap();
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"Snap Shot In 5 Secs", "Snap Shot In 4 Secs",
                                                  "Snap Shot In 3 Secs", "Snap Shot In 2 Secs",
                                                  "Snap Shot In 1 Secs", "Camfrog Snapshot"}));
  for (std::size_t i = 1; i < 5; ++i) EXPECT_GE(f.titles[i].second - f.titles[i - 1].second, 1000u);
  f.host.RunFor(5);
  EXPECT_EQ(f.clicks, (std::vector<std::string>{"down", "down", "up"}));
  EXPECT_GE(f.clickAt.front() - start, 5000u);
  EXPECT_EQ(f.sound.played, std::vector<std::string>{"C:\\Program Files\\Tavik\\Snap.wav"});
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
}

TEST(Snapshot, NothingStoredCountsTenAndAClosedWindowEndsItQuietly) {
  SnapshotFixture f;
  f.host.onEvents.push_back([&f] {
    if (f.titles.size() == 3 && f.desktop.Get(f.button)) f.desktop.Destroy(f.button);
  });
  f.Snap();
  EXPECT_EQ(f.titles.front().first, "Snap Shot In 10 Secs");
  EXPECT_EQ(f.titles.back().first, "Snap Shot In 8 Secs");
  f.host.RunFor(5);
  EXPECT_TRUE(f.clicks.empty());
  EXPECT_TRUE(f.sound.played.empty());
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(Snapshot, OneCountdownAtATimeAndAMessageWithoutTheWindow) {
  SnapshotFixture f;
  f.settings.Store("Vardex", "SnapShot", "Delay", "5");
  bool started = false;
  f.host.onEvents.push_back([&] {
    if (f.titles.size() == 2 && !started) {
      started = true;
      f.Snap();                // the menu again, during the countdown
      f.keyboard.Press(0x72);  // and the key
    }
  });
  f.Snap();
  f.keyboard.Release(0x72);
  f.host.RunFor(5);
  EXPECT_EQ(f.Titles(), (std::vector<std::string>{"Snap Shot In 5 Secs", "Snap Shot In 4 Secs",
                                                  "Snap Shot In 3 Secs", "Snap Shot In 2 Secs",
                                                  "Snap Shot In 1 Secs", "Camfrog Snapshot"}));
  EXPECT_EQ(f.clicks.size(), 3u);

  f.desktop.Destroy(f.window);
  f.Snap();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "Please Open Snapp Shot Window First.");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Information);
}

TEST(Snapshot, TheDelayWindowShowsTheStoredDelayAndStoresTheChosenOne) {
  ProgramFixture f;
  f.Start();
  auto open = [&f]() -> hotkeys::FrmSnapShop& {
    f.cops().menus.mnuLoadSnapfrm.Click();
    return Must(f.program->hotkeySetup.frmSnapShop.Get(), "the delay window");
  };
  hotkeys::FrmSnapShop& w = open();
  EXPECT_EQ(w.Combo1.Items().size(), 56u);
  EXPECT_EQ(w.Combo1.Items().back(), "60");
  EXPECT_EQ(w.Combo1.Text(), "10");  // nothing stored: the delay the countdown uses
  w.cmdOK.Click();
  EXPECT_EQ(f.settings.Read("Vardex", "SnapShot", "Delay"), "10");
  hotkeys::FrmSnapShop& second = open();
  second.Combo1.SetListIndex(10);
  second.cmdOK.Click();
  EXPECT_EQ(f.settings.Read("Vardex", "SnapShot", "Delay"), "15");
  hotkeys::FrmSnapShop& again = open();
  EXPECT_EQ(again.Combo1.Text(), "15");
  again.Combo1.SetListIndex(0);
  again.RaiseActivate();  // coming back to it from another of Tavik's windows
  EXPECT_EQ(again.Combo1.Text(), "15");
  f.host.CloseBox(again);  // the close box stores nothing
  EXPECT_EQ(f.settings.Read("Vardex", "SnapShot", "Delay"), "15");
}

TEST(Snapshot, AStoredDelayOutsideFiveToSixtyCountsTenAndTheWindowShowsTen) {
  for (const char* stored : {"4", "61", "-5", "0", "4294967295", "ten"}) {
    SCOPED_TRACE(stored);
    SnapshotFixture f;
    f.settings.Store("Vardex", "SnapShot", "Delay", stored);
    f.Snap();
    const std::vector<std::string> titles = f.Titles();
    ASSERT_EQ(titles.size(), 11u);
    EXPECT_EQ(titles.front(), "Snap Shot In 10 Secs");
    EXPECT_EQ(titles.back(), "Camfrog Snapshot");
    f.cops().menus.mnuLoadSnapfrm.Click();
    hotkeys::FrmSnapShop& w = Must(f.program->hotkeySetup.frmSnapShop.Get(), "the delay window");
    EXPECT_EQ(w.Combo1.Text(), "10");
  }
}

}  // namespace
