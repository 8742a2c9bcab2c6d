// Capture sources of an older card's recording selector: the items of the MUX (or MIXER)
// control on the first mixer's wave-in line, each known by its index, the selected one as the
// default. Read afresh at each call; no card or no selector means no sources.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/capture_sources.h"

namespace win32 {

class WinmmMuxSources : public platform::CaptureSources {
 public:
  std::vector<platform::CaptureSource> Sources() override;
  std::optional<std::string> DefaultId() override;
  bool SetDefault(const std::string& id) override;
};

}  // namespace win32
