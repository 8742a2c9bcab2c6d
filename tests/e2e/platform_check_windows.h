// The window-side parts of the platform check: Win32Desktop on windows the check makes itself,
// Win32Keyboard against injected input, the tray icon's window and the run-at-log-on list.
#pragma once

#include <string>
#include <vector>

// Every fault the platform services reported while the checks ran (main installs the
// reporter); a case that provokes one on purpose takes it out again.
std::vector<std::string>& ReportedFaults();

void CheckDesktop();
void CheckReplies();
void CheckKeyboard();
void CheckTray();
void CheckRunAtLogon();
