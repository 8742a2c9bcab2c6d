// frmHotKeys "Hot Key Editor": one of F2 to F12 for each of the six hotkeys, in four groups
// that can each be switched off, and "Disable All". The lists are the editor's own copy of the
// keys, handed to Hotkeys at "&OK", which refuses a key another enabled list already shows;
// the "Disable" boxes take effect when clicked, through Hotkeys' switches.
#pragma once

#include <array>
#include <string>

#include "hotkeys/hotkeys.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace hotkeys {

// The refusal for action x's key already shown by action y's list ("" when x == y).
std::string RefusalMessage(HotkeyAction x, HotkeyAction y);

class FrmHotKeys : public ui::Form {
 public:
  FrmHotKeys(ui::Host& host, Hotkeys& hotkeys, const ui::Form& mainWindow);

  ui::Frame Frame1, Frame2, Frame3, Frame4;              // the groups
  ui::Frame fraBlock, fraUnblock, fraMic, fraWave, fraPanic, fraSnap;  // one per key
  ui::ComboBox cobHot1, cobHot2, cobHot3, cobHot4, cobHot5, cobHot6;
  ui::CheckBox Check1, Check2, Check3, Check4, Check5;
  ui::Button cmdSet;

  void Ok();

 private:
  // The key lists, in the actions' order.
  std::array<ui::ComboBox*, kActions> Lists();
  bool GroupOn(HotkeyAction action) const;
  void ShowStored(HotkeyAction action);
  void FirstActivation();
  void GroupClicked(ui::CheckBox& box);
  void DisableAllClicked();
  void Closing();

  ui::Host& host_;
  Hotkeys& hotkeys_;
  bool activated_ = false;
};

}  // namespace hotkeys
