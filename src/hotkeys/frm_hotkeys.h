// frmHotKeys "Hot Key Editor": one of F2 to F12 for each of the six hotkeys, in four groups
// that can each be switched off, and "Disable All". Keys take effect at "&OK", which refuses a
// key another enabled list already shows; the "Disable" boxes take effect when clicked.
#pragma once

#include <array>
#include <string>

#include "hotkeys/hotkeys.h"
#include "platform/settings.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace hotkeys {

// The six actions in the editor's order.
enum class HotkeyAction { BlockMic, UnblockMic, MixerMic, MixerWave, Panic, Snapshot };
inline constexpr int kActions = 6;

// The refusal for action x's key already shown by action y's list ("" when x == y).
std::string RefusalMessage(HotkeyAction x, HotkeyAction y);

class FrmHotKeys : public ui::Form {
 public:
  FrmHotKeys(ui::Host& host, platform::Settings& settings, Hotkeys& hotkeys,
             const ui::Form& mainWindow);

  ui::Frame Frame1, Frame2, Frame3, Frame4;              // the groups
  ui::Frame fraBlock, fraUnblock, fraMic, fraWave, fraPanic, fraSnap;  // one per key
  ui::ComboBox cobHot1, cobHot2, cobHot3, cobHot4, cobHot5, cobHot6;
  ui::CheckBox Check1, Check2, Check3, Check4, Check5;
  ui::Button cmdSet;

  void Ok();

 private:
  struct Row {
    ui::ComboBox& list;
    const char* settingKey;
    std::int32_t& variable;
  };
  std::array<Row, kActions> Rows();
  bool GroupOn(HotkeyAction action) const;
  void ShowStored(ui::ComboBox& list, const char* settingKey);
  void FirstActivation();
  void GroupClicked(ui::CheckBox& box);
  void DisableAllClicked();
  void Closing();

  ui::Host& host_;
  platform::Settings& settings_;
  Hotkeys& hotkeys_;
  bool activated_ = false;
};

}  // namespace hotkeys
