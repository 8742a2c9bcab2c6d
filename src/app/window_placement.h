// Where the main window starts: the stored position, or the middle of the screen (a secondary
// window over or beside the main window is ui::PlaceOver). All in twips; the
// arithmetic cannot overflow whatever was stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace placement {

// The main window's start position. The stored left and top are used when both are whole
// numbers of at least 0 and the window placed there overlaps a monitor's work area; a position
// that is missing, not a number, negative, or wholly off every monitor (one since unplugged)
// centres the window on the screen.
ui::Point StartPosition(const std::string& leftText, const std::string& topText, ui::Size window,
                        ui::Size screen, const std::vector<ui::Rect>& workAreas);
// The same for numbers already read (nothing for a missing one).
ui::Point StartPosition(std::optional<std::int64_t> left, std::optional<std::int64_t> top,
                        ui::Size window, ui::Size screen, const std::vector<ui::Rect>& workAreas);

}  // namespace placement
