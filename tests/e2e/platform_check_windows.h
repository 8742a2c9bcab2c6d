// The window-side parts of the platform check: Win32Desktop on windows the check makes itself,
// Win32Keyboard against injected input, the tray icon's window and the run-at-log-on list.
#pragma once

void CheckDesktop();
void CheckKeyboard();
void CheckTray();
void CheckRunAtLogon();
