// Which process the panic key ends. A window title alone proves nothing (any program can call a
// window "Camfrog Video Chat", and a web page titles its browser's window as it likes, even like
// a room), so a process is ended only when it owns both the attached room window and a
// top-level window titled exactly as the client's main window; both are checked again while
// the process is held open, right before it is ended. Nothing else is ever ended: with no room,
// a room of a process without that main window, or a room closed since, panic ends only Tavik.
#pragma once

#include "platform/desktop.h"

namespace app {

inline constexpr char kClientMainWindow[] = "Camfrog Video Chat";

struct PanicTarget {
  platform::ProcessId process = 0;  // 0: nothing to end
  platform::Window room = 0;        // the attached room, a window of that process
  // Its main window (titled kClientMainWindow), whose tray icon goes first.
  platform::Window clientWindow = 0;
};

// `room` and `roomProcess`: the attached room window and its process (0 and 0 when none).
PanicTarget ChoosePanicTarget(platform::Desktop& desktop, platform::Window room,
                              platform::ProcessId roomProcess);

}  // namespace app
