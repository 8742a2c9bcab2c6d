// Every setting of the program, declared once: where it lives (application, section, key, or
// the run-at-log-on list), its form, and what it reads as while nothing usable is stored. A
// key's form is part of its type, so a number cannot be read as a switch nor a text written
// into a number: such a call does not compile. Code asks for typed values by name through
// setting::Store (and setting::RunList for the log-on list); no other file spells a section, a
// key or the run list's value name. The texts and places are those earlier installations
// wrote, and stay so.
//
// A new setting is one line here and its reads and writes through the store:
//
//   inline constexpr Key<Switch> kLoadInTray{kVardex, "Load", "Tray"};
//   inline constexpr Key<Number> kSnapShotDelay{kVardex, "SnapShot", "Delay", 5, 60, 10};
//   ...
//   entry.SetChecked(store.SetOn(setting::kLoadInTray, on));  // the mark shows what is stored
//   const std::int64_t seconds = *store.Number(setting::kSnapShotDelay);  // 5 to 60, else 10
//
// Every write gives back what the store holds afterwards, so that whatever shows a setting
// shows that: a write that failed leaves the old value, and the mark with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/product.h"
#include "platform/run_at_logon.h"
#include "platform/settings.h"

namespace setting {

// The forms, as the keys' types.
struct Text {};     // the text as it stands
struct Switch {};   // on or off, in the texts of its rule
struct Number {};   // a whole number in a range, written as decimal text
struct Command {};  // a command line in the user's run-at-log-on list

// How a switch's texts read and are written.
enum class SwitchRule {
  OneOrZero,   // "1" on, "0" off; on only when exactly "1"
  OneOrEmpty,  // "1" on, the empty string off; on only when exactly "1"
  UnlessZero,  // "1" on, "0" off; anything but exactly "0" (never written too) is on
};

template <class Form>
struct Key;

template <>
struct Key<Text> {
  const char* application;
  const char* section;
  const char* name;
  const char* absent = "";  // the text read while nothing (or the empty string) is stored
};

template <>
struct Key<Switch> {
  const char* application;
  const char* section;
  const char* name;
  SwitchRule rule = SwitchRule::OneOrZero;
};

template <>
struct Key<Number> {
  const char* application;
  const char* section;
  const char* name;
  // The numbers the setting may hold. Stored text that is no number, or a number outside
  // [low, high], reads as `absent`, as nothing stored does; a write outside it is refused.
  std::int64_t low;
  std::int64_t high;
  std::optional<std::int64_t> absent = std::nullopt;
};

// The second place: a value in the user's list of programs started at log-on
// (HKEY_CURRENT_USER\<list>), whose name the installer writes too.
template <>
struct Key<Command> {
  const char* list;
  const char* name;
};

inline constexpr const char* kVardex = product::kSettingsApp;
inline constexpr const char* kLogin = product::kLoginSettingsApp;
inline constexpr auto kOneOrEmpty = SwitchRule::OneOrEmpty;
inline constexpr auto kUnlessZero = SwitchRule::UnlessZero;
inline constexpr std::int64_t kIntMax = 2147483647;

// The main window and the shell. The position is in twips; the colour a 32-bit number.
inline constexpr Key<Switch> kAlwaysOnTop{kVardex, "Window", "AlwaysOnTop", kOneOrEmpty};
inline constexpr Key<Number> kStartLeft{kVardex, "StartUpPosition", "Left", 0, kIntMax};
inline constexpr Key<Number> kStartTop{kVardex, "StartUpPosition", "Top", 0, kIntMax};
inline constexpr Key<Number> kButtonColor{kVardex, "Buttons", "Color", 0, 4294967295};
inline constexpr Key<Switch> kLoadInTray{kVardex, "Load", "Tray"};
inline constexpr Key<Command> kRunAtLogon{"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                          "Tavik"};
inline constexpr Key<Text> kPersonnelCaption{kVardex, "Personnel", "Caption"};
// 0 ban ip, 1 ban nick, 2 ban nick and ip.
inline constexpr Key<Number> kBanMode{kVardex, "BanSettings", "Index", 0, 2, 2};
inline constexpr Key<Text> kPunishTime{kVardex, "Punish", "Time"};
inline constexpr Key<Number> kPunishChecked{kVardex, "Punish", "Checked", 0, 8};
// The upgrade check.
inline constexpr Key<Switch> kCheckVersion{kVardex, "Check", "Version", kUnlessZero};
inline constexpr Key<Text> kSite{kVardex, "Check", "Site"};
// The signature.
inline constexpr Key<Switch> kSignatureEnabled{kVardex, "Signature", "Enabled"};
inline constexpr Key<Text> kSignatureCustom{kVardex, "Signature", "Custom"};
// The lists.
inline constexpr Key<Text> kReasonList{kVardex, "Reason", "Lists"};
inline constexpr Key<Text> kAdList{kVardex, "Ads", "Lists"};
// The composer windows.
inline constexpr Key<Switch> kGlobalOnTop{kVardex, "GWindow", "AlwaysOnTop"};
inline constexpr Key<Switch> kOpListOnTop{kVardex, "OpWindow", "AlwaysOnTop"};
inline constexpr Key<Text> kGlobalHandle{kVardex, "GlobalMsg", "Handle"};
inline constexpr Key<Text> kOpListHandle{kVardex, "OpWindow", "Handle"};
// The hotkeys: key codes as "&H" and upper-case hexadecimal digits, which the key editor
// reads by their last character (hotkeys/key_text.h reads them).
inline constexpr Key<Text> kKeyBlockMic{kVardex, "HotKeys", "MicBlock"};
inline constexpr Key<Text> kKeyUnblockMic{kVardex, "HotKeys", "MicUnBlock"};
inline constexpr Key<Text> kKeyMic{kVardex, "HotKeys", "MicIn"};
inline constexpr Key<Text> kKeyWave{kVardex, "HotKeys", "WaveOut"};
inline constexpr Key<Text> kKeyPanic{kVardex, "HotKeys", "Panic"};
inline constexpr Key<Text> kKeySnapShot{kVardex, "HotKeys", "SnapShot"};
inline constexpr Key<Switch> kMixerOff{kVardex, "Disable", "MicWave"};
inline constexpr Key<Switch> kMicBlockerOff{kVardex, "Disable", "MicBlocker"};
inline constexpr Key<Switch> kMixerKeysOff{kVardex, "Disable", "MixerKeys"};
inline constexpr Key<Switch> kPanicOff{kVardex, "Disable", "Panic"};
inline constexpr Key<Switch> kSnapShotOff{kVardex, "Disable", "SnapShot"};
inline constexpr Key<Switch> kAllKeysOff{kVardex, "Disable", "AllKeys"};
// Seconds; the window offers 5 to 60.
inline constexpr Key<Number> kSnapShotDelay{kVardex, "SnapShot", "Delay", 5, 60, 10};
// The operator's journal: kept unless switched off.
inline constexpr Key<Switch> kKeepJournal{kVardex, "Journal", "Keep", kUnlessZero};
// The journal window's place and size, in twips.
inline constexpr Key<Number> kJournalLeft{kVardex, "JournalWindow", "Left", 0, 199999};
inline constexpr Key<Number> kJournalTop{kVardex, "JournalWindow", "Top", 0, 199999};
inline constexpr Key<Number> kJournalWidth{kVardex, "JournalWindow", "Width", 0, 100000};
inline constexpr Key<Number> kJournalHeight{kVardex, "JournalWindow", "Height", 0, 100000};
// The log server's login, under the other application name. The saved password and the
// address it belongs to are one value (logs/stored_password.h); "Password" and "PasswordIp"
// are what earlier versions kept, read once and then emptied.
inline constexpr Key<Text> kLogServer{kLogin, "Quibbet", "Ip"};
inline constexpr Key<Text> kLogUser{kLogin, "Quibbet", "UserName"};
inline constexpr Key<Text> kLogSavedPassword{kLogin, "Quibbet", "SavedPassword"};
inline constexpr Key<Text> kLogPassword{kLogin, "Quibbet", "Password"};
inline constexpr Key<Text> kLogPasswordFor{kLogin, "Quibbet", "PasswordIp"};

// Typed reads and writes of the settings above.
class Store {
 public:
  explicit Store(platform::Settings& settings) : settings_(settings) {}

  // Whether nothing (or the empty string) is stored.
  template <class Form>
  requires(!std::is_same_v<Form, Command>) bool Absent(const Key<Form>& key) const {
    return Stored(key.application, key.section, key.name).empty();
  }

  // The text stored, or the key's `absent` text while nothing is.
  std::string Text(const Key<setting::Text>& key) const;
  // The switch by its rule.
  bool On(const Key<Switch>& key) const;
  // The number stored when it is one in the key's range; else the key's `absent`.
  std::optional<std::int64_t> Number(const Key<setting::Number>& key) const;

  // Each write gives back what reads from the key afterwards: the new value, or, when the
  // write failed (or a number was out of range), the one that was there.
  std::string SetText(const Key<setting::Text>& key, std::string_view text);
  bool SetOn(const Key<Switch>& key, bool on);
  std::optional<std::int64_t> SetNumber(const Key<setting::Number>& key, std::int64_t value);
  void Delete(const Key<setting::Text>& key);

 private:
  std::string Stored(const char* application, const char* section, const char* name) const;
  platform::Settings& settings_;
};

// The run-at-log-on value, by its row.
class RunList {
 public:
  explicit RunList(platform::RunAtLogon& list) : list_(list) {}
  // The command stored, or "" when there is none.
  std::string Text(const Key<Command>& key) const;
  // Gives back the command stored afterwards ("" when the write failed and none was there).
  std::string SetText(const Key<Command>& key, std::string_view command);
  // Gives back the command still stored ("" once it is gone).
  std::string Delete(const Key<Command>& key);

 private:
  platform::RunAtLogon& list_;
};

}  // namespace setting
