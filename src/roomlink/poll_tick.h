// One tick of the main window's 10 ms poll timer: nick capture when the operator clicks into
// one of the chat client's pop-up menus, then the hotkeys, then (every 100th tick) the search
// for the room window. Holding Ctrl suspends the whole tick.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "roomlink/room_link.h"
#include "ui/timer.h"

namespace roomlink {

inline constexpr char kPopupMenuClass[] = "#32768";
inline constexpr int kClassBuffer = 7;
inline constexpr std::uint16_t kSearchEvery = 100;

class PollTick {
 public:
  // Runs on every tick of `pollTimer`.
  PollTick(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
           ui::Timer& pollTimer);

  void Tick();

  // The hotkey step, filled in by the hotkey subsystem; runs when no capture started.
  std::function<void()> hotkeys;

  std::uint16_t SearchTicks = 0;

 private:
  bool ClickedIntoRoomMenu();

  RoomLink& room_;
  platform::Desktop& desktop_;
  platform::Keyboard& keyboard_;
  ui::Timer& pollTimer_;
};

}  // namespace roomlink
