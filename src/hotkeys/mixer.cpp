// Telling a microphone from the playback mix by what the system says and by name.
#include "hotkeys/mixer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace hotkeys {

namespace {

// Lower case for ASCII and the Latin-1, Greek and Cyrillic capitals the names below use.
std::string Folded(std::string_view name) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = text::NextCharacter(name, at);
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {
      c += 0x20;
    }
    text::AppendUtf8(out, c);
  }
  return out;
}

// Names sound cards give their playback mix, folded, in the languages drivers ship.
constexpr std::string_view kMixNames[] = {
    "stereo mix",      "stereomix",     "what u hear",    "what you hear",    "wave out mix",
    "wave-out mix",    "waveout mix",   "loopback",       "monitor of",       "rec. playback",
    "mix stéréo",      "mixage stéréo", "mezcla estéreo", "missaggio stereo", "mixagem estéreo",
    "mixagem estereo", "stereomixer",   "стерео микшер",  "микшер",
};

}  // namespace

bool IsPlaybackMix(const platform::CaptureSource& source) {
  if (source.hint == platform::SourceHint::Loopback) return true;
  if (source.hint == platform::SourceHint::Microphone) return false;
  const std::string name = Folded(source.name);
  return std::any_of(std::begin(kMixNames), std::end(kMixNames),
                     [&](std::string_view mix) { return name.find(mix) != std::string::npos; });
}

int Mixer::IsMic() {
  const std::vector<platform::CaptureSource> sources = sources_.Sources();
  const std::optional<std::string> id = sources_.DefaultId();
  if (!id) return kMixerNone;
  for (const platform::CaptureSource& source : sources) {
    if (source.id == *id) return IsPlaybackMix(source) ? kMixerWave : kMixerMic;
  }
  return kMixerNone;
}

int Mixer::SetTo(bool wave) {
  const std::vector<platform::CaptureSource> sources = sources_.Sources();
  const platform::CaptureSource* chosen = nullptr;
  for (const platform::CaptureSource& source : sources) {
    if (IsPlaybackMix(source) != wave) continue;
    // For the microphone, a source the system calls one wins over a line input.
    if (!chosen || (!wave && source.hint == platform::SourceHint::Microphone &&
                    chosen->hint != platform::SourceHint::Microphone)) {
      chosen = &source;
    }
  }
  if (chosen) sources_.SetDefault(chosen->id);
  return IsMic();
}

int Mixer::SetMicDefault() { return SetTo(false); }
int Mixer::SetWaveDefault() { return SetTo(true); }

}  // namespace hotkeys
