// Window placement in 64-bit arithmetic, so a stored left of 2147483647 or a huge window size
// cannot overflow on its way to a position.
#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/stored_number.h"

namespace placement {

namespace {

bool Overlaps(std::int64_t left, std::int64_t top, ui::Size size, const ui::Rect& area) {
  const std::int64_t right = left + size.width;
  const std::int64_t bottom = top + size.height;
  const std::int64_t areaRight = std::int64_t{area.left} + area.width;
  const std::int64_t areaBottom = std::int64_t{area.top} + area.height;
  return left < areaRight && right > area.left && top < areaBottom && bottom > area.top;
}

}  // namespace

ui::Point StartPosition(const std::string& leftText, const std::string& topText, ui::Size window,
                        ui::Size screen, const std::vector<ui::Rect>& workAreas) {
  const ui::Point centred = ui::CentredOver({0, 0, screen.width, screen.height}, window);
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
