// The hotkeys, the recording-input switch, panic and the hands-free snapshot, wired to the
// main window: the mic and wave images, "Disable Mic/&Wave",
// "&Disable All &Hotkeys", "&Set HotKeys", "S&et Snapshot Delay" and "&Hands Free Snapshot".
#pragma once

#include <functional>

#include "app/frm_cops.h"
#include "app/panic_target.h"
#include "app/services.h"
#include "commands/catalogue.h"
#include "hotkeys/frm_hotkeys.h"
#include "hotkeys/hotkeys.h"
#include "hotkeys/mixer.h"
#include "hotkeys/snapshot.h"
#include "roomlink/room_link.h"
#include "ui/window_slot.h"

namespace app {

class HotkeySetup {
 public:
  // `room` tells panic which client is attached; `end` is the program's ending without
  // asking, which follows panic.
  HotkeySetup(FrmCops& cops, const Services& services, const roomlink::RoomLink& room,
              commands::Catalogue& catalogue, std::function<void()> end);

  // The panic key: the chat client is ended (the attached room's process, when it also shows
  // the client's main window; see ChoosePanicTarget), then Tavik ends as on every close, with
  // or without a client, and without a word.
  void Panic();

  hotkeys::Mixer mixer;
  hotkeys::Snapshot snapshot;
  hotkeys::Hotkeys hotkeys;
  ui::WindowSlot<hotkeys::FrmHotKeys> frmHotKeys;
  ui::WindowSlot<hotkeys::FrmSnapShop> frmSnapShop;

 private:
  void EndClient();

  FrmCops& cops_;
  Services services_;
  const roomlink::RoomLink& room_;
  std::function<void()> end_;
};

}  // namespace app
