// The capture sources main.cpp hands the program: the audio service's endpoints wherever it
// lists any, otherwise the card's recording selector (systems before Vista, or an audio
// service that shows nothing).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/capture_sources.h"
#include "platform/core_audio_sources.h"
#include "platform/winmm_mux_sources.h"

namespace win32 {

class Win32CaptureSources : public platform::CaptureSources {
 public:
  // The two Windows layers.
  Win32CaptureSources() : endpoints_(ownEndpoints_), selector_(ownSelector_) {}
  // Any two, the first preferred (the checks choose between doubles with this).
  Win32CaptureSources(platform::CaptureSources& endpoints, platform::CaptureSources& selector)
      : endpoints_(endpoints), selector_(selector) {}
  Win32CaptureSources(const Win32CaptureSources&) = delete;
  Win32CaptureSources& operator=(const Win32CaptureSources&) = delete;

  std::vector<platform::CaptureSource> Sources() override;
  std::optional<std::string> DefaultId() override;
  bool SetDefault(const std::string& id) override;

 private:
  // The layer that speaks now: sources come and go, so this is asked at every call.
  platform::CaptureSources& Current();

  CoreAudioSources ownEndpoints_;
  WinmmMuxSources ownSelector_;
  platform::CaptureSources& endpoints_;
  platform::CaptureSources& selector_;
};

}  // namespace win32
