// Command-line options of roomsim. Parsing is plain C++ on already-converted strings (ANSI, or
// UTF-8 with --unicode) so it stays free of window code; roomsim_main turns the wide command
// line into these strings.
// An unknown option, or an option missing its value, is a usage error: roomsim prints it on
// stderr and exits with code 2, so a misspelt option in a test fails loudly instead of silently
// running a different client. Two options are faults a real client shows now and then, so tests
// can see what Tavik does then: a client that stops answering for a while, and a room that
// closes while a line is being typed into it.
#pragma once

#include <string>
#include <vector>

struct RoomConfig {
  std::string name = "Lobby";
  std::string topic;
  bool hasTopic = false;
  std::string caption;  // when set, used verbatim as the room window's caption
  std::vector<std::string> users{"alice", "bob", "carol", "dave"};
  std::string mic;
  bool closeMidSend = false;  // the room closes the first time its box is given a line
};

struct Options {
  std::vector<RoomConfig> rooms;  // never empty after a successful parse
  std::string transcript;         // received lines and snapshots; empty = none written
  std::string readyFile;          // written once every window exists
  std::string eventsFile;         // what the Send and Snap buttons saw, one event a line
  int emptyDelayMs = 0;           // 0 = the box empties at once when a line is taken
  bool neverEmpty = false;        // refuse every line: nothing recorded, the box keeps its text
  int hangAfterShowMs = 0;        // 0 = none; else the UI thread stops answering this long, once
                                  // per room, right after its box is first given a line
  bool noSnapshot = false;        // do not open the snapshot window
  bool unicode = false;           // Unicode windows, UTF-8 strings and files (see text_mode.h)
  bool selfcheck = false;         // verify the window layout, print it, exit 0 (good) or 1
  bool help = false;              // print the usage and exit 0
};

// Returns false with a message in `error` on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The caption a room window gets: "NAME: Video Chat Room", or "NAME, Topic: TEXT" when a topic
// was given, or the verbatim --caption.
std::string RoomCaption(const RoomConfig& room);

std::vector<std::string> SplitList(const std::string& text, char separator);

extern const char* const kUsage;
