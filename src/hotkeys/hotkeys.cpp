// The hotkey tick and the recording-input display.
#include "hotkeys/hotkeys.h"

#include "common/product.h"
#include "common/settings_table.h"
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

const setting::Key<setting::Text>& KeySetting(HotkeyAction action) {
  static constexpr const setting::Key<setting::Text>* kKeys[kActions] = {
      &setting::kKeyBlockMic, &setting::kKeyUnblockMic, &setting::kKeyMic,
      &setting::kKeyWave,     &setting::kKeyPanic,      &setting::kKeySnapShot};
  return *kKeys[static_cast<int>(action)];
}

std::int32_t& Hotkeys::KeyOf(HotkeyAction action) {
  std::int32_t* const keys[kActions] = {&KeyBlockMic, &KeyUnblockMic, &KeyMic,
                                        &KeyWave,     &KeyPanic,      &KeySnapShot};
  return *keys[static_cast<int>(action)];
}

std::int32_t Hotkeys::Key(HotkeyAction action) const {
  return const_cast<Hotkeys*>(this)->KeyOf(action);
}

std::string Hotkeys::StoredKeyText(HotkeyAction action) const {
  return setting::Store(settings_).Text(KeySetting(action));
}

bool Hotkeys::SetKeyText(HotkeyAction action, const std::string& text) {
  if (setting::Store(settings_).SetText(KeySetting(action), text) != text) return false;
  KeyOf(action) = KeyCodeOfText(text).value_or(0);
  return true;
}

bool Hotkeys::AllMarkedDisabled() const {
  return setting::Store(settings_).On(setting::kAllKeysOff);
}

void Hotkeys::Load() {
  setting::Store stored(settings_);
  if (stored.On(setting::kMixerOff)) {
    display_.mnu_DisableMicWave.SetChecked(true);
    ShowNotAvailable();
    MixerOff = true;
  } else {
    ShowMixerState();
  }

  // The stored keys, all of them or none: a missing or unreadable one brings the defaults
  // back for all six. The mixer's two count only while the mixer can be switched.
  using enum HotkeyAction;
  bool complete = true;
  std::int32_t keys[kActions] = {};
  for (const HotkeyAction action : {BlockMic, UnblockMic, MixerMic, MixerWave, Panic, Snapshot}) {
    if ((action == MixerMic || action == MixerWave) && MixerOff) continue;
    const setting::Key<setting::Text>& key = KeySetting(action);
    const auto code = KeyCodeOfText(stored.Text(key));
    if (stored.Absent(key) || !code) complete = false;
    if (code) keys[static_cast<int>(action)] = *code;
  }
  if (complete) {
    for (const HotkeyAction action : {BlockMic, UnblockMic, Panic, Snapshot}) {
      KeyOf(action) = keys[static_cast<int>(action)];
    }
    if (!MixerOff) KeyMic = keys[2], KeyWave = keys[3];
  } else {
    const std::int32_t defaults[kActions] = {kDefaultBlockMic, kDefaultUnblockMic, kDefaultMic,
                                             kDefaultWave,     kDefaultPanic,      kDefaultSnapShot};
    const char* const texts[kActions] = {"&H74", "&H75", "&H76", "&H77", "&H78", "&H72"};
    for (int i = 0; i < kActions; ++i) {
      const auto action = static_cast<HotkeyAction>(i);
      KeyOf(action) = defaults[i];
      stored.SetText(KeySetting(action), texts[i]);
    }
  }

  MicBlockerOff = stored.On(setting::kMicBlockerOff);
  MixerKeysOff = stored.On(setting::kMixerKeysOff);
  PanicOff = stored.On(setting::kPanicOff);
  SnapShotOff = stored.On(setting::kSnapShotOff);
  if (stored.On(setting::kAllKeysOff)) display_.mnuDisableHotkeys.SetChecked(true);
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
  setting::Store stored(settings_);
  // The mark, and the switch, are what was stored.
  const bool off = stored.SetOn(setting::kMixerOff, !stored.On(setting::kMixerOff));
  display_.mnu_DisableMicWave.SetChecked(off);
  if (off) {
    ShowNotAvailable();
    display_.imgMic.SetVisible(true);
    MixerOff = true;
  } else {
    ShowMixerState();
  }
}

// Each group switch is what was stored: a write that fails leaves the group as it was.
void Hotkeys::SetMicBlockerOff(bool off) {
  MicBlockerOff = setting::Store(settings_).SetOn(setting::kMicBlockerOff, off);
}
void Hotkeys::SetMixerKeysOff(bool off) {
  MixerKeysOff = setting::Store(settings_).SetOn(setting::kMixerKeysOff, off);
}
void Hotkeys::SetPanicOff(bool off) {
  PanicOff = setting::Store(settings_).SetOn(setting::kPanicOff, off);
}
void Hotkeys::SetSnapShotOff(bool off) {
  SnapShotOff = setting::Store(settings_).SetOn(setting::kSnapShotOff, off);
}

void Hotkeys::MarkAllDisabled(bool disabled) {
  display_.mnuDisableHotkeys.SetChecked(
      setting::Store(settings_).SetOn(setting::kAllKeysOff, disabled));
}

void Hotkeys::ToggleDisableAll() {
  const bool off = !AllMarkedDisabled();
  MarkAllDisabled(off);
  SetMicBlockerOff(off);
  SetMixerKeysOff(off);
  SetPanicOff(off);
  SetSnapShotOff(off);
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
