// The Windows side of platform::Sound: the multimedia library's PlaySoundW.
#pragma once

#include <string>

#include "platform/sound.h"

namespace win32 {

class Win32Sound : public platform::Sound {
 public:
  void PlayAsync(const std::string& path) override;
};

}  // namespace win32
