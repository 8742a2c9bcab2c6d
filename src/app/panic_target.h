// Which process the panic key ends. A window title alone proves nothing (any program can call a
// window "Camfrog Video Chat"), so with a room attached the process ended is the room's own and
// a same-titled window of another process is left alone; only without a room does the title
// decide. The window named with the process is the one checked again right before it is ended.
#pragma once

#include "platform/desktop.h"

namespace app {

inline constexpr char kClientMainWindow[] = "Camfrog Video Chat";

struct PanicTarget {
  platform::ProcessId process = 0;  // 0: nothing to end
  // A window of that process: the process is ended only while this window still belongs to it.
  platform::Window checkedBy = 0;
  // The client's main window, whose tray icon goes first (0: none of that process).
  platform::Window clientWindow = 0;
};

// `room` and `roomProcess`: the attached room window and its process (0 and 0 when none).
PanicTarget ChoosePanicTarget(platform::Desktop& desktop, platform::Window room,
                              platform::ProcessId roomProcess);

}  // namespace app
