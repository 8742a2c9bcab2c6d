// The hotkeys, the recording-input switch, panic and the hands-free snapshot, wired to the
// main window: the desktop watch's hotkey step, the mic and wave images, "Disable Mic/&Wave",
// "&Disable All &Hotkeys", "&Set HotKeys", "S&et Snapshot Delay" and "&Hands Free Snapshot".
#pragma once

#include "app/frm_cops.h"
#include "app/services.h"
#include "hotkeys/frm_hotkeys.h"
#include "hotkeys/hotkeys.h"
#include "hotkeys/mixer.h"
#include "hotkeys/snapshot.h"
#include "roomlink/desktop_watch.h"
#include "ui/window_slot.h"

namespace app {

inline constexpr char kClientMainWindow[] = "Camfrog Video Chat";

class HotkeySetup {
 public:
  HotkeySetup(FrmCops& cops, const Services& services, SharedValues& values,
              roomlink::DesktopWatch& watch);

  // The panic key: the position is kept, the tray icons go, the chat client is ended (opened
  // with the right to terminate only) and Tavik closes at once, with or without a client.
  void Panic();

  hotkeys::Mixer mixer;
  hotkeys::Snapshot snapshot;
  hotkeys::Hotkeys hotkeys;
  ui::WindowSlot<hotkeys::FrmHotKeys> frmHotKeys;
  ui::WindowSlot<hotkeys::FrmSnapShop> frmSnapShop;

 private:
  FrmCops& cops_;
  Services services_;
  SharedValues& values_;
};

}  // namespace app
