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
  return StartPosition(stored::ParseNumber(leftText), stored::ParseNumber(topText), window, screen,
                       workAreas);
}

ui::Point StartPosition(std::optional<std::int64_t> left, std::optional<std::int64_t> top,
                        ui::Size window, ui::Size screen, const std::vector<ui::Rect>& workAreas) {
  const ui::Point centred = ui::CentredOver({0, 0, screen.width, screen.height}, window);
  const auto inRange = [](std::optional<std::int64_t> v) {
    return v && *v >= 0 && *v <= std::numeric_limits<int>::max();
  };
  if (!inRange(left) || !inRange(top)) return centred;
  const bool onSomeMonitor =
      std::any_of(workAreas.begin(), workAreas.end(),
                  [&](const ui::Rect& area) { return Overlaps(*left, *top, window, area); });
  if (!onSomeMonitor) return centred;
  return {static_cast<int>(*left), static_cast<int>(*top)};
}

}  // namespace placement
