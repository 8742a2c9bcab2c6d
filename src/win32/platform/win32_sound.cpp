// PlaySoundW queues the file and returns; SND_NODEFAULT keeps a missing file silent instead of
// ringing the system's default sound in its place.
#include "platform/win32_sound.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "win32/text.h"

namespace win32 {

void Win32Sound::PlayAsync(const std::string& path) {
  if (path.empty()) return;  // an empty name would stop whatever plays instead
  PlaySoundW(Wide(path).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

}  // namespace win32
