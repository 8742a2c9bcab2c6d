// Win32CaptureSources: each answer comes whole from one layer, so an id always belongs to the
// layer that is asked to make it the default.
#include "platform/win32_capture_sources.h"

namespace win32 {

platform::CaptureSources& Win32CaptureSources::Current() {
  return endpoints_.Sources().empty() ? selector_ : endpoints_;
}

std::vector<platform::CaptureSource> Win32CaptureSources::Sources() {
  std::vector<platform::CaptureSource> sources = endpoints_.Sources();
  if (!sources.empty()) return sources;
  return selector_.Sources();
}

std::optional<std::string> Win32CaptureSources::DefaultId() { return Current().DefaultId(); }

bool Win32CaptureSources::SetDefault(const std::string& id) { return Current().SetDefault(id); }

}  // namespace win32
