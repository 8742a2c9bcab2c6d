// The program's icon in the notification area. The icon's mouse events come back as the mouse
// message that happened on it (WM_LBUTTONDBLCLK, WM_RBUTTONUP, ...).
#pragma once

#include <functional>
#include <string>

namespace platform {

inline constexpr unsigned kWmLButtonDblClk = 0x0203;
inline constexpr unsigned kWmRButtonUp = 0x0205;
inline constexpr unsigned kTrayTipChars = 63;  // the tip field holds 64 with its terminator

class Tray {
 public:
  virtual ~Tray() = default;
  // Shows the icon with this tip, or changes the tip of the icon already shown. Tips longer
  // than the field are cut.
  virtual void Show(const std::string& tip) = 0;
  virtual void Remove() = 0;
  std::function<void(unsigned mouseMessage)> onMouse;
};

}  // namespace platform
