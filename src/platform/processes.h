// This program as a process: whether another copy runs, where it lives; ending another one.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Processes {
 public:
  virtual ~Processes() = default;
  // True when another copy of this program is already running (tested once at start-up;
  // the first copy holds the token for its whole life).
  virtual bool AnotherInstanceRunning() = 0;
  // The folder the program file lives in, without a trailing backslash.
  virtual std::string ProgramFolder() = 0;
  // The program's file name without folder and extension ("tavik").
  virtual std::string ProgramName() = 0;
  // Ends another process with exit code 0, but only while both `window` and `titled` still
  // belong to it and `titled` is captioned exactly `title`: the process is opened first (with
  // the rights to terminate it and to query limited information, no others), then both
  // windows' owner and the caption are read again, so a process id that was reused, or a
  // window that has gone or changed hands, never ends another program. False when nothing was
  // ended.
  virtual bool TerminateOwnerOf(std::uintptr_t window, std::uintptr_t titled,
                                const std::string& title, std::uint32_t processId) = 0;
};

}  // namespace platform
