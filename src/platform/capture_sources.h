// What the sound card can record from: its capture sources (the capture endpoints of Windows'
// audio service, or the inputs of an older card's recording selector), which one is the
// default, and making another the default. Which source is a microphone and which the
// playback mix is decided by the portable mixer (hotkeys/mixer.h), not here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the system says a source is, where it says anything.
enum class SourceHint {
  Unknown,
  Microphone,  // a microphone endpoint or selector input
  Line,        // line in, headset, digital and other inputs
  Loopback,    // a playback mix: "Stereo Mix", "What U Hear", a wave-out selector input
};

struct CaptureSource {
  std::string id;    // the system's identity for it (an endpoint id, a selector input index)
  std::string name;  // as the operator's sound settings show it, in the operator's language
  SourceHint hint = SourceHint::Unknown;
  friend bool operator==(const CaptureSource&, const CaptureSource&) = default;
};

class CaptureSources {
 public:
  virtual ~CaptureSources() = default;
  // The usable sources, in the system's order; empty when the card has none (or no card).
  virtual std::vector<CaptureSource> Sources() = 0;
  // The id of the default (selected) one; nothing when there is none.
  virtual std::optional<std::string> DefaultId() = 0;
  // Makes `id` the default for every role. False when the system offers no way to (the call
  // failed or is missing); the caller reads DefaultId again to see what happened.
  virtual bool SetDefault(const std::string& id) = 0;
};

}  // namespace platform
