// Reading the room's transcript in the end-to-end cases: how often a line came, the lines once
// no further one has come for a while, and one line by its place.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "check.h"
#include "session.h"

namespace e2e {

inline size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// The transcript once it holds `count` lines and a further line has had `quietMs` to arrive.
inline std::vector<std::string> SettledTranscript(const Scene& scene, size_t count,
                                                  DWORD quietMs = 2000) {
  CHECK(scene.WaitForTranscriptLines(count));
  WaitUntil([&] { return scene.Transcript().size() > count; }, quietMs);
  return scene.Transcript();
}

inline std::string LineAt(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string("<no line>");
}

}  // namespace e2e
