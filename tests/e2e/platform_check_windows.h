// The window-side half of the platform check: Win32Desktop on windows the check makes itself,
// and Win32Keyboard against injected input.
#pragma once

void CheckDesktop();
void CheckKeyboard();
