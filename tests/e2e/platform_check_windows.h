// The window-side parts of the platform check: Win32Desktop on windows the check makes itself,
// Win32Keyboard against injected input, the tray icon's window, the run-at-log-on list and
// Unicode text through all of them.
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
// Text in every script through the conversions, the desktop, the code page and the stores.
void CheckText();
// The atomic replace's Windows steps (platform_check_files.cpp).
void CheckAtomicFile();
// The second half of the program-folder case, run in a copy of this program (--folder-probe).
int FolderProbe();
