// The two helper roles of the input probe, run as child processes of the probe itself: a
// window with a menu bar and a pop-up menu (as the chat client and Tavik have), and a poller
// that watches the left mouse button from another process (as Tavik's nick capture does).
// Each appends what it sees to a report file, one event a line.
#pragma once

#include <string>

inline constexpr const char* kProbeWindowCaption = "Tavik Input Probe";
inline constexpr unsigned kProbeOpenPopup = 0x8000 + 1;  // WM_APP + 1: x in wParam, y in lParam

int RunMenuWindow(const std::string& report);
int RunPoller(const std::string& report);
