// The journal's index, its reads and writes, and the history line.
#include "journal/journal.h"

#include <algorithm>
#include <array>
#include <limits>

namespace journal {
namespace {

std::uint32_t StoredTime(std::int64_t t) {
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(t, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The history's kinds in the order an operator escalates, with their plurals.
struct Kind {
  Action action;
  const char* one;
  const char* many;
};
constexpr Kind kKinds[] = {
    {Action::Warn, "warn", "warns"},
    {Action::Kick, "kick", "kicks"},
    {Action::Punish, "punish", "punishes"},
    {Action::Ban, "ban", "bans"},
    {Action::BanAddress, "ban by address", "bans by address"},
    {Action::Unpunish, "unpunish", "unpunishes"},
    {Action::Status, "status change", "status changes"},
    {Action::OpList, "op list change", "op list changes"},
    {Action::Ad, "ad", "ads"},
    {Action::Global, "global message", "global messages"},
    {Action::Topic, "topic", "topics"},
    {Action::Other, "other command", "other commands"},
};

std::string Age(std::int64_t seconds) {
  auto count = [](std::int64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s") + " ago";
  };
  if (seconds < 60) return "just now";
  if (seconds < 3600) return count(seconds / 60, "minute");
  if (seconds < kDay) return count(seconds / 3600, "hour");
  return count(seconds / kDay, "day");
}

}  // namespace

std::string NickKey(std::string_view nick) {
  std::string key(nick);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::size_t Journal::SlotOf(std::string_view key) const {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const std::size_t mask = nickSlots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t taken = nickSlots_[slot];
    if (taken == 0 || KeyOf(taken - 1) == key) return slot;
  }
}

std::string_view Journal::KeyOf(std::uint32_t id) const {
  const std::uint32_t from = id == 0 ? 0 : nickKeyEnds_[id - 1];
  return std::string_view(nickKeys_).substr(from, nickKeyEnds_[id] - from);
}

std::uint32_t Journal::FindNick(std::string_view nick) const {
  if (nickSlots_.empty()) return kNone;
  const std::uint32_t taken = nickSlots_[SlotOf(NickKey(nick))];
  return taken == 0 ? kNone : taken - 1;
}

std::uint32_t Journal::NickId(std::string_view nick) {
  const std::string key = NickKey(nick);
  if (nickSlots_.empty()) nickSlots_.assign(1024, 0);
  std::size_t slot = SlotOf(key);
  if (nickSlots_[slot] != 0) return nickSlots_[slot] - 1;
  const auto id = static_cast<std::uint32_t>(lastOfNick_.size());
  nickKeys_ += key;
  nickKeyEnds_.push_back(static_cast<std::uint32_t>(nickKeys_.size()));
  lastOfNick_.push_back(kNone);
  if (2 * (id + 1) > nickSlots_.size()) {
    // More than half full: twice the slots, every nick placed again.
    nickSlots_.assign(2 * nickSlots_.size(), 0);
    for (std::uint32_t other = 0; other <= id; ++other)
      nickSlots_[SlotOf(KeyOf(other))] = other + 1;
  } else {
    nickSlots_[slot] = id + 1;
  }
  return id;
}

std::uint16_t Journal::RoomId(std::string_view room) {
  for (std::size_t i = 0; i < rooms_.size(); ++i) {
    if (rooms_[i] == room) return static_cast<std::uint16_t>(i);
  }
  // More rooms than an index holds share the last place (their name is still in the file).
  if (rooms_.size() == std::numeric_limits<std::uint16_t>::max())
    return static_cast<std::uint16_t>(rooms_.size() - 1);
  rooms_.emplace_back(room);
  return static_cast<std::uint16_t>(rooms_.size() - 1);
}

std::uint16_t Journal::FileId(const std::string& name) {
  for (std::size_t i = 0; i < files_list_.size(); ++i) {
    if (files_list_[i].name == name) return static_cast<std::uint16_t>(i);
  }
  files_list_.push_back({name, files_.Size(name).value_or(0), true});
  return static_cast<std::uint16_t>(files_list_.size() - 1);
}

void Journal::Index(const Record& record, std::uint16_t file, std::uint64_t offset,
                    std::size_t length) {
  if (offset > std::numeric_limits<std::uint32_t>::max()) {
    ++unreadable_;  // beyond what a month of records reaches
    return;
  }
  const std::uint32_t nick = NickId(record.nick);
  entries_.push_back({StoredTime(record.time), nick, static_cast<std::uint32_t>(offset),
                      RoomId(record.room), file, static_cast<std::uint16_t>(length), record.action,
                      record.outcome, lastOfNick_[nick]});
  lastOfNick_[nick] = static_cast<std::uint32_t>(entries_.size() - 1);
}

void Journal::Load() {
  while (!LoadSome(SIZE_MAX)) {
  }
}

bool Journal::LoadSome(std::size_t budget) {
  if (loaded_) return true;
  if (!loading_) {
    loading_ = std::make_unique<Loading>();
    std::vector<std::string>& names = loading_->names;
    names = files_.Names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return !IsMonthFile(n); }),
                names.end());
    std::sort(names.begin(), names.end());
    std::uint64_t bytes = 0;
    for (const std::string& name : names) bytes += files_.Size(name).value_or(0);
    entries_.reserve(static_cast<std::size_t>(bytes / 80));
  }
  Loading& l = *loading_;
  std::size_t read = 0;
  while (l.next < l.names.size()) {
    if (!l.inFile) {
      l.file = FileId(l.names[l.next]);
      l.at = l.lineStart = 0;
      l.carry.clear();
      l.skipping = false;
      l.inFile = true;
    }
    const std::string& name = l.names[l.next];
    while (l.at < files_list_[l.file].size) {
      if (read >= budget) return false;
      const auto piece = files_.ReadAt(name, l.at, pieceBytes_);
      if (!piece || piece->empty()) {
        ++unreadable_;  // the rest of the file could not be read
        files_list_[l.file].size = l.at;
        break;
      }
      IndexPiece(l, *piece);
      l.at += piece->size();
      read += piece->size();
    }
    // A last line without its end: whole when its check holds, else torn by a write that did
    // not finish. Either way the next record starts on a line of its own.
    File& f = files_list_[l.file];
    f.endsWithLineEnd = l.carry.empty() && !l.skipping;
    if (!f.endsWithLineEnd) {
      if (auto record = l.skipping ? std::nullopt : ParseLine(l.carry)) {
        Index(*record, l.file, l.lineStart, l.carry.size());
      } else {
        ++unreadable_;
      }
    }
    l.inFile = false;
    ++l.next;
  }
  loading_.reset();
  unindexed_.clear();  // all in the index now
  loaded_ = true;
  // No shrink_to_fit here: copying a million entries would make this the one slow tick, and the
  // pages reserved beyond the last entry were never touched, so they take no memory.
  return true;
}

