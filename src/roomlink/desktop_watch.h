// What Tavik watches for on the desktop, as events, while it watches (Watching): a press of the
// left button over one of the chat client's pop-up menus starts the nick capture; a key-down
// of a hotkey fires its action, however short the press; and every second (the CheckForName
// timer) the room window is looked for again. Nothing wakes the program otherwise.
//
// The keys' rules:
// - a key that goes down while either Ctrl key is down never fires, not then and not after
//   Ctrl is let go (it is known again only once released);
// - no hotkey fires within kLatchMs of the last one that fired (the latch); when the latch is
//   over, a key still held down fires again, as it does when watching resumes or Ctrl is let
//   go, whether or not the keyboard repeats it;
// - while Ctrl is down nothing is captured.
// Windows gives no input events while a window of a program with higher rights has the focus;
// then, and only then, the keys are read from their state on a 10 ms timer (KeyState), and
// their changes handled as the events would be.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "roomlink/room_link.h"
#include "roomlink/watching.h"
#include "ui/timer.h"

namespace roomlink {

inline constexpr char kPopupMenuClass[] = "#32768";
inline constexpr int kClassBuffer = 7;
inline constexpr unsigned kRoomSearchMs = 1000;
inline constexpr unsigned kLatchMs = 510;
inline constexpr unsigned kKeyStateMs = 10;
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;

class DesktopWatch {
 public:
  struct Timers {
    ui::Timer& checkForName;  // the room search, every kRoomSearchMs
    ui::Timer& latch;         // kLatchMs, once, after a hotkey fired
    ui::Timer& keyState;      // kKeyStateMs, only while input events cannot be had
  };
  DesktopWatch(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
               Watching& watching, Timers timers);

  // The hotkey step: runs the action of each hotkey whose key `pressed` says is pressed, in
  // the hotkeys' order, and says whether one ran. Filled in by the hotkey subsystem.
  std::function<bool(const std::function<bool(int virtualKey)>& pressed)> hotkeys;
  // The keys the hotkeys use: the ones read while the key state stands in for events.
  std::function<std::vector<int>()> hotkeyKeys;

  bool Latched() const { return latched_; }
  bool ReadingKeyState() const { return readingState_; }

 private:
  void Listen();
  void OnInput(const platform::InputEvent& event);
  void KeyDown(int virtualKey);
  void KeyUp(int virtualKey);
  void LeftButtonDown();
  // Fires the hotkeys `pressed` names, unless the latch, Ctrl or a hold forbids it.
  void Fire(const std::function<bool(int)>& pressed);
  // Fires a hotkey still held down (since a press that did not go down under Ctrl).
  void FireHeld();
  void LatchOver();
  bool Down(int virtualKey);
  bool CtrlDown() const { return leftCtrl_ || rightCtrl_; }
  void ForegroundChanged();
  void ReadKeyState();

  RoomLink& room_;
  platform::Desktop& desktop_;
  platform::Keyboard& keyboard_;
  Watching& watching_;
  Timers timers_;
  bool listening_ = false;
  bool eventsWork_ = false;
  bool readingState_ = false;
  bool latched_ = false;
  bool leftCtrl_ = false, rightCtrl_ = false;
  std::set<int> held_;             // down since a key-down that came without Ctrl
  std::set<int> underCtrl_;        // down since a key-down that came with Ctrl: never fire
  std::map<int, bool> stateSeen_;  // key-state reading: each key at the last reading
};

}  // namespace roomlink
