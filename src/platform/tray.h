// The program's icon in the notification area, and what the operator does with the mouse on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

inline constexpr unsigned kTrayTipChars = 63;  // the tip field holds 64 with its terminator

enum class TrayEvent {
  DoubleClick,    // the left button double-clicked on the icon
  RightButtonUp,  // the right button released on the icon
  Other,          // any other mouse event on the icon (moves, single clicks)
};

class Tray {
 public:
  virtual ~Tray() = default;
  // Shows the icon with this tip, or changes the tip of the icon already shown. Tips longer
  // than the field are cut.
  virtual void Show(const std::string& tip) = 0;
  virtual void Remove() = 0;
  // A notification from the icon shown (when it is), with the warning icon: what the operator
  // must know while the window is hidden.
  virtual void Notify(const std::string& title, const std::string& text) = 0;
  // Removes the icon `id` that another program's window `window` put in the notification area
  // (a program that is about to be ended cannot remove its own).
  virtual void RemoveIconOf(std::uintptr_t window, unsigned id) = 0;
  std::function<void(TrayEvent event)> onEvent;
};

}  // namespace platform
