// Parses roomsim's command line. Room options (--topic, --caption, --users, --mic,
// --close-mid-send) change the room named by the latest --room; given before any --room they
// set the defaults that every later room starts from (and the default room "Lobby" when no
// --room is given at all).
#include "options.h"

#include <cstdlib>

const char* const kUsage =
    "usage: roomsim [--room NAME [--topic TEXT] [--caption TEXT] [--users a,b,c] [--mic NICK]\n"
    "                            [--close-mid-send]]...\n"
    "               [--transcript PATH] [--ready-file PATH] [--events PATH]\n"
    "               [--empty-delay MS] [--never-empty] [--hang-after-show MS]\n"
    "               [--no-snapshot] [--unicode] [--selfcheck] [--help]\n";

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string RoomCaption(const RoomConfig& room) {
  if (!room.caption.empty()) return room.caption;
  if (room.hasTopic) return room.name + ", Topic: " + room.topic;
  return room.name + ": Video Chat Room";
}

namespace {

bool ParseMs(const std::string& text, int& out) {
  if (text.empty() || text.size() > 7) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  out = std::atoi(text.c_str());
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  RoomConfig defaults;
  bool anyRoom = false;
  auto current = [&]() -> RoomConfig& { return anyRoom ? out.rooms.back() : defaults; };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help") {
      out.help = true;
    } else if (arg == "--never-empty") {
      out.neverEmpty = true;
    } else if (arg == "--no-snapshot") {
      out.noSnapshot = true;
    } else if (arg == "--unicode") {
      out.unicode = true;
    } else if (arg == "--selfcheck") {
      out.selfcheck = true;
    } else if (arg == "--room") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--room needs a non-empty name";
        return false;
      }
      out.rooms.push_back(defaults);
      out.rooms.back().name = v;
      anyRoom = true;
    } else if (arg == "--topic") {
      if (!value(current().topic)) return false;
      current().hasTopic = true;
    } else if (arg == "--caption") {
      if (!value(current().caption)) return false;
    } else if (arg == "--users") {
      if (!value(v)) return false;
      current().users = SplitList(v, ',');
    } else if (arg == "--mic") {
      if (!value(current().mic)) return false;
    } else if (arg == "--close-mid-send") {
      current().closeMidSend = true;
    } else if (arg == "--transcript") {
      if (!value(out.transcript)) return false;
    } else if (arg == "--ready-file") {
      if (!value(out.readyFile)) return false;
    } else if (arg == "--events") {
      if (!value(out.eventsFile)) return false;
    } else if (arg == "--empty-delay") {
      if (!value(v)) return false;
      if (!ParseMs(v, out.emptyDelayMs)) {
        error = "--empty-delay needs a whole number of milliseconds, not '" + v + "'";
        return false;
      }
    } else if (arg == "--hang-after-show") {
      if (!value(v)) return false;
      if (!ParseMs(v, out.hangAfterShowMs)) {
        error = "--hang-after-show needs a whole number of milliseconds, not '" + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (!anyRoom) out.rooms.push_back(defaults);
  return true;
}
