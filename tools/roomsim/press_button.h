// Push buttons that fire on a button-down followed by a button-up, whether the messages come from
// the mouse or are posted by another program (Tavik posts down, down, up at x = 9, y = 9 and
// never moves the mouse). A stock button only clicks when it saw the press itself and holds the
// capture, so it is subclassed: any number of downs arm it, the next up inside the button fires
// once and disarms it. Space (through the stock button) and Enter fire once as well. Firing sends
// the parent WM_COMMAND/BN_CLICKED, the same path a keyboard press takes, so every kind of press
// runs one handler.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// `onEvent` (optional) hears "down X,Y", "up X,Y", "click" for logging.
void MakePressButton(HWND button, std::function<void(const std::string&)> onEvent);
