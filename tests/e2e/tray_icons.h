// The notification area as the end-to-end cases meet it. Under Wine without a window manager
// or XEMBED tray (as on our Xvfb) the X11 driver keeps every tray icon as a child window of
// class "__winex11_tray_icon" in one "Wine System Tray" window of class
// "__winex11_standalone_tray", each icon passing its mouse messages on to the owner's callback.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "driver.h"

namespace e2e {

// Every tray icon that shows now.
inline std::vector<HWND> TrayIcons() {
  std::vector<HWND> icons;
  for (HWND tray = FindWindowExA(nullptr, nullptr, "__winex11_standalone_tray", nullptr); tray;
       tray = FindWindowExA(nullptr, tray, "__winex11_standalone_tray", nullptr)) {
    if (!IsWindowVisible(tray)) continue;
    for (HWND icon : Descendants(tray)) {
      if (ClassOf(icon) == "__winex11_tray_icon" && IsWindowVisible(icon)) icons.push_back(icon);
    }
  }
  return icons;
}

// The one icon in `now` that is not in `before`; 0 unless there is exactly one.
inline HWND NewIcon(const std::vector<HWND>& before, const std::vector<HWND>& now) {
  HWND found = nullptr;
  int count = 0;
  for (HWND icon : now) {
    if (std::find(before.begin(), before.end(), icon) != before.end()) continue;
    found = icon;
    ++count;
  }
  return count == 1 ? found : nullptr;
}

inline bool Contains(const std::vector<HWND>& icons, HWND icon) {
  return std::find(icons.begin(), icons.end(), icon) != icons.end();
}

// Raises the tray window that holds `icon` (roomsim's main window may cover it) and tells
// whether a click at the icon's centre now reaches it.
inline bool Uncover(HWND icon) {
  HWND tray = GetAncestor(icon, GA_ROOT);
  SetWindowPos(tray, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return WaitUntil([&] { return WindowFromPoint(CenterOf(icon)) == icon; }, 5000);
}

}  // namespace e2e
