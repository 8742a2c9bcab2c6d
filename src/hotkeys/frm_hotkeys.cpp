// The hotkey editor.
#include "hotkeys/frm_hotkeys.h"

#include <algorithm>

#include "common/product.h"
#include "hotkeys/key_text.h"

namespace hotkeys {

namespace {

const char* const kActionNames[kActions] = {"Block Mic",  "Unblock Mic", "Mixer Mic",
                                            "Mixer Wave", "Panic",       "Snapshot"};

// How each refusal names the action already holding the key: the messages grew one by one,
// and their spelling is what operators know.
const char* OtherName(HotkeyAction x, HotkeyAction y) {
  if (y == HotkeyAction::BlockMic) return "block Mic";
  if (y == HotkeyAction::UnblockMic) {
    return x == HotkeyAction::MixerWave || x == HotkeyAction::Panic ? "UnBlock Mic" : "Unblock Mic";
  }
  return kActionNames[static_cast<int>(y)];
}

constexpr ui::Rect Group(int column, int row) {
  return {120 + column * 3480, 120 + row * 1560, 3360, 1440};
}

}  // namespace

std::string RefusalMessage(HotkeyAction x, HotkeyAction y) {
  if (x == y) return "";
  if (x == HotkeyAction::BlockMic && y == HotkeyAction::UnblockMic) {
    return "Cannot Assign Block Mic, Its Already Assigned To Unblock Mic";
  }
  return std::string("Cannot Assign ") + kActionNames[static_cast<int>(x)] +
         ", Its Already Assigned To " + OtherName(x, y);
}

FrmHotKeys::FrmHotKeys(ui::Host& host, Hotkeys& hotkeys, const ui::Form& mainWindow)
    : ui::Form("frmHotKeys", "Hot Key Editor", {0, 0, 7320, 4260}),
      Frame1(*this, "Frame1", "Mic Blocker", Group(0, 0)),
      Frame2(*this, "Frame2", "Sound Card Mixer", Group(1, 0)),
      Frame3(*this, "Frame3", "Panic", Group(0, 1)),
      Frame4(*this, "Frame4", "Hands Free", Group(1, 1)),
      fraBlock(Frame1, "fraBlock", "Block Mic", {120, 240, 1500, 720}),
      fraUnblock(Frame1, "fraUnblock", "Unblock Mic", {1740, 240, 1500, 720}),
      fraMic(Frame2, "fraMic", "Mic", {120, 240, 1500, 720}),
      fraWave(Frame2, "fraWave", "Wave", {1740, 240, 1500, 720}),
      fraPanic(Frame3, "fraPanic", "Panic", {120, 240, 1500, 720}),
      fraSnap(Frame4, "fraSnap", "Snapshot", {120, 240, 1500, 720}),
      cobHot1(fraBlock, "cobHot1", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      cobHot2(fraUnblock, "cobHot2", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      cobHot3(fraMic, "cobHot3", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      cobHot4(fraWave, "cobHot4", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      cobHot5(fraPanic, "cobHot5", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      cobHot6(fraSnap, "cobHot6", {120, 300, 1260, 315}, ui::ComboBox::Style::DropDownCombo),
      Check1(Frame1, "Check1", "Disable", {120, 1080, 1500, 255}),
      Check2(Frame2, "Check2", "Disable", {120, 1080, 1500, 255}),
      Check3(Frame3, "Check3", "Disable", {120, 1080, 1500, 255}),
      Check4(Frame4, "Check4", "Disable", {120, 1080, 1500, 255}),
      Check5(*this, "Check5", "Disable All", {240, 3300, 1800, 255}),
      cmdSet(*this, "cmdSet", "&OK", {5880, 3240, 1200, 375}),
      host_(host),
      hotkeys_(hotkeys) {
  owner = &mainWindow;
  maxButton = false;
  minButton = false;
  cmdSet.isDefault = true;
  Check2.SetVisible(false);  // shown while the mixer can be switched
  for (ui::CheckBox* box : {&Check1, &Check2, &Check3, &Check4}) {
    box->onClick = [this, box] { GroupClicked(*box); };
  }
  Check5.onClick = [this] { DisableAllClicked(); };
  cmdSet.onClick = [this] { Ok(); };
  onLoad = [this, &mainWindow] {
    SetTopmost(true);
    ui::CentreOver(*this, mainWindow, host_.WorkAreas());
    SetBackColor(ui::kPanelGrey);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Frame1, &Frame2, &Frame3, &Frame4, &fraBlock, &fraUnblock, &fraMic, &fraWave,
             &fraPanic, &fraSnap, &Check1, &Check2, &Check3, &Check4, &Check5}) {
      c->SetBackColor(ui::kPanelGrey);
    }
    const std::vector<std::string> keys(std::begin(kKeyNames), std::end(kKeyNames));
    for (ui::ComboBox* list : Lists()) list->SetItems(keys);
  };
  onActivate = [this] {
    if (!activated_) FirstActivation();
    activated_ = true;
  };
  onUnload = [this] { Closing(); };
}

std::array<ui::ComboBox*, kActions> FrmHotKeys::Lists() {
  return {&cobHot1, &cobHot2, &cobHot3, &cobHot4, &cobHot5, &cobHot6};
}

bool FrmHotKeys::GroupOn(HotkeyAction action) const {
  switch (action) {
    case HotkeyAction::BlockMic:
    case HotkeyAction::UnblockMic:
      return !hotkeys_.MicBlockerOff;
    case HotkeyAction::MixerMic:
    case HotkeyAction::MixerWave:
      return !hotkeys_.MixerOff && !hotkeys_.MixerKeysOff;
    case HotkeyAction::Panic:
      return !hotkeys_.PanicOff;
    case HotkeyAction::Snapshot:
      return !hotkeys_.SnapShotOff;
  }
  return false;
}

void FrmHotKeys::ShowStored(HotkeyAction action) {
  ui::ComboBox& list = *Lists()[static_cast<std::size_t>(action)];
  // A stored text with no place in the list (edited by hand) shows an empty list.
  list.SetListIndex(-1);
  list.SetListIndex(PositionOfKeyText(hotkeys_.StoredKeyText(action)));
}

void FrmHotKeys::FirstActivation() {
  if (!hotkeys_.MixerOff) Check2.SetVisible(true);
  bool anyOn = false;
  using enum HotkeyAction;
  ShowStored(BlockMic);
  ShowStored(UnblockMic);
  if (hotkeys_.MicBlockerOff) {
    cobHot1.SetEnabled(false);
    cobHot2.SetEnabled(false);
    Check1.SetValue(true);
  } else {
    anyOn = true;
  }
  ShowStored(MixerMic);
  ShowStored(MixerWave);
  if (hotkeys_.MixerKeysOff) {
    cobHot3.SetEnabled(false);
    cobHot4.SetEnabled(false);
    Check2.SetValue(true);
  } else {
    anyOn = true;
  }
  ShowStored(MixerMic);
  ShowStored(MixerWave);
  if (hotkeys_.MixerOff) {
    cobHot3.SetEnabled(false);
    cobHot4.SetEnabled(false);
  }
  if (hotkeys_.AllMarkedDisabled()) {
    cobHot3.SetEnabled(false);
    cobHot4.SetEnabled(false);
    Check2.SetValue(true);
    anyOn = false;
  }
  ShowStored(Panic);
  if (hotkeys_.PanicOff) {
    cobHot5.SetEnabled(false);
    Check3.SetValue(true);
  } else {
    anyOn = true;
  }
  ShowStored(Snapshot);
  if (hotkeys_.SnapShotOff) {
    cobHot6.SetEnabled(false);
    Check4.SetValue(true);
  } else {
    anyOn = true;
  }
  if (!anyOn) {
    Check5.SetValue(true);
    for (ui::CheckBox* box : {&Check1, &Check2, &Check3, &Check4}) box->SetEnabled(false);
  }
}

void FrmHotKeys::GroupClicked(ui::CheckBox& box) {
  const bool off = box.Value();
  if (&box == &Check1) {
    cobHot1.SetEnabled(!off);
    cobHot2.SetEnabled(!off);
    hotkeys_.SetMicBlockerOff(off);
  } else if (&box == &Check2) {
    if (hotkeys_.MixerOff) return;
    cobHot3.SetEnabled(!off);
    cobHot4.SetEnabled(!off);
    hotkeys_.SetMixerKeysOff(off);
  } else if (&box == &Check3) {
    cobHot5.SetEnabled(!off);
    hotkeys_.SetPanicOff(off);
  } else {
    cobHot6.SetEnabled(!off);
    hotkeys_.SetSnapShotOff(off);
  }
}

void FrmHotKeys::DisableAllClicked() {
  ui::CheckBox* const groups[] = {&Check1, &Check2, &Check3, &Check4};
  if (Check5.Value()) {
    for (ui::CheckBox* box : groups) box->SetValue(true);
    for (ui::CheckBox* box : groups) box->SetEnabled(false);
    hotkeys_.MarkAllDisabled(true);
  } else {
    for (ui::CheckBox* box : groups) box->SetEnabled(true);
    for (ui::CheckBox* box : groups) box->SetValue(false);
    hotkeys_.MarkAllDisabled(false);
  }
}

void FrmHotKeys::Ok() {
  if (Check5.Value()) {
    host_.Unload(*this);
    return;
  }
  const std::array<ui::ComboBox*, kActions> lists = Lists();
  for (int x = 0; x < kActions; ++x) {
    const auto action = static_cast<HotkeyAction>(x);
    if (!GroupOn(action)) continue;
    ui::ComboBox& list = *lists[static_cast<std::size_t>(x)];
    for (int y = 0; y < kActions; ++y) {
      const ui::ComboBox& other = *lists[static_cast<std::size_t>(y)];
      if (y == x || other.Text() != list.Text()) continue;
      if (!other.Enabled()) break;  // a list that is off cannot hold the key
      host_.MsgBox(RefusalMessage(action, static_cast<HotkeyAction>(y)), ui::MsgButtons::Ok,
                   ui::MsgIcon::Exclamation, product::kTitle);
      ShowStored(action);
      list.SetFocus();
      return;
    }
    // A key that could not be stored shows what is stored.
    if (!hotkeys_.SetKeyText(action, KeyTextOfPosition(list.ListIndex()))) ShowStored(action);
  }
  host_.Unload(*this);
}

void FrmHotKeys::Closing() {
  const bool groupsOff = Check1.Value() && Check3.Value() && Check4.Value();
  if (groupsOff && (Check2.Value() || !Check2.Visible())) hotkeys_.MarkAllDisabled(true);
}

}  // namespace hotkeys
