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
  // Ends another process with exit code 0, opening it with the right to terminate and no
  // other. False when it could not be opened or ended.
  virtual bool Terminate(std::uint32_t processId) = 0;
};

}  // namespace platform
