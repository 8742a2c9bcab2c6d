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
  // A room closed since the last search, or its handle now another program's, proves nothing.
  if (room == 0 || roomProcess == 0 || desktop.OwnerProcess(room) != roomProcess) return {};
  const platform::Window clientWindow = ClientWindowOf(desktop, roomProcess);
  if (clientWindow == 0) return {};
  return {roomProcess, room, clientWindow};
}

}  // namespace app
