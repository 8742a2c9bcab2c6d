// The desktop's events, turned into the nick capture, the hotkeys and the room search.
#include "roomlink/desktop_watch.h"

namespace roomlink {

using platform::InputEvent;

DesktopWatch::DesktopWatch(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
                           Watching& watching, Timers timers)
    : room_(room), desktop_(desktop), keyboard_(keyboard), watching_(watching), timers_(timers) {
  timers_.checkForName.SetInterval(kRoomSearchMs);
  timers_.checkForName.onTimer = [this] { room_.FindRoomWindow(); };
  timers_.latch.SetInterval(kLatchMs);
  timers_.latch.onTimer = [this] { LatchOver(); };
  timers_.keyState.SetInterval(kKeyStateMs);
  timers_.keyState.onTimer = [this] { ReadKeyState(); };
  watching_.onBegin = [this] { Listen(); };
  // A key held through a hold fires once it is over, on the next turn of the message loop: the
  // hold may end deep inside a send, which is no place for another action.
  watching_.onResumed = [this] {
    if (latched_ || held_.empty()) return;
    timers_.latch.SetInterval(kKeyStateMs);
    timers_.latch.SetEnabled(true);
  };
}

// The events are asked for when watching first begins (after the main window's first paint),
// not at start-up.
void DesktopWatch::Listen() {
  if (listening_) return;
  listening_ = true;
  eventsWork_ = keyboard_.Listen(
      {[this](const InputEvent& event) { OnInput(event); }, [this] { ForegroundChanged(); }});
  ForegroundChanged();
}

void DesktopWatch::OnInput(const InputEvent& event) {
  // Each Ctrl key on its own, so that letting go of one while the other is down keeps Ctrl down.
  const int key = event.virtualKey != platform::kVkControl ? event.virtualKey
                  : event.rightControl                     ? kVkRightControl
                                                           : kVkLeftControl;
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
      KeyDown(key);
      break;
    case InputEvent::Kind::KeyUp:
      KeyUp(key);
      break;
    case InputEvent::Kind::LeftButtonDown:
      LeftButtonDown();
      break;
  }
}

void DesktopWatch::KeyDown(int key) {
  if (key == kVkLeftControl) {
    leftCtrl_ = true;
    return;
  }
  if (key == kVkRightControl) {
    rightCtrl_ = true;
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

void DesktopWatch::KeyUp(int key) {
  if (key == kVkLeftControl || key == kVkRightControl) {
    (key == kVkLeftControl ? leftCtrl_ : rightCtrl_) = false;
    if (!CtrlDown()) FireHeld();
    return;
  }
  held_.erase(key);
  underCtrl_.erase(key);
}

void DesktopWatch::Fire(const std::function<bool(int)>& pressed) {
  if (!watching_.On() || latched_ || CtrlDown() || !hotkeys) return;
  // Latched before the action runs: a key handled inside its waits fires nothing.
  latched_ = true;
  if (!hotkeys(pressed)) {
    latched_ = false;
    return;
  }
  // The half second counts from the end of the action, as it always has.
  timers_.latch.SetInterval(kLatchMs);
  timers_.latch.SetEnabled(true);
}

bool DesktopWatch::Down(int key) {
  return (static_cast<std::uint16_t>(keyboard_.AsyncKeyState(key)) & 0x8000) != 0;
}

void DesktopWatch::FireHeld() {
  if (held_.empty()) return;
  // A release that was never told (it came while events could not be had) is caught here.
  for (auto it = held_.begin(); it != held_.end();) {
    it = Down(*it) ? std::next(it) : held_.erase(it);
  }
  if (held_.empty()) return;
  Fire([this](int k) { return held_.count(k) != 0; });
}

void DesktopWatch::LatchOver() {
  timers_.latch.SetEnabled(false);
  latched_ = false;
  FireHeld();
}

void DesktopWatch::LeftButtonDown() {
  if (!watching_.On() || CtrlDown()) return;
  const platform::Window window = desktop_.WindowAt(desktop_.CursorPos());
  if (window == 0) return;
  if (desktop_.ClassName(window, kClassBuffer) != kPopupMenuClass ||
      desktop_.OwnerProcess(window) != room_.RoomProcessId) {
    return;
  }
  room_.WaitForNick();
}

// Input events do not come while a window of higher rights has the focus, nor on a system
// that cannot give them: the key state is read then, on a timer that runs only meanwhile.
void DesktopWatch::ForegroundChanged() {
  bool blind = !eventsWork_;
  if (!blind) {
    const platform::Window foreground = desktop_.ForegroundWindow();
    blind = foreground != 0 && desktop_.RunsWithHigherRights(desktop_.OwnerProcess(foreground));
  }
  if (blind == readingState_) return;
  readingState_ = blind;
  if (blind) {
    // What is down already is no press of now.
    stateSeen_.clear();
    stateSeen_[platform::kVkControl] = Down(platform::kVkControl);
    stateSeen_[platform::kVkLButton] = Down(platform::kVkLButton);
    if (hotkeyKeys) {
      for (int key : hotkeyKeys()) {
        if (key > 0 && key < 256) stateSeen_[key] = Down(key);
      }
    }
  } else if (!Down(platform::kVkControl)) {
    // A Ctrl let go meanwhile, between two readings.
    leftCtrl_ = rightCtrl_ = false;
  }
  timers_.keyState.SetEnabled(blind);
}

void DesktopWatch::ReadKeyState() {
  if (hotkeyKeys) {
    for (int key : hotkeyKeys()) {
      if (key > 0 && key < 256) stateSeen_.try_emplace(key, false);
    }
  }
  // Ctrl first: a key that went down with it counts as pressed under Ctrl.
  std::vector<int> keys{platform::kVkControl};
  for (const auto& [key, wasDown] : stateSeen_) {
    if (key != platform::kVkControl) keys.push_back(key);
  }
  for (int key : keys) {
    const bool down = Down(key);
    bool& was = stateSeen_[key];
    if (down == was) continue;
    was = down;
    if (key == platform::kVkLButton) {
      if (down) OnInput({InputEvent::Kind::LeftButtonDown, 0, false});
    } else if (key == platform::kVkControl && !down) {
      // The state knows no sides: both Ctrl keys are up.
      rightCtrl_ = false;
      KeyUp(kVkLeftControl);
    } else {
      OnInput({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, false});
    }
    if (!readingState_) return;  // the handler ended the reading (or the program)
  }
}

}  // namespace roomlink
