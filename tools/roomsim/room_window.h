// The room window of the stand-in client and the state shared by all of roomsim's windows.
// Layout of a room's descendants, in the order EnumChildWindows reports them (1-based):
//   1 message box (Edit, multi-line)    2 "&Send" button          3 room text (ListBox)
//   4 user list (ListBox)               5 toolbar panel, 6-13 its eight buttons
//   14 video panel, 15-22 four video slots each followed by its nick caption
//   23 status panel, 24 user count, 25 "Talking:" label, 26 the mic holder's nick
// Tavik finds the box as the first direct "Edit" child, the button by its caption, and reads the
// mic holder as the 26th descendant, so the creation order below is load-bearing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "options.h"

struct SimContext {
  Options options;
  bool prefixRooms = false;  // more than one room: transcript lines start with "NAME> "
  void Record(const std::string& line) const;  // escaped, one transcript line
  void Event(const std::string& line) const;   // one line of the events file
};

struct Room {
  RoomConfig config;
  const SimContext* ctx = nullptr;
  HWND wnd = nullptr;
  HWND box = nullptr;
  HWND send = nullptr;
  HWND lines = nullptr;
  HWND users = nullptr;
  HWND mic = nullptr;
  bool pendingEmpty = false;  // a line was taken and the box empties when the timer fires
  std::string takenText;      // that line; a different text typed meanwhile is left alone
  HMENU openMenu = nullptr;   // the user menu while it is up
  std::string menuNick;       // whose menu it is
  bool menuShown = false;     // its entries' screen rectangles have been logged
  bool lineShown = false;     // the box has been given a non-empty text (the faults act once)
};

bool RegisterRoomClass(HINSTANCE instance);
// Creates the (hidden) window of `room`; `index` only staggers the position.
HWND CreateRoomWindow(HINSTANCE instance, Room& room, int index);

// Every descendant of `parent`, in EnumChildWindows order.
std::vector<HWND> Descendants(HWND parent);
// Checks the layout Tavik relies on; appends a readable listing to `report`.
bool CheckRoomLayout(const Room& room, std::string& report);
