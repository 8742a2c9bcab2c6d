// Window placement in 64-bit arithmetic, so a stored left of 2147483647 or a huge window size
// cannot overflow on its way to a position.
#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/stored_number.h"

namespace placement {

namespace {

int Clamped(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

bool Overlaps(std::int64_t left, std::int64_t top, ui::Size size, const ui::Rect& area) {
  const std::int64_t right = left + size.width;
  const std::int64_t bottom = top + size.height;
  const std::int64_t areaRight = std::int64_t{area.left} + area.width;
  const std::int64_t areaBottom = std::int64_t{area.top} + area.height;
  return left < areaRight && right > area.left && top < areaBottom && bottom > area.top;
}

}  // namespace

ui::Point CentredOver(const ui::Rect& outer, ui::Size inner) {
  const std::int64_t left = std::int64_t{outer.left} + outer.width / 2 - inner.width / 2;
  const std::int64_t top = std::int64_t{outer.top} + outer.height / 2 - inner.height / 2;
  return {Clamped(left), Clamped(top)};
}

ui::Point StartPosition(const std::string& leftText, const std::string& topText, ui::Size window,
                        ui::Size screen, const std::vector<ui::Rect>& workAreas) {
  const ui::Point centred = CentredOver({0, 0, screen.width, screen.height}, window);
  const auto left = stored::ParseNumberIn(leftText, 0, std::numeric_limits<int>::max());
  const auto top = stored::ParseNumberIn(topText, 0, std::numeric_limits<int>::max());
  if (!left || !top) return centred;
  const bool onSomeMonitor =
      std::any_of(workAreas.begin(), workAreas.end(),
                  [&](const ui::Rect& area) { return Overlaps(*left, *top, window, area); });
  if (!onSomeMonitor) return centred;
  return {*left, *top};
}

}  // namespace placement
