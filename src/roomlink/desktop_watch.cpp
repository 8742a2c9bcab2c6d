// The desktop's events, turned into the nick capture, the keys told on and the room search.
#include "roomlink/desktop_watch.h"

namespace roomlink {

using platform::InputEvent;

DesktopWatch::DesktopWatch(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
                           Watching& watching, Timers timers, KeyListener& keys)
    : room_(room),
      desktop_(desktop),
      keyboard_(keyboard),
      watching_(watching),
      timers_(timers),
      keys_(keys) {
  timers_.checkForName.SetInterval(kRoomSearchMs);
  timers_.checkForName.onTimer = [this] { room_.FindRoomWindow(); };
  timers_.keyState.SetInterval(kKeyStateMs);
  timers_.keyState.onTimer = [this] { ReadKeyState(); };
  watching_.onBegin = [this] { Listen(); };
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
      keys_.KeyDown(key);
      break;
    case InputEvent::Kind::KeyUp:
      keys_.KeyUp(key);
      break;
    case InputEvent::Kind::LeftButtonDown:
      LeftButtonDown();
      break;
  }
}

void DesktopWatch::LeftButtonDown() {
  if (!watching_.On() || keys_.CtrlDown()) return;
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
    stateSeen_[platform::kVkControl] = keyboard_.Down(platform::kVkControl);
    stateSeen_[platform::kVkLButton] = keyboard_.Down(platform::kVkLButton);
    for (int key : keys_.Keys()) {
      if (key > 0 && key < 256) stateSeen_[key] = keyboard_.Down(key);
    }
  } else if (!keyboard_.Down(platform::kVkControl)) {
    // A Ctrl let go meanwhile, between two readings.
    keys_.KeyUp(kVkRightControl);
    keys_.KeyUp(kVkLeftControl);
  }
  timers_.keyState.SetEnabled(blind);
}

void DesktopWatch::ReadKeyState() {
  for (int key : keys_.Keys()) {
    if (key > 0 && key < 256) stateSeen_.try_emplace(key, false);
  }
  // Ctrl first: a key that went down with it counts as pressed under Ctrl.
  std::vector<int> keys{platform::kVkControl};
  for (const auto& [key, wasDown] : stateSeen_) {
    if (key != platform::kVkControl) keys.push_back(key);
  }
  for (int key : keys) {
    const bool down = keyboard_.Down(key);
    bool& was = stateSeen_[key];
    if (down == was) continue;
    was = down;
    if (key == platform::kVkLButton) {
      if (down) OnInput({InputEvent::Kind::LeftButtonDown, 0, false});
    } else if (key == platform::kVkControl && !down) {
      // The state knows no sides: both Ctrl keys are up.
      keys_.KeyUp(kVkRightControl);
      keys_.KeyUp(kVkLeftControl);
    } else {
      OnInput({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, false});
    }
    if (!readingState_) return;  // the handler ended the reading (or the program)
  }
}

}  // namespace roomlink
