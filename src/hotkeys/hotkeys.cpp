// The hotkey tick and the recording-input display.
#include "hotkeys/hotkeys.h"

#include "common/product.h"
#include "hotkeys/key_text.h"

namespace hotkeys {

Hotkeys::Hotkeys(platform::Settings& settings, ui::Host& host, Mixer& mixer, MixerDisplay display,
                 HotkeyActions actions)
    : settings_(settings),
      host_(host),
      mixer_(mixer),
      display_(display),
      actions_(std::move(actions)) {}

std::vector<int> Hotkeys::Keys() const {
  return {KeyBlockMic, KeyUnblockMic, KeyMic, KeyWave, KeyPanic, KeySnapShot};
}

bool Hotkeys::Fire(const std::function<bool(std::int32_t)>& pressed) {
  // Codes outside the key table (a hand-edited setting) never fire.
  auto isPressed = [&pressed](std::int32_t key) { return key > 0 && key < 256 && pressed(key); };
  if (!PanicOff && isPressed(KeyPanic)) {
    if (actions_.panic) actions_.panic();
    return true;  // the program has ended
  }
  bool fired = false;
  auto run = [&](bool off, std::int32_t key, const std::function<void()>& action) {
    if (off || !isPressed(key)) return;
    fired = true;
    if (action) action();
  };
  run(MicBlockerOff, KeyBlockMic, actions_.blockMic);
  run(MicBlockerOff, KeyUnblockMic, actions_.unblockMic);
  run(SnapShotOff, KeySnapShot, actions_.snapshot);
  run(MixerOff || MixerKeysOff, KeyMic, [this] {
    display_.imgWave.SetVisible(false);
    display_.imgMic.SetVisible(true);
    ApplyMixerState(mixer_.SetMicDefault());
  });
  run(MixerOff || MixerKeysOff, KeyWave, [this] {
    display_.imgMic.SetVisible(false);
    display_.imgWave.SetVisible(true);
    ApplyMixerState(mixer_.SetWaveDefault());
  });
  return fired;
}

std::string Hotkeys::Read(const char* section, const char* key) {
  return settings_.Read(product::kSettingsApp, section, key);
}

void Hotkeys::Store(const char* section, const char* key, const std::string& value) {
  settings_.Store(product::kSettingsApp, section, key, value);
}

void Hotkeys::Load() {
  if (Read("Disable", "MicWave") == "1") {
    display_.mnu_DisableMicWave.SetChecked(true);
    ShowNotAvailable();
    MixerOff = true;
  } else {
    ShowMixerState();
  }

  // The stored keys, all of them or none: a missing or unreadable one brings the defaults
  // back for all six.
  auto code = [this](const char* key) { return KeyCodeOfText(Read("HotKeys", key)); };
  bool complete = !Read("HotKeys", "MicBlock").empty() && !Read("HotKeys", "SnapShot").empty() &&
                  !Read("HotKeys", "Panic").empty();
  std::int32_t keys[6] = {};  // block, unblock, mic, wave, panic, snapshot
  if (complete) {
    const auto block = code("MicBlock"), unblock = code("MicUnBlock");
    complete = block && unblock;
    if (complete) keys[0] = *block, keys[1] = *unblock;
    if (complete && !MixerOff) {
      const auto mic = code("MicIn"), wave = code("WaveOut");
      complete = !Read("HotKeys", "MicIn").empty() && mic && wave;
      if (complete) keys[2] = *mic, keys[3] = *wave;
    }
    const auto panic = code("Panic"), snapshot = code("SnapShot");
    complete = complete && panic && snapshot;
    if (complete) keys[4] = *panic, keys[5] = *snapshot;
  }
  if (complete) {
    KeyBlockMic = keys[0], KeyUnblockMic = keys[1];
    if (!MixerOff) KeyMic = keys[2], KeyWave = keys[3];
    KeyPanic = keys[4], KeySnapShot = keys[5];
  } else {
    KeyBlockMic = kDefaultBlockMic, KeyUnblockMic = kDefaultUnblockMic, KeyMic = kDefaultMic,
    KeyWave = kDefaultWave, KeyPanic = kDefaultPanic, KeySnapShot = kDefaultSnapShot;
    Store("HotKeys", "MicBlock", "&H74");
    Store("HotKeys", "MicUnBlock", "&H75");
    Store("HotKeys", "MicIn", "&H76");
    Store("HotKeys", "WaveOut", "&H77");
    Store("HotKeys", "Panic", "&H78");
    Store("HotKeys", "SnapShot", "&H72");
  }

  MicBlockerOff = Read("Disable", "MicBlocker") == "1";
  MixerKeysOff = Read("Disable", "MixerKeys") == "1";
  PanicOff = Read("Disable", "Panic") == "1";
  SnapShotOff = Read("Disable", "SnapShot") == "1";
  if (Read("Disable", "AllKeys") == "1") display_.mnuDisableHotkeys.SetChecked(true);
}

void Hotkeys::ShowMixerState() { ApplyMixerState(mixer_.IsMic()); }

void Hotkeys::ApplyMixerState(int state) {
  if (state != kMixerMic && state != kMixerWave && state != kMixerNone) return;
  if (state == kMixerNone) {
    display_.imgMic.SetPicture(display_.imgX.Picture());
    MixerOff = true;
    display_.imgMic.SetToolTip(kNotAvailable);
    display_.imgWave.SetVisible(false);
    return;
  }
  display_.imgMic.SetPicture(display_.imgHold.Picture());
  MixerOff = false;
  display_.imgMic.SetToolTip(kSwitchToWave);
  display_.imgMic.SetVisible(state == kMixerMic);
  display_.imgWave.SetVisible(state == kMixerWave);
}

void Hotkeys::ShowNotAvailable() {
  display_.imgMic.SetToolTip(kNotAvailable);
  display_.imgMic.SetPicture(display_.imgX.Picture());
  display_.imgWave.SetVisible(false);
}

void Hotkeys::ToggleDisableMicWave() {
  ui::MenuItem& entry = display_.mnu_DisableMicWave;
  if (!entry.Checked()) {
    Store("Disable", "MicWave", "1");
    entry.SetChecked(true);
    ShowNotAvailable();
    display_.imgMic.SetVisible(true);
    MixerOff = true;
  } else {
    Store("Disable", "MicWave", "0");
    entry.SetChecked(false);
    ShowMixerState();
  }
}

void Hotkeys::StoreSwitch(const char* key, bool off) { Store("Disable", key, off ? "1" : "0"); }

void Hotkeys::SetMicBlockerOff(bool off) {
  MicBlockerOff = off;
  StoreSwitch("MicBlocker", off);
}
void Hotkeys::SetMixerKeysOff(bool off) {
  MixerKeysOff = off;
  StoreSwitch("MixerKeys", off);
}
void Hotkeys::SetPanicOff(bool off) {
  PanicOff = off;
  StoreSwitch("Panic", off);
}
void Hotkeys::SetSnapShotOff(bool off) {
  SnapShotOff = off;
  StoreSwitch("SnapShot", off);
}

void Hotkeys::MarkAllDisabled(bool disabled) {
  StoreSwitch("AllKeys", disabled);
  display_.mnuDisableHotkeys.SetChecked(disabled);
}

void Hotkeys::ToggleDisableAll() {
  const bool off = !display_.mnuDisableHotkeys.Checked();
  StoreSwitch("AllKeys", off);
  SetMicBlockerOff(off);
  SetMixerKeysOff(off);
  SetPanicOff(off);
  SetSnapShotOff(off);
  display_.mnuDisableHotkeys.SetChecked(off);
}

void Hotkeys::MicImageClick() {
  if (MixerOff) return;
  display_.imgMic.SetVisible(false);
  display_.imgWave.SetVisible(true);
  const int state = mixer_.SetWaveDefault();
  host_.DoEvents();
  ApplyMixerState(state);
}

void Hotkeys::WaveImageClick() {
  display_.imgWave.SetVisible(false);
  display_.imgMic.SetVisible(true);
  const int state = mixer_.SetMicDefault();
  host_.DoEvents();
  ApplyMixerState(state);
}

}  // namespace hotkeys
