// Driving the programs under test as an operator does: starting one and waiting for its window,
// closing it, a menu-bar path by access keys, typing into a box.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "options.h"
#include "session.h"

namespace bench {

constexpr const char* kFloorCaption = "Tavik Floor";
constexpr const char* kTavikCaption = "Tavik 5.04";

// The floor with Tavik's whole former poll tick: the capture check, the four hotkey reads, the
// room search every 100th tick of the 10 ms timer.
extern const char* const kWholeTick;

struct Running {
  std::unique_ptr<e2e::Process> process = std::make_unique<e2e::Process>();
  HWND window = nullptr;
  double started = 0;   // just before CreateProcess
  double visible = 0;   // the main window exists and is visible
  double answered = 0;  // ... and its thread has answered a message: it is drawn and takes input
  std::string commandLine;
  DWORD Id() const { return process->Id(); }
};

// Starts `commandLine` and waits for its top-level window `caption` to be visible and to
// answer. False (and the program ended) when that took longer than `timeoutMs`.
bool Launch(const std::string& commandLine, const char* caption, Running& running,
            double timeoutMs = 30000);

// Closes the program as its close box does; killed when it has not ended within 20 s.
void Close(Running& running);

std::string TavikLine(const Config& config);
std::string FloorLine(const Config& config, const std::string& options);

// A clean settings branch before each start, as the end-to-end tests have: no stored window
// position, no upgrade check.
void CleanSettings();

bool InMenuMode(HWND window);
int VisiblePopups(DWORD processId);

// A key pressed and released at once.
void Press(WORD key);

// When each step of a menu-bar path by access keys happened.
struct MenuTimes {
  double firstKey = 0;   // the lone Alt press
  double menuMode = 0;   // the menu bar is in keyboard mode
  double firstMenu = 0;  // the first menu shows
  double lastKey = 0;    // the last letter pressed
};

// A menu-bar path by access keys, as an operator types it: a lone Alt tap, then each letter
// once the menu it goes to shows. No fixed pauses: each key waits for what the last one did.
// Three attempts; nothing when none got through.
std::optional<MenuTimes> MenuPath(HWND window, const std::string& letters);

// "&AdvCmds > &Set Connections" until its line shows in the room's box (the program has found
// the room), which is then emptied again.
bool WaitUntilAttached(e2e::Scene& scene, HWND window, double timeoutMs = 30000);

// Clicks into `box` of `window` and types `text` once it has the focus.
bool TypeInto(HWND window, HWND box, const std::string& text);

// Alt and `letter` on `window`, out of menu mode first.
bool PressAccessKey(HWND window, char letter);

}  // namespace bench
