// The poll tick's order of steps is fixed: capture first, hotkeys, then the room search.
#include "roomlink/poll_tick.h"

namespace roomlink {

PollTick::PollTick(RoomLink& room, platform::Desktop& desktop, platform::Keyboard& keyboard,
                   ui::Timer& pollTimer)
    : room_(room), desktop_(desktop), keyboard_(keyboard), pollTimer_(pollTimer) {
  pollTimer_.onTimer = [this] { Tick(); };
}

bool PollTick::ClickedIntoRoomMenu() {
  if (keyboard_.AsyncKeyState(platform::kVkLButton) == 0) return false;
  const platform::Window window = desktop_.WindowAt(desktop_.CursorPos());
  if (window == 0) return false;
  return desktop_.ClassName(window, kClassBuffer) == kPopupMenuClass &&
         desktop_.OwnerProcess(window) == room_.RoomProcessId;
}

void PollTick::Tick() {
  if (keyboard_.AsyncKeyState(platform::kVkControl) != 0) return;
  if (ClickedIntoRoomMenu()) {
    pollTimer_.SetEnabled(false);
    room_.WaitForNick();
    pollTimer_.SetEnabled(true);
    return;
  }
  if (hotkeys) hotkeys();
  if (++SearchTicks >= kSearchEvery) {
    SearchTicks = 0;
    room_.FindRoomWindow();
  }
}

}  // namespace roomlink
