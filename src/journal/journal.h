// The operator's journal: every line Tavik handed to a room, kept with its outcome in month
// files of records (journal/record.h), and an index of them small enough for a million: each
// record is 20 bytes in memory (time, nick, room, action, outcome and where its line is in
// its file), with a list of record numbers per nick; the texts stay on the disk and are read
// back only for the records shown.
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
#include <unordered_map>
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
  // it could not be written.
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
  };
  static_assert(sizeof(Entry) == 20);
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
  void IndexPiece(Loading& loading, const std::string& piece);
  void Index(const Record& record, std::uint16_t file, std::uint64_t offset, std::size_t length);
  std::uint32_t NickId(std::string_view nick);
  std::uint16_t RoomId(std::string_view room);
  std::uint16_t FileId(const std::string& name);

  platform::JournalFiles& files_;
  std::size_t pieceBytes_;
  bool loaded_ = false;
  std::unique_ptr<Loading> loading_;
  int unreadable_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::uint32_t> nickIds_;  // by the nick in lower case
  std::vector<std::vector<std::uint32_t>> byNick_;          // record numbers, oldest first
  std::vector<std::string> rooms_;
  std::vector<File> files_list_;
};

// The nick as the journal compares it: ASCII letters in lower case.
std::string NickKey(std::string_view nick);

}  // namespace journal