void Journal::IndexPiece(Loading& l, const std::string& piece) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = piece.find('\n', from);
    if (end == std::string::npos) {
      if (!l.skipping) {
        l.carry.append(piece, from, std::string::npos);
        if (l.carry.size() > kMaxLineBytes + 1) {
          l.carry.clear();
          l.skipping = true;
        }
      }
      return;
    }
    if (!l.skipping) {
      l.carry.append(piece, from, end - from);
      if (l.carry.size() > kMaxLineBytes + 1) l.skipping = true;
    }
    if (l.skipping) {
      ++unreadable_;
    } else if (auto record = ParseLine(l.carry)) {
      Index(*record, l.file, l.lineStart, l.carry.size());
    } else if (l.carry != kHeader && !l.carry.empty()) {
      ++unreadable_;
    }
    l.carry.clear();
    l.skipping = false;
    l.lineStart = l.at + end + 1;
    from = end + 1;
  }
}

int Journal::TakeUnreadable() {
  const int n = unreadable_;
  unreadable_ = 0;
  return n;
}

std::string Journal::FollowedAction(const Record& record) {
  auto follows = [&](Action action, Outcome outcome, std::string_view room) {
    return room == record.room && outcome == Outcome::Taken &&
           (action == Action::Punish || action == Action::Ban || action == Action::BanAddress);
  };
  // A follow-up comes a moment after what it follows: while the index is still being read,
  // that is among the records written since the read began. Only when it is not there must the
  // read finish first.
  const std::string key = NickKey(record.nick);
  for (auto it = unindexed_.rbegin(); it != unindexed_.rend(); ++it) {
    if (it->nick == key && follows(it->action, it->outcome, it->room))
      return std::string(ActionWord(it->action)) + " " + TimeText(it->time);
  }
  Load();
  const std::uint32_t id = FindNick(record.nick);
  for (std::uint32_t at = id == kNone ? kNone : lastOfNick_[id]; at != kNone;) {
    const Entry& e = entries_[at];
    at = e.previous;
    if (follows(e.action, e.outcome, rooms_[e.room]))
      return std::string(ActionWord(e.action)) + " " + TimeText(e.time);
  }
  return "";
}

bool Journal::LoaderWillRead(const std::string& name) {
  if (!loading_) LoadSome(0);   // starts the read: the files as they are now
  if (!loading_) return false;  // there was nothing to read
  std::vector<std::string>& names = loading_->names;
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) {
    names.push_back(name);  // a month file begun during the read
    return true;
  }
  return static_cast<std::size_t>(at - names.begin()) >= loading_->next;
}

