// Capture sources as Windows' audio service (Vista and later) sees them: the active capture
// endpoints, the default one for the console role, and making another the default through the
// interface the system's own sound settings use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/capture_sources.h"

struct IMMDeviceEnumerator;

namespace win32 {

class CoreAudioSources : public platform::CaptureSources {
 public:
  CoreAudioSources() = default;
  CoreAudioSources(const CoreAudioSources&) = delete;
  CoreAudioSources& operator=(const CoreAudioSources&) = delete;
  ~CoreAudioSources() override;

  std::vector<platform::CaptureSource> Sources() override;
  std::optional<std::string> DefaultId() override;
  bool SetDefault(const std::string& id) override;

 private:
  // COM and the enumerator, on first use and on the calling thread; null when unavailable.
  IMMDeviceEnumerator* Enumerator();

  bool triedStart_ = false;
  bool comStarted_ = false;  // ours to uninitialise
  IMMDeviceEnumerator* enumerator_ = nullptr;
};

}  // namespace win32
