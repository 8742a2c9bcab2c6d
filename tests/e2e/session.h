// One end-to-end scene: the stand-in chat client roomsim.exe with one room (or more, with
// faults, as a case asks), and tavik.exe beside it, with a clean settings branch. It knows
// where each program keeps the windows a test looks at (the room's message box and user list,
// Tavik's main window and nick box), how to wait for Tavik to have attached to the room without
// sending anything, and how Tavik is to end: closed like an operator closes it, with exit code
// 0 (Tavik ends with another code when it reported an internal fault). A scene that fetches
// logs also runs the stand-in log server logserver.exe, on the log server's own port.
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
// The nick the hotkey cases give roomsim as the mic holder (--mic).
inline constexpr const char* kMicHolder = "zoe";
// "&AdvCmds" → "&Punish Timeout" → "&2 Hrs", and → "&6 Hrs", by their access keys: each sends
// its line at once.
inline constexpr const char* kTwoHoursKeys = "AP2";
inline constexpr const char* kTwoHoursLine = "/setopt punish_timeout 7200";
inline constexpr const char* kSixHoursKeys = "AP6";
inline constexpr const char* kSixHoursLine = "/setopt punish_timeout 21600";
// Where Tavik asks to be started at log-on: a value of this name under HKCU's run list.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Tavik";
// Where Tavik keeps the log server's login: HKCU's settings branch of this name, this section.
inline constexpr const char* kLoginSettingsApp = "Tavik";
inline constexpr const char* kLoginSettingsSection = "Quibbet";
// The log server's port, which Tavik does not let the operator change, and the loopback
// address the stand-in listens on. Not 127.0.0.1: the machine's loopback may be shared with
// other test runs, which would take that port there, or log in to our server.
inline constexpr int kLogServerPort = 1979;
inline constexpr const char* kLogServerAddress = "127.0.19.79";

class Scene {
 public:
  Scene(std::string tavikExe, std::string roomsimExe, std::string logserverExe = "");
  ~Scene();

  // Clears the settings branch, the log server's login and Tavik's run-at-log-on value, then
  // stores what every scene wants: no upgrade check at start-up (there is no web server to ask).
  static void ResetSettings();

  // Starts roomsim with the room kRoomName (users kRoomUsers), which becomes the scene's room.
  // `moreArguments` follow on roomsim's command line: fault options and more rooms. A room
  // option among them applies to the latest --room before it (kRoomName when none); the later
  // rooms open below the first in Z order.
  bool StartRoomsim(const std::string& moreArguments = "");
  // Starts roomsim --unicode (Unicode windows, UTF-8 transcript and events) with the room
  // kRoomName and these users (UTF-8, in any script), which the user menu then works on.
  bool StartUnicodeRoomsim(const std::vector<std::string>& users);
  // Every room window roomsim opened, in the order of its command line (the first on top).
  const std::vector<HWND>& Rooms() const { return rooms_; }
  // Makes room `index` of Rooms() the scene's room: room(), box(), users(), the attach wait
  // and the user menu then work on it. False when it has no box or user list.
  bool UseRoom(size_t index);
  // Starts tavik.exe and waits for its main window (0 on time-out).
  HWND StartTavik(Process& process);
  HWND StartTavik() { return StartTavik(tavik_); }
  // Closes Tavik as its window's close box does (WM_CLOSE to the main window), waits for it to
  // end and CHECKs that it ended with exit code 0. False when it did not end in time (it is
  // then killed).
  bool CloseTavik();
  // The last step of every case: a Tavik that still runs is closed as above; one that ended
  // some other way since its start must have ended with 0 as well.
  void EndTavik();
  // For a case in which Tavik ends by itself: waits up to `timeoutMs` for it to end and
  // gives its exit code, which the case then checks (EndTavik leaves it alone). Nothing when
  // it still runs.
  std::optional<DWORD> WaitForTavikEnd(DWORD timeoutMs);

  // Starts logserver on kLogServerAddress:kLogServerPort with `arguments` and waits until its
  // ready file says it listens there; while another program holds the port, it tries again
  // for a while. False (and why on stderr) when it did not.
  bool StartLogserver(const std::string& arguments);
  // The same for a logserver of the case's own, on another (loopback) address and the same
  // port: `process` runs it, `readyFile` is its ready file.
  bool StartLogserverOn(const std::string& address, Process& process, const std::string& readyFile,
                        const std::string& arguments);
  // Ends a logserver that still runs; true when it was still running (it serves until killed).
  bool StopLogserver();
  // Runs `logserver --log-size SIZE --write-log PATH` and gives the bytes it wrote: the log a
  // server started with --log-size SIZE answers every search with. Nothing when it failed.
  std::optional<std::string> GeneratedLog(size_t size) const;
  const std::string& logserverExe() const { return logserverExe_; }
  Process& logserver() { return logserver_; }

  // Chooses "&AdvCmds" → "&Set Connections" until its line shows in the room's box: the sign
  // that Tavik found the room. Leaves the box empty again. False when it never did.
  bool WaitUntilAttached(DWORD timeoutMs = 30000);
  // StartRoomsim(roomsimArguments), StartTavik and WaitUntilAttached: the scene most cases
  // begin with. False when any of them failed.
  bool StartAttached(const std::string& roomsimArguments = "");
  // Clicks the room's message box where nothing covers it, as an operator gives it the
  // keyboard: the keys that follow go to the chat client, not to Tavik. False (and the input
  // state on stderr) when the box did not take the focus.
  bool FocusRoom();
  // A menu-bar path in Tavik's main window by access keys: a lone Alt tap puts the menu bar
  // in keyboard mode, then each letter opens or chooses the entry with that access key.
  void ChooseFromMenuBar(const std::string& accessKeys);

  HWND room() const { return room_; }
  HWND box() const { return box_; }
  HWND users() const { return users_; }
  HWND tavikWindow() const { return tavikWindow_; }
  HWND NickBox() const;  // the Edit in Tavik's main window
  // Tavik's ban list window ("Ban List") once it shows, 0 when it does not within 10 s.
  HWND WaitForBanList() const;
  // A visible top-level window of Tavik's with this caption once it shows, 0 when it does not
  // within `timeoutMs`.
  HWND WaitForWindow(const std::string& caption, DWORD timeoutMs = 10000) const;
  // A message box of Tavik's (class #32770, caption "Tavik") once it shows, 0 when none does
  // within `timeoutMs`.
  HWND WaitForMessageBox(DWORD timeoutMs = 10000) const;
  // A button of Tavik's control panel by its caption ("&Punish").
  HWND PanelButton(const std::string& caption) const;
  // The folder tavik.exe is in (no trailing backslash).
  std::string TavikFolder() const;

  const std::string& roomName() const { return roomName_; }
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
  // Once roomsim has started: waits for its ready file and takes the rooms it names.
  bool ReadRooms();

  std::string tavikExe_;
  std::string roomsimExe_;
  std::string logserverExe_;
  std::string transcript_;
  std::string events_;
  std::string ready_;
  std::string logserverReady_;
  Process roomsim_;
  Process tavik_;
  Process logserver_;
  bool tavikEndChecked_ = true;  // nothing to check until Tavik is started
  std::vector<HWND> rooms_;
  std::vector<std::string> roomUsers_;  // the user list roomsim was given, top to bottom
  std::string roomName_;
  HWND room_ = nullptr;
  HWND box_ = nullptr;
  HWND users_ = nullptr;
  HWND tavikWindow_ = nullptr;
};

}  // namespace e2e
