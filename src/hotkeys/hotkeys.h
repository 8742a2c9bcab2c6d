// The six system-wide hotkeys, fired from the key presses the desktop watch sees (never
// registered: a registered hotkey would take F5 away from the program that has the focus),
// their group switches, and the recording-input display of the main window: the mic and wave
// images, "Disable Mic/&Wave" and "&Disable All &Hotkeys".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/settings_table.h"
#include "hotkeys/mixer.h"
#include "platform/settings.h"
#include "ui/control.h"
#include "ui/host.h"
#include "ui/menu.h"

namespace hotkeys {

// The keys' defaults: F5, F6, F7, F8, F9 and F3.
inline constexpr std::int32_t kDefaultBlockMic = 0x74;
inline constexpr std::int32_t kDefaultUnblockMic = 0x75;
inline constexpr std::int32_t kDefaultMic = 0x76;
inline constexpr std::int32_t kDefaultWave = 0x77;
inline constexpr std::int32_t kDefaultPanic = 0x78;
inline constexpr std::int32_t kDefaultSnapShot = 0x72;

inline constexpr char kSwitchToWave[] = "SWITCH TO WAVE";
inline constexpr char kSwitchToMic[] = "SWITCH TO MIC";
inline constexpr char kNotAvailable[] = "N/A";

// The main window's parts that show and switch the recording input.
struct MixerDisplay {
  ui::Image& imgMic;   // shown while the microphone records
  ui::Image& imgWave;  // shown while the playback mix records; same place as imgMic
  ui::Image& imgHold;  // the microphone picture
  ui::Image& imgX;     // the not-available picture
  ui::MenuItem& mnu_DisableMicWave;
  ui::MenuItem& mnuDisableHotkeys;
};

// The six actions in the hot key editor's order.
enum class HotkeyAction { BlockMic, UnblockMic, MixerMic, MixerWave, Panic, Snapshot };
inline constexpr int kActions = 6;

// The setting each action's key is stored in.
const setting::Key<setting::Text>& KeySetting(HotkeyAction action);

struct HotkeyActions {
  std::function<void()> blockMic, unblockMic, snapshot;
  std::function<void()> panic;  // ends the program
};

class Hotkeys {
 public:
  Hotkeys(platform::Settings& settings, ui::Host& host, Mixer& mixer, MixerDisplay display,
          HotkeyActions actions);

  // The hotkey step: of the keys `pressed` names, Panic, Block Mic, Unblock Mic, Snapshot, Mic
  // and Wave, each independently, unless its group is off. True when one ran.
  bool Fire(const std::function<bool(std::int32_t virtualKey)>& pressed);
  // The six keys, in that order.
  std::vector<int> Keys() const;
  // At the main window's first activation: the mixer display, the keys (all six defaults
  // stored when the stored ones are incomplete or unreadable), the group switches.
  void Load();

  // Asks the mixer and shows its answer.
  void ShowMixerState();
  void ToggleDisableMicWave();
  void ToggleDisableAll();
  void MicImageClick();
  void WaveImageClick();

  // An action's key, and the text stored for it. SetKeyText stores a text the hot key editor
  // chose and takes its code; false when it could not be stored (the key stays).
  std::int32_t Key(HotkeyAction action) const;
  std::string StoredKeyText(HotkeyAction action) const;
  bool SetKeyText(HotkeyAction action, const std::string& text);
  // Whether "&Disable All &Hotkeys" is stored as ticked.
  bool AllMarkedDisabled() const;

  // A group switch and its "Disable" setting together ("1" on, "0" off): the switch is what
  // was stored.
  void SetMicBlockerOff(bool off);
  void SetMixerKeysOff(bool off);
  void SetPanicOff(bool off);
  void SetSnapShotOff(bool off);
  // The "Disable"/"AllKeys" mark and the menu's check mark.
  void MarkAllDisabled(bool disabled);

  std::int32_t KeyBlockMic = 0, KeyUnblockMic = 0, KeyMic = 0, KeyWave = 0, KeyPanic = 0,
               KeySnapShot = 0;
  bool MicBlockerOff = false, MixerKeysOff = false, PanicOff = false, SnapShotOff = false,
       MixerOff = false;

 private:
  std::int32_t& KeyOf(HotkeyAction action);
  void ApplyMixerState(int state);
  void ShowNotAvailable();

  platform::Settings& settings_;
  ui::Host& host_;
  Mixer& mixer_;
  MixerDisplay display_;
  HotkeyActions actions_;
};

}  // namespace hotkeys
