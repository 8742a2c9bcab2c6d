// The recording-input switch: whether the sound card records from a microphone or from the
// playback mix ("Stereo Mix", "What U Hear"), and switching between the two. The answers are
// the classic ones the display acts on: 1 microphone, 2 wave (the playback mix), 11 no usable
// mixer. Every switch reads the default again afterwards, so the display shows what the card
// really does, not what was asked for.
#pragma once

#include "platform/capture_sources.h"

namespace hotkeys {

inline constexpr int kMixerMic = 1;
inline constexpr int kMixerWave = 2;
inline constexpr int kMixerNone = 11;

// A source that records what the computer plays: loopback or monitor endpoints and the
// playback-mix inputs, known by the system's hint or by their name in several languages.
bool IsPlaybackMix(const platform::CaptureSource& source);

class Mixer {
 public:
  explicit Mixer(platform::CaptureSources& sources) : sources_(sources) {}

  // What the default source is: kMixerWave for a playback mix, kMixerMic for any other source
  // (a microphone, a line input); kMixerNone without sources or a default.
  int IsMic();
  // Makes the first microphone (else the first source that is no playback mix) the default;
  // SetWaveDefault the first playback mix. Both answer IsMic afterwards; without such a
  // source nothing is set.
  int SetMicDefault();
  int SetWaveDefault();

 private:
  int SetTo(bool wave);
  platform::CaptureSources& sources_;
};

}  // namespace hotkeys
