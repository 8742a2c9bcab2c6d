// One record of the operator's journal: a line Tavik handed to a room, what it was, for whom,
// why, and what became of it. Stored one record a line, tab-separated UTF-8 text that a
// spreadsheet opens, with a check at the end of each line so that a line torn or changed by
// hand is known and skipped:
//
//   time<TAB>room<TAB>action<TAB>nick<TAB>reason<TAB>outcome<TAB>follows<TAB>line<TAB>check
//   2027-01-03T17:05:02Z	Lobby	punish	bob	Spam	taken		/punish bob 2h 2h
//   5d41402a
//
// A tab, a line end or a backslash inside a field is written \t, \n, \r or \\.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace journal {

enum class Action : std::uint8_t {
  Kick,
  Punish,
  Ban,
  BanAddress,
  Warn,
  Unpunish,
  Ad,
  Global,
  Topic,
  Status,
  OpList,
  Other,
};
inline constexpr int kActionCount = 12;

enum class Outcome : std::uint8_t {
  Taken,      // the room took the line
  LeftInBox,  // not taken: the line may still be in the room's box
  NotTyped,   // not typed, because a line before it was not taken
  NoRoom,     // no room (or no message box) to type into
};
inline constexpr int kOutcomeCount = 4;

struct Record {
  std::int64_t time = 0;  // seconds since 1970, UTC
  std::string room;
  Action action = Action::Other;
  std::string nick;
  std::string reason;
  std::string line;
  Outcome outcome = Outcome::Taken;
  // For a follow-up kick: the punish or ban it follows, as "punish 2027-01-03T17:05:02Z".
  std::string follows;
};

// What the sender knows of a line beyond its text; a line sent without one is described from
// its text (Describe).
struct Note {
  Action action = Action::Other;
  std::string nick;
  std::string reason;
  bool followUp = false;  // a kick that follows a punish or a ban of the same nick
};

// The longest line the reader takes; a longer one is counted as unreadable.
inline constexpr std::size_t kMaxLineBytes = 16384;
inline constexpr char kHeader[] = "time\troom\taction\tnick\treason\toutcome\tfollows\tline\tcheck";

// The words of the file and of the journal window ("kick", "ban by address", ...).
const char* ActionWord(Action action);
std::optional<Action> ActionFromWord(std::string_view word);
const char* OutcomeWord(Outcome outcome);  // "taken", "left in the room's box", ...
std::optional<Outcome> OutcomeFromWord(std::string_view word);

// "2027-01-03T17:05:02Z"; nothing when the text is not exactly such a time.
std::string TimeText(std::int64_t utc);
std::optional<std::int64_t> TimeFromText(std::string_view text);
// The month file a record of `utc` goes to: "2027-01.tsv"; and whether a name is one.
std::string MonthFile(std::int64_t utc);
bool IsMonthFile(std::string_view name);

// The record as one line of the file, its line end included.
std::string FormatLine(const Record& record);
// A line of the file (without its line end) back as a record; nothing when it is not one
// (torn, changed, not UTF-8, too long, or the header).
std::optional<Record> ParseLine(std::string_view line);

// What a line the room was given is, from its text alone: the commands' words, and the nick
// that follows them.
Note Describe(std::string_view line);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace journal
