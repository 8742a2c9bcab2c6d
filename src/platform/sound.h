// Playing a sound file.
#pragma once

#include <string>

namespace platform {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts playing the wave file `path` and returns at once; a missing or unplayable file
  // plays nothing and is not reported.
  virtual void PlayAsync(const std::string& path) = 0;
};

}  // namespace platform
