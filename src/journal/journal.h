// The operator's journal: every line Tavik handed to a room, kept with its outcome in month
// files of records (journal/record.h), and an index of them small enough for a million: each
// record is 24 bytes in memory (time, nick, room, action, outcome, where its line is in its
// file, and the same nick's record before it); the texts stay on the disk and are read back
// only for the records shown.
//
// The index lives in a few flat arrays that grow by doubling, never in a small block a nick or
// a record: a million records read among the parser's short-lived strings would otherwise leave
// thousands of small holes in the C runtime's heap, and under Wine every later allocation of
// the whole program (its menus' and windows' too) walks them.
//
// Files are only ever appended to. The reader skips what is not a record (a torn last line,
// one changed by hand, garbage, an over-long line) and counts it; the next record written after
// a torn last line starts on a line of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/record.h"
#include "platform/journal_files.h"

namespace journal {

inline constexpr std::int64_t kDay = 86400;
inline constexpr int kHistoryDays = 30;
inline constexpr std::size_t kReadPiece = 1 << 20;

class Journal {
 public:
  // The files are read in pieces of `pieceBytes` (a megabyte unless told; the program reads
  // a quarter of one a tick, tests cut them smaller).
  explicit Journal(platform::JournalFiles& files, std::size_t pieceBytes = kReadPiece)
      : files_(files), pieceBytes_(std::max<std::size_t>(pieceBytes, 1)) {}

  // Reads the files into the index (once; later calls do nothing).
  void Load();
  // Reads about `budget` bytes more of the files into the index; true once all are read. The
  // program reads the index this way after start-up, a piece a timer tick, so that neither
  // the start nor the first capture waits for a large journal.
  bool LoadSome(std::size_t budget);
  bool Loaded() const { return loaded_; }
  // How many lines of the files could not be read and have not been told of yet; told once.
  int TakeUnreadable();

  // Writes one record (and a follow-up's link to what it follows) and flushes it. False when
  // it could not be written. It does not wait for the index's read: a record written during
  // the read is indexed by it, so Count() and HistoryLine have it once the read is done.
  bool Add(Record record, bool followUp);

  // "bob: 2 warns, 1 kick in 30 days; last: kick \"Spam\", 3 days ago": what the journal holds
  // for `nick` (any case) in `room` (every room when empty) in the 30 days before `now`.
  std::string HistoryLine(std::string_view nick, std::string_view room, std::int64_t now);

  std::size_t Count() const { return entries_.size(); }
  // The record at `index` (0 the oldest).
  std::optional<Record> At(std::size_t index);
  // What the index holds of a record, without reading its line.
  struct Brief {
    std::int64_t time;
    Action action;
    Outcome outcome;
    const std::string& room;
  };
  Brief BriefAt(std::size_t index) const;
  // Every record, oldest first, with its index, read file by file in large pieces.
  void ReadAll(const std::function<void(std::size_t index, const Record& record)>& onEach);

  // Removes the files; the index empties with them.
  bool Clear();

 private:
  struct Entry {
    std::uint32_t time;
    std::uint32_t nick;
    std::uint32_t offset;
    std::uint16_t room;
    std::uint16_t file;
    std::uint16_t length;
    Action action;
    Outcome outcome;
    std::uint32_t previous;  // the same nick's record before this one, or kNone
  };
  static_assert(sizeof(Entry) == 24);
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  struct File {
    std::string name;
    std::uint64_t size;
    bool endsWithLineEnd;
  };

  // Where a reading of the files stands between two LoadSome calls.
  struct Loading {
    std::vector<std::string> names;  // the month files, oldest first
    std::size_t next = 0;            // the file being read
    bool inFile = false;
    std::uint16_t file = 0;
    std::uint64_t at = 0;         // where its next piece starts
    std::uint64_t lineStart = 0;  // where the line in `carry` starts
    std::string carry;            // the start of a line the last piece cut
    bool skipping = false;        // inside an over-long line, up to its end
  };
  // What a record written since the read began, and not yet indexed, still needs of itself.
  struct Unindexed {
    std::string nick;  // NickKey
    std::string room;
    Action action;
    Outcome outcome;
    std::int64_t time;
  };
  // "punish 2027-01-03T17:05:00Z": the taken punish or ban of the nick in the room that a
  // follow-up kick follows, or nothing.
  std::string FollowedAction(const Record& record);
  // Whether the index's read, still going, has yet to read (or finish) the file `name`.
  bool LoaderWillRead(const std::string& name);
  void IndexPiece(Loading& loading, const std::string& piece);
  void Index(const Record& record, std::uint16_t file, std::uint64_t offset, std::size_t length);
  // The nick's number, made for a nick not seen before; FindNick says kNone for those.
  std::uint32_t NickId(std::string_view nick);
  std::uint32_t FindNick(std::string_view nick) const;
  // The slot of `key` (lower case) in nickSlots_: its own, or the empty one it would take.
  std::size_t SlotOf(std::string_view key) const;
  std::string_view KeyOf(std::uint32_t id) const;
  std::uint16_t RoomId(std::string_view room);
  std::uint16_t FileId(const std::string& name);

  platform::JournalFiles& files_;
  std::size_t pieceBytes_;
  bool loaded_ = false;
  std::unique_ptr<Loading> loading_;
  std::vector<Unindexed> unindexed_;
  int unreadable_ = 0;
  std::vector<Entry> entries_;
  // The nicks: a table of open addressing (each slot a nick's number + 1, 0 when empty, at
  // most half of them taken) over their keys, which lie end to end in nickKeys_.
  std::vector<std::uint32_t> nickSlots_;
  std::string nickKeys_;
  std::vector<std::uint32_t> nickKeyEnds_;  // where each nick's key ends in nickKeys_
  std::vector<std::uint32_t> lastOfNick_;   // each nick's latest record, or kNone
  std::vector<std::string> rooms_;
  std::vector<File> files_list_;
};

// The nick as the journal compares it: ASCII letters in lower case.
std::string NickKey(std::string_view nick);

}  // namespace journal
