// Every setting of the program, declared once: where it lives (application, section, key),
// how its text is written and read, what it means while it was never written, and what a
// write that fails does. Code asks for typed values by name through setting::Store; no other
// file spells a section or a key. The texts and places are those earlier installations wrote,
// and stay so.
//
// A new setting is one line here and its reads and writes through the store:
//
//   inline constexpr Key kLoadInTray{kVardex, "Load", "Tray", Form::Switch, "", Shown};
//   ...
//   entry.SetChecked(store.SetOn(setting::kLoadInTray, on));  // the mark shows what is stored
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/product.h"
#include "platform/settings.h"

namespace setting {

enum class Form {
  Text,           // the text as it stands
  Switch,         // "1" on, "0" off; on only when exactly "1"
  SwitchOrEmpty,  // "1" on, the empty string off; on only when exactly "1"
  OnUnlessZero,   // "1" on, "0" off; anything but exactly "0" (never written too) is on
  Number,         // a whole number as decimal text (or "&H" and hexadecimal digits)
};

// What a write that fails does. Either way the store keeps what it had.
enum class OnFailure {
  Shown,   // what shows the setting (a check mark, a window) shows what is really stored
  Unseen,  // nothing shows it: the program goes on with the value it has in hand
};
inline constexpr OnFailure Shown = OnFailure::Shown;
inline constexpr OnFailure Unseen = OnFailure::Unseen;

struct Key {
  const char* application;
  const char* section;
  const char* name;
  Form form;
  // The text read while nothing (or the empty string) is stored.
  const char* absent;
  OnFailure onFailure;
};

inline constexpr const char* kVardex = product::kSettingsApp;
inline constexpr const char* kLogin = product::kLoginSettingsApp;

// The main window and the shell.
inline constexpr Key kAlwaysOnTop{kVardex, "Window", "AlwaysOnTop", Form::SwitchOrEmpty, "", Shown};
inline constexpr Key kStartLeft{kVardex, "StartUpPosition", "Left", Form::Number, "", Unseen};
inline constexpr Key kStartTop{kVardex, "StartUpPosition", "Top", Form::Number, "", Unseen};
inline constexpr Key kButtonColor{kVardex, "Buttons", "Color", Form::Number, "", Shown};
inline constexpr Key kLoadInTray{kVardex, "Load", "Tray", Form::Switch, "", Shown};
inline constexpr Key kPersonnelCaption{kVardex, "Personnel", "Caption", Form::Text, "", Shown};
// "0" ban ip, "1" ban nick, anything else ban nick and ip.
inline constexpr Key kBanMode{kVardex, "BanSettings", "Index", Form::Number, "2", Shown};
inline constexpr Key kPunishTime{kVardex, "Punish", "Time", Form::Text, "", Shown};
inline constexpr Key kPunishChecked{kVardex, "Punish", "Checked", Form::Number, "", Shown};
// The upgrade check.
inline constexpr Key kCheckVersion{kVardex, "Check", "Version", Form::OnUnlessZero, "", Shown};
inline constexpr Key kSite{kVardex, "Check", "Site", Form::Text, "", Unseen};
// The signature.
inline constexpr Key kSignatureEnabled{kVardex, "Signature", "Enabled", Form::Switch, "", Shown};
inline constexpr Key kSignatureCustom{kVardex, "Signature", "Custom", Form::Text, "", Shown};
// The lists.
inline constexpr Key kReasonList{kVardex, "Reason", "Lists", Form::Text, "", Unseen};
inline constexpr Key kAdList{kVardex, "Ads", "Lists", Form::Text, "", Unseen};
// The composer windows.
inline constexpr Key kGlobalOnTop{kVardex, "GWindow", "AlwaysOnTop", Form::Switch, "", Shown};
inline constexpr Key kOpListOnTop{kVardex, "OpWindow", "AlwaysOnTop", Form::Switch, "", Shown};
inline constexpr Key kGlobalHandle{kVardex, "GlobalMsg", "Handle", Form::Text, "", Unseen};
inline constexpr Key kOpListHandle{kVardex, "OpWindow", "Handle", Form::Text, "", Unseen};
// The hotkeys: key codes as "&H" and upper-case hexadecimal digits.
inline constexpr Key kKeyBlockMic{kVardex, "HotKeys", "MicBlock", Form::Text, "", Shown};
inline constexpr Key kKeyUnblockMic{kVardex, "HotKeys", "MicUnBlock", Form::Text, "", Shown};
inline constexpr Key kKeyMic{kVardex, "HotKeys", "MicIn", Form::Text, "", Shown};
inline constexpr Key kKeyWave{kVardex, "HotKeys", "WaveOut", Form::Text, "", Shown};
inline constexpr Key kKeyPanic{kVardex, "HotKeys", "Panic", Form::Text, "", Shown};
inline constexpr Key kKeySnapShot{kVardex, "HotKeys", "SnapShot", Form::Text, "", Shown};
inline constexpr Key kMixerOff{kVardex, "Disable", "MicWave", Form::Switch, "", Shown};
inline constexpr Key kMicBlockerOff{kVardex, "Disable", "MicBlocker", Form::Switch, "", Shown};
inline constexpr Key kMixerKeysOff{kVardex, "Disable", "MixerKeys", Form::Switch, "", Shown};
inline constexpr Key kPanicOff{kVardex, "Disable", "Panic", Form::Switch, "", Shown};
inline constexpr Key kSnapShotOff{kVardex, "Disable", "SnapShot", Form::Switch, "", Shown};
inline constexpr Key kAllKeysOff{kVardex, "Disable", "AllKeys", Form::Switch, "", Shown};
inline constexpr Key kSnapShotDelay{kVardex, "SnapShot", "Delay", Form::Number, "10", Shown};
// The operator's journal: kept unless switched off.
inline constexpr Key kKeepJournal{kVardex, "Journal", "Keep", Form::OnUnlessZero, "", Shown};
// The journal window's place and size, in twips.
inline constexpr Key kJournalLeft{kVardex, "JournalWindow", "Left", Form::Number, "", Unseen};
inline constexpr Key kJournalTop{kVardex, "JournalWindow", "Top", Form::Number, "", Unseen};
inline constexpr Key kJournalWidth{kVardex, "JournalWindow", "Width", Form::Number, "", Unseen};
inline constexpr Key kJournalHeight{kVardex, "JournalWindow", "Height", Form::Number, "", Unseen};
// The log server's login, under the other application name.
inline constexpr Key kLogServer{kLogin, "Quibbet", "Ip", Form::Text, "", Unseen};
inline constexpr Key kLogUser{kLogin, "Quibbet", "UserName", Form::Text, "", Unseen};
inline constexpr Key kLogPassword{kLogin, "Quibbet", "Password", Form::Text, "", Unseen};
inline constexpr Key kLogPasswordFor{kLogin, "Quibbet", "PasswordIp", Form::Text, "", Unseen};

// Typed reads and writes of the settings above. Every write gives back what the store holds
// afterwards, so that whatever shows a setting shows that (OnFailure::Shown): a write that
// failed leaves the old value, and the mark with it.
class Store {
 public:
  explicit Store(platform::Settings& settings) : settings_(settings) {}

  // The text stored, or the key's `absent` text while nothing is.
  std::string Text(const Key& key) const;
  // Whether nothing (or the empty string) is stored.
  bool Absent(const Key& key) const;
  // A switch read by its form.
  bool On(const Key& key) const;
  // A number; nothing when the text is none.
  std::optional<std::int64_t> Number(const Key& key) const;
  std::optional<int> NumberIn(const Key& key, int low, int high) const;

  // Stores `text` (as it stands); true when it was written.
  bool SetText(const Key& key, std::string_view text);
  bool SetNumber(const Key& key, std::int64_t value);
  // Stores a switch in its form's texts; gives back the switch as it is stored now.
  bool SetOn(const Key& key, bool on);
  void Delete(const Key& key);

 private:
  std::string Stored(const Key& key) const;
  platform::Settings& settings_;
};

}  // namespace setting
