// One end-to-end scene: the stand-in chat client roomsim.exe with one room, and tavik.exe
// beside it, with a clean settings branch. It knows where each program keeps the windows a
// test looks at (the room's message box and user list, Tavik's main window and nick box) and
// how to wait for Tavik to have attached to the room without sending anything.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver.h"

namespace e2e {

inline constexpr const char* kTavikCaption = "Tavik 5.04";
inline constexpr const char* kRoomName = "Lobby";
inline constexpr const char* kRoomCaption = "Lobby: Video Chat Room";
// The room's user list, top to bottom.
inline constexpr const char* kRoomUsers[] = {"alice", "bob", "carol", "dave"};
inline constexpr const char* kSetConnectionsLine = "/setopt max_connections ";
// Where Tavik asks to be started at log-on: a value of this name under HKCU's run list.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Tavik";

// A program path as ctest passes it ($<TARGET_FILE:...>, forward slashes; a Unix path under
// Wine) made into one CreateProcess understands.
std::string WindowsPath(const std::string& path);

class Scene {
 public:
  Scene(std::string tavikExe, std::string roomsimExe);
  ~Scene();

  // Clears the settings branch and Tavik's run-at-log-on value, then stores what every scene
  // wants: no upgrade check at start-up (there is no web server to ask).
  static void ResetSettings();

  bool StartRoomsim();
  // Starts tavik.exe and waits for its main window (0 on time-out).
  HWND StartTavik(Process& process);
  HWND StartTavik() { return StartTavik(tavik_); }

  // Chooses "&AdvCmds" → "&Set Connections" until its line shows in the room's box: the sign
  // that Tavik found the room. Leaves the box empty again. False when it never did.
  bool WaitUntilAttached(DWORD timeoutMs = 30000);
  // A menu-bar path in Tavik's main window by access keys: a lone Alt tap puts the menu bar
  // in keyboard mode, then each letter opens or chooses the entry with that access key.
  void ChooseFromMenuBar(const std::string& accessKeys);

  HWND room() const { return room_; }
  HWND box() const { return box_; }
  HWND users() const { return users_; }
  HWND tavikWindow() const { return tavikWindow_; }
  HWND NickBox() const;  // the Edit in Tavik's main window
  // A button of Tavik's control panel by its caption ("&Punish").
  HWND PanelButton(const std::string& caption) const;
  // The folder tavik.exe is in (no trailing backslash).
  std::string TavikFolder() const;

  // Right-clicks `nick` in the room's user list and, once roomsim reports where the pop-up
  // menu's `entry` is, clicks it with the left button held `holdMs` ms. False when the user
  // or the entry was not found.
  bool ChooseFromUserMenu(const std::string& nick, const std::string& entry, DWORD holdMs = 60);
  // Prints the foreground window, the pointer and each program's capture, menu and focus
  // state: what a failed step needs to be understood.
  void DescribeInputState(std::FILE* out) const;
  Process& tavik() { return tavik_; }
  Process& roomsim() { return roomsim_; }

  std::vector<std::string> Transcript() const { return ReadLines(transcript_); }
  std::vector<std::string> Events() const { return ReadLines(events_); }
  // Waits until the transcript holds at least `count` lines.
  bool WaitForTranscriptLines(size_t count, DWORD timeoutMs = 10000) const;
  const std::string& tavikExe() const { return tavikExe_; }

 private:
  std::string tavikExe_;
  std::string roomsimExe_;
  std::string transcript_;
  std::string events_;
  std::string ready_;
  Process roomsim_;
  Process tavik_;
  HWND room_ = nullptr;
  HWND box_ = nullptr;
  HWND users_ = nullptr;
  HWND tavikWindow_ = nullptr;
};

}  // namespace e2e
