// When a key's press fires a hotkey: the rules between the desktop watch's plain key-downs and
// key-ups and the Hotkeys' actions.
//
// - a key that goes down while either Ctrl key is down never fires, not then and not after
//   Ctrl is let go (it is known again only once released);
// - no hotkey fires within kLatchMs of the last one that fired (the latch, started when the
//   action returns);
// - a key still held down (known from the events, confirmed by its state) fires again when the
//   latch ends, when Ctrl is let go and just after a hold of watching ends, whether or not the
//   keyboard repeats it; after a hold it fires from the later queue, as the hold may end deep
//   inside a send, which is no place for another action.
//
//   hotkeys::Trigger trigger(host, keyboard, watching, frmCops.HotkeyLatch, hotkeys);
//   roomlink::DesktopWatch watch(..., trigger);  // raises trigger.KeyDown(0x74), KeyUp(0x74)
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "hotkeys/hotkeys.h"
#include "platform/keyboard.h"
#include "roomlink/desktop_watch.h"
#include "roomlink/watching.h"
#include "ui/host.h"
#include "ui/timer.h"

namespace hotkeys {

inline constexpr unsigned kLatchMs = 510;

class Trigger : public roomlink::KeyListener {
 public:
  // `latch` runs kLatchMs once after a hotkey fired; `keyboard` confirms that a held key is
  // still down.
  Trigger(ui::Host& host, platform::Keyboard& keyboard, roomlink::Watching& watching,
          ui::Timer& latch, Hotkeys& hotkeys);
  Trigger(const Trigger&) = delete;
  Trigger& operator=(const Trigger&) = delete;

  // Either Ctrl key by its side (roomlink::kVkLeftControl, kVkRightControl).
  void KeyDown(int virtualKey) override;
  void KeyUp(int virtualKey) override;
  bool CtrlDown() const override { return leftCtrl_ || rightCtrl_; }
  std::vector<int> Keys() const override { return hotkeys_.Keys(); }

  bool Latched() const { return latched_; }

 private:
  // Fires the hotkeys `pressed` names, unless the latch, Ctrl or a hold forbids it.
  void Fire(const std::function<bool(int)>& pressed);
  // Fires a hotkey still held down (since a press that did not go down under Ctrl).
  void FireHeld();
  void LatchOver();

  ui::Host& host_;
  platform::Keyboard& keyboard_;
  roomlink::Watching& watching_;
  ui::Timer& latch_;
  Hotkeys& hotkeys_;
  bool latched_ = false;
  bool leftCtrl_ = false, rightCtrl_ = false;
  std::set<int> held_;       // down since a key-down that came without Ctrl
  std::set<int> underCtrl_;  // down since a key-down that came with Ctrl: never fire
  ui::LaterOwner later_;     // the fire after a hold goes with the trigger
};

}  // namespace hotkeys
