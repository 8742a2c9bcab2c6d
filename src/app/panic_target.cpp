// The panic key's choice of process.
#include "app/panic_target.h"

#include "roomlink/room_link.h"

namespace app {
namespace {

// The topmost window titled like the client's main window that belongs to `process`.
platform::Window ClientWindowOf(platform::Desktop& desktop, platform::ProcessId process) {
  platform::Window window = desktop.FirstTopLevel();
  for (int walked = 0; window != 0 && walked < roomlink::kMaxTopLevelWalk;
       ++walked, window = desktop.NextTopLevel(window)) {
    if (desktop.OwnerProcess(window) == process &&
        desktop.Caption(window, roomlink::kCaptionBuffer) == kClientMainWindow) {
      return window;
    }
  }
  return 0;
}

}  // namespace

PanicTarget ChoosePanicTarget(platform::Desktop& desktop, platform::Window room,
                              platform::ProcessId roomProcess) {
  PanicTarget target;
  if (room != 0 && roomProcess != 0) {
    target.clientWindow = ClientWindowOf(desktop, roomProcess);
    // The room proves whose process it is while it stays open; a room closed since the last
    // search leaves the client's own main window to prove it.
    if (desktop.OwnerProcess(room) == roomProcess) {
      target.checkedBy = room;
    } else {
      target.checkedBy = target.clientWindow;
    }
    if (target.checkedBy != 0) target.process = roomProcess;
    return target;
  }
  target.clientWindow = desktop.FindTopLevel(kClientMainWindow);
  if (target.clientWindow == 0) return target;
  target.checkedBy = target.clientWindow;
  target.process = desktop.OwnerProcess(target.clientWindow);
  if (target.process == 0) target = PanicTarget{};
  return target;
}

}  // namespace app