bool Journal::Add(Record record, bool followUp) {
  if (followUp) record.follows = FollowedAction(record);
  const std::string name = MonthFile(record.time);
  // While the index is still being read, a record for a file the read has yet to reach (or to
  // finish) is only written: the read indexes it with the rest. Writing never waits for it.
  const bool readLater = !loaded_ && LoaderWillRead(name);
  const std::uint16_t file = FileId(name);
  File& f = files_list_[file];
  if (readLater && f.size > 0) {
    // The read has not yet seen how this file ends.
    const auto last = files_.ReadAt(name, f.size - 1, 1);
    f.endsWithLineEnd = last && *last == "\n";
  }
  std::string text = FormatLine(record);
  if (text.size() > kMaxLineBytes) return false;  // would not be read back
  std::string bytes = f.endsWithLineEnd ? text : "\n" + text;
  if (f.size == 0) bytes = std::string(kHeader) + "\n" + text;
  if (!files_.Append(name, bytes)) {
    // What reached the file is unknown: from now on the next record starts on a line of its own.
    f.size = files_.Size(name).value_or(f.size);
    f.endsWithLineEnd = false;
    return false;
  }
  const std::uint64_t lineStart = f.size + bytes.size() - text.size();
  f.size += bytes.size();
  f.endsWithLineEnd = true;
  if (readLater) {
    unindexed_.push_back(
        {NickKey(record.nick), record.room, record.action, record.outcome, record.time});
  } else {
    Index(record, file, lineStart, text.size() - 1);
  }
  return true;
}

std::optional<Record> Journal::At(std::size_t index) {
  if (index >= entries_.size()) return std::nullopt;
  const Entry& e = entries_[index];
  const auto bytes = files_.ReadAt(files_list_[e.file].name, e.offset, e.length);
  if (!bytes) return std::nullopt;
  return ParseLine(*bytes);
}

Journal::Brief Journal::BriefAt(std::size_t index) const {
  const Entry& e = entries_[index];
  return {e.time, e.action, e.outcome, rooms_[e.room]};
}

void Journal::ReadAll(const std::function<void(std::size_t, const Record&)>& onEach) {
  Load();
  // Each file's records by where their lines start.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> byFile(files_list_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    byFile[entries_[i].file].emplace_back(entries_[i].offset, static_cast<std::uint32_t>(i));
  }
  for (std::size_t f = 0; f < byFile.size(); ++f) {
    auto& wanted = byFile[f];
    std::sort(wanted.begin(), wanted.end());
    std::uint64_t pieceStart = 0;
    std::string piece;
    for (const auto& [offset, index] : wanted) {
      const Entry& e = entries_[index];
      if (offset < pieceStart || offset + e.length > pieceStart + piece.size()) {
        pieceStart = offset;
        piece =
            files_.ReadAt(files_list_[f].name, offset, std::max<std::size_t>(pieceBytes_, e.length))
                .value_or("");
      }
      if (offset + e.length > pieceStart + piece.size()) continue;  // no longer readable
      if (const auto record =
              ParseLine(std::string_view(piece).substr(offset - pieceStart, e.length))) {
        onEach(index, *record);
      }
    }
  }
}

std::string Journal::HistoryLine(std::string_view nick, std::string_view room, std::int64_t now) {
  Load();
  const std::string head = std::string(nick) + ": ";
  const std::string nothing = head + "nothing in " + std::to_string(kHistoryDays) + " days";
  const std::uint32_t id = FindNick(nick);
  if (id == kNone) return nothing;
  std::array<int, kActionCount> counts{};
  const Entry* last = nullptr;
  std::size_t lastIndex = 0;
  for (std::uint32_t at = lastOfNick_[id]; at != kNone;) {
    const Entry& e = entries_[at];
    if (now - static_cast<std::int64_t>(e.time) >= kHistoryDays * kDay) break;
    const std::uint32_t here = at;
    at = e.previous;
    if (e.outcome != Outcome::Taken) continue;
    if (!room.empty() && rooms_[e.room] != room) continue;
    ++counts[static_cast<int>(e.action)];
    if (!last) {
      last = &e;
      lastIndex = here;
    }
  }
  if (!last) return nothing;
  std::string text = head;
  bool first = true;
  for (const Kind& kind : kKinds) {
    const int n = counts[static_cast<int>(kind.action)];
    if (n == 0) continue;
    if (!first) text += ", ";
    first = false;
    text += std::to_string(n) + " " + (n == 1 ? kind.one : kind.many);
  }
  text += " in " + std::to_string(kHistoryDays) + " days; last: " + ActionWord(last->action);
  if (const auto record = At(lastIndex); record && !record->reason.empty()) {
    text += " \"" + record->reason + "\"";
  }
  return text + ", " + Age(now - static_cast<std::int64_t>(last->time));
}

bool Journal::Clear() {
  const bool removed = files_.RemoveAll();
  entries_.clear();
  entries_.shrink_to_fit();
  nickSlots_.clear();
  nickKeys_.clear();
  nickKeyEnds_.clear();
  lastOfNick_.clear();
  rooms_.clear();
  files_list_.clear();
  loading_.reset();
  unindexed_.clear();
  unreadable_ = 0;
  loaded_ = removed;  // a file that stayed is read again next time
  return removed;
}

}  // namespace journal
