// The Ctrl rule, the latch, the held keys and their fire again.
#include "hotkeys/trigger.h"

namespace hotkeys {

using roomlink::kVkLeftControl;
using roomlink::kVkRightControl;

Trigger::Trigger(ui::Host& host, platform::Keyboard& keyboard, roomlink::Watching& watching,
                 ui::Timer& latch, Hotkeys& hotkeys)
    : host_(host), keyboard_(keyboard), watching_(watching), latch_(latch), hotkeys_(hotkeys) {
  latch_.SetInterval(kLatchMs);
  latch_.onTimer = [this] { LatchOver(); };
  watching_.onResumed = [this] {
    if (latched_ || held_.empty()) return;
    host_.Later(later_, [this] { FireHeld(); });
  };
}

void Trigger::KeyDown(int key) {
  if (key == kVkLeftControl || key == kVkRightControl) {
    (key == kVkLeftControl ? leftCtrl_ : rightCtrl_) = true;
    return;
  }
  if (CtrlDown()) {
    held_.erase(key);
    underCtrl_.insert(key);
    return;
  }
  if (underCtrl_.count(key) != 0) return;  // the keyboard repeating a key pressed under Ctrl
  held_.insert(key);
  Fire([key](int k) { return k == key; });
}

void Trigger::KeyUp(int key) {
  if (key == kVkLeftControl || key == kVkRightControl) {
    bool& side = key == kVkLeftControl ? leftCtrl_ : rightCtrl_;
    if (!side) return;
    side = false;
    if (!CtrlDown()) FireHeld();
    return;
  }
  held_.erase(key);
  underCtrl_.erase(key);
}

void Trigger::Fire(const std::function<bool(int)>& pressed) {
  if (!watching_.On() || latched_ || CtrlDown()) return;
  // Latched before the action runs: a key handled inside its waits fires nothing.
  latched_ = true;
  if (!hotkeys_.Fire(pressed)) {
    latched_ = false;
    return;
  }
  // The half second counts from the end of the action, as it always has.
  latch_.SetEnabled(true);
}

void Trigger::FireHeld() {
  // A release that was never told (it came while events could not be had) is caught here.
  for (auto it = held_.begin(); it != held_.end();) {
    it = keyboard_.Down(*it) ? std::next(it) : held_.erase(it);
  }
  if (held_.empty()) return;
  Fire([this](int k) { return held_.count(k) != 0; });
}

void Trigger::LatchOver() {
  latch_.SetEnabled(false);
  latched_ = false;
  FireHeld();
}

}  // namespace hotkeys
