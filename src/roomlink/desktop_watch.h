// What Tavik watches for on the desktop, as events, while it watches (Watching): a press of the
// left button over one of the chat client's pop-up menus starts the nick capture (unless Ctrl
// is down); each key-down and key-up goes to the key listener (the hotkeys' trigger), however
// short the press; and every second (the CheckForName timer) the room window is looked for
// again. Nothing wakes the program otherwise.
//
// Windows gives no input events while a window of a program with higher rights has the focus;
// then, and only then, the listener's keys, Ctrl and the left button are read from their state
// on a 10 ms timer (KeyState), and their changes told as the events would be.
#pragma once

#include <map>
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
inline constexpr unsigned kKeyStateMs = 10;
// Either Ctrl key, as the key listener is told of it.
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;

// Who hears of the keys.
class KeyListener {
 public:
  virtual void KeyDown(int virtualKey) = 0;
  virtual void KeyUp(int virtualKey) = 0;
  // Whether either Ctrl key is down, as the listener was told: nothing is captured meanwhile.
  virtual bool CtrlDown() const = 0;
  // The keys to read from their state while no input events come.
  virtual std::vector<int> Keys() const = 0;

 protected:
  ~KeyListener() = default;
};

class DesktopWatch {
 public:
  struct Timers {
    ui::Timer& checkForName;  // the room search, every kRoomSearchMs
    ui::Timer& keyState;      // kKeyStateMs, only while input events cannot be had
  };
  DesktopWatch(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
               Watching& watching, Timers timers, KeyListener& keys);

  bool ReadingKeyState() const { return readingState_; }

 private:
  void Listen();
  void OnInput(const platform::InputEvent& event);
  void LeftButtonDown();
  void ForegroundChanged();
  void ReadKeyState();

  RoomLink& room_;
  platform::Desktop& desktop_;
  platform::Keyboard& keyboard_;
  Watching& watching_;
  Timers timers_;
  KeyListener& keys_;
  bool listening_ = false;
  bool eventsWork_ = false;
  bool readingState_ = false;
  std::map<int, bool> stateSeen_;  // key-state reading: each key at the last reading
};

}  // namespace roomlink
