#include "app/journal_keeper.h"

#include <algorithm>

#include "common/product.h"
#include "common/text.h"

namespace app {
namespace {

constexpr std::size_t kRoomPart = 0;
constexpr std::size_t kHistoryPart = 1;
constexpr std::size_t kOutcomePart = 2;

// "Kick", "Ban by address", ...: the action's word with a capital.
std::string Capitalised(journal::Action action) {
  std::string word = journal::ActionWord(action);
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// A menu entry shows `text` as it stands: an ampersand is no access key.
std::string MenuText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// The scripts of `lost`, by name where its characters have one: "Cyrillic", "Greek and
// Cyrillic"; "some characters" for the rest.
std::string ScriptsOf(const std::string& lost) {
  struct Script {
    char32_t first, last;
    const char* name;
  };
  static constexpr Script kScripts[] = {
      {0x0370, 0x03FF, "Greek"},         {0x0400, 0x052F, "Cyrillic"},
      {0x0530, 0x058F, "Armenian"},      {0x0590, 0x05FF, "Hebrew"},
      {0x0600, 0x06FF, "Arabic"},        {0x0900, 0x097F, "Devanagari"},
      {0x0E00, 0x0E7F, "Thai"},          {0x10A0, 0x10FF, "Georgian"},
      {0x3040, 0x30FF, "Japanese kana"}, {0x4E00, 0x9FFF, "Chinese characters"},
      {0xAC00, 0xD7AF, "Korean"},        {0x1F000, 0x1FAFF, "emoji"},
  };
  std::vector<std::string> names;
  bool other = false;
  for (std::size_t at = 0; at < lost.size();) {
    const char32_t c = text::NextCharacter(lost, at);
    const char* name = nullptr;
    for (const Script& script : kScripts) {
      if (c >= script.first && c <= script.last) name = script.name;
    }
    if (!name) {
      other = true;
    } else if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  if (other) names.push_back(names.empty() ? "some characters" : "some other characters");
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

std::string JournalKeeper::LossText(const std::string& lost) {
  std::string spaced;
  for (std::size_t at = 0; at < lost.size();) {
    const std::size_t from = at;
    text::NextCharacter(lost, at);
    if (!spaced.empty()) spaced += ' ';
    spaced.append(lost, from, at - from);
  }
  return "the room's window cannot show " + ScriptsOf(lost) + "; lost: " + spaced;
}

JournalKeeper::JournalKeeper(const Services& services, SharedValues& values, FrmCops& cops,
                             roomlink::RoomLink& room)
    : journal(services.journalFiles, kLoaderPieceBytes),
      frmJournal(services.host),
      loader(cops, "JournalLoader", kLoaderTickMs),
      services_(services),
      values_(values),
      cops_(cops),
      room_(room) {
  room_.onLinesDone = [this](const std::vector<roomlink::LineDone>& lines) { LinesDone(lines); };
  room_.onNotice = [this](const std::string& notice) { ShowWarning(notice); };
  room_.onRoomChanged = [this] {
    ShowRoom();
    ShowHistory();
  };
  auto before = std::move(cops_.txtName.onChange);
  cops_.txtName.onChange = [this, before = std::move(before)] {
    if (before) before();
    ShowHistory();
  };
  loader.onTimer = [this] {
    if (!journal.LoadSome(kLoaderPieceBytes)) return;
    loader.SetEnabled(false);
    IndexRead();
  };
  CopsMenus& m = cops_.menus;
  // The nick pop-up's first entry shows the captured nick's history.
  m.MnuUsersHistory.SetEnabled(false);
  auto taken = std::move(room_.onNickTaken);
  room_.onNickTaken = [this, taken = std::move(taken)](const std::string& nick) {
    menuNick_ = nick;
    ShowMenuHistory();
    if (taken) taken(nick);
  };
  m.adv.mnuJournal.onClick = [this] { OpenJournalWindow(); };
  m.advCopy.mnuJournal.onClick = [this] { OpenJournalWindow(); };
  m.mnuKeepJournal.SetChecked(services_.Stored().On(setting::kKeepJournal));
  m.mnuKeepJournal.onClick = [this] { ToggleKeep(); };
  m.mnuClearJournal.onClick = [this] { Clear(); };
  ShowRoom();
}

void JournalKeeper::ShowRoom() {
  cops_.status.SetPart(
      kRoomPart, room_.RoomName.empty() && room_.RoomWindow == 0 ? kNoRoomFound : room_.RoomName);
}

void JournalKeeper::IndexRead() {
  if (historyWaits_) {
    historyWaits_ = false;
    ShowHistory();
    if (!menuNick_.empty()) ShowMenuHistory();
  }
  TellOfUnreadable();
}

std::string JournalKeeper::HistoryOf(const std::string& nick) {
  if (nick.empty()) return "";
  if (!journal.Loaded()) {
    historyWaits_ = true;
    return nick + ": " + kReadingJournal;
  }
  const std::string line =
      journal.HistoryLine(nick, room_.RoomName, services_.journalFiles.UtcNow());
  TellOfUnreadable();
  return line;
}

void JournalKeeper::ShowMenuHistory() {
  cops_.menus.MnuUsersHistory.SetCaption(MenuText(HistoryOf(menuNick_)));
}

void JournalKeeper::ShowHistory() {
  const std::string line = HistoryOf(cops_.txtName.Text());
  cops_.status.SetPart(kHistoryPart, line);
  cops_.status.SetToolTip(line);
}

std::string JournalKeeper::OutcomeText(const roomlink::LineDone& line, const journal::Note& note) {
  std::string text = Capitalised(note.action);
  if (!note.nick.empty()) text += " " + note.nick;
  switch (line.outcome) {
    case journal::Outcome::Taken:
      return text + ": taken";
    case journal::Outcome::LeftInBox:
      return text + ": NOT taken, still in the room's box";
    case journal::Outcome::NotTyped:
      return text + ": NOT typed, a line before it was not taken";
    case journal::Outcome::NoRoom:
      break;
  }
  return text + ": NOT typed, no room to type into";
}

void JournalKeeper::LinesDone(const std::vector<roomlink::LineDone>& lines) {
  const bool keep = cops_.menus.mnuKeepJournal.Checked();
  const std::int64_t now = services_.journalFiles.UtcNow();
  std::string shown;
  bool warning = false;
  int unwritten = 0;
  for (const roomlink::LineDone& line : lines) {
    const journal::Note note = line.note ? *line.note : journal::Describe(line.text);
    const bool taken = line.outcome == journal::Outcome::Taken;
    // The first line not taken is the one the operator must see; else the last line.
    const std::string loss = line.lost.empty() ? "" : LossText(line.lost);
    if (!warning) {
      shown = OutcomeText(line, note);
      if (!loss.empty()) shown += ", but " + loss;
      warning = !taken || !loss.empty();
    }
    if (!keep) continue;
    journal::Record record;
    record.time = now;
    record.room = line.room;
    record.action = note.action;
    record.nick = note.nick;
    record.reason = note.reason;
    // The line is kept as the room had it; the reason says what it lost.
    if (!loss.empty()) record.reason += (record.reason.empty() ? "(" : " (") + loss + ")";
    record.line = line.text;
    record.outcome = line.outcome;
    if (!journal.Add(record, note.followUp)) {
      ++unwritten;
    } else if (FrmJournal* window = frmJournal.Get()) {
      window->Added(record);
    }
  }
  if (unwritten > 0) {
    shown += "; the journal could not be written in " + services_.journalFiles.Folder();
    warning = true;
  }
  cops_.status.SetPart(kOutcomePart, shown, warning);
  if (warning && values_.InTray) services_.tray.Notify(product::kTitle, shown);
  ShowHistory();
  TellOfUnreadable();
}

void JournalKeeper::OpenJournalWindow() {
  FrmJournal& window = frmJournal.Open([this] {
    auto made = std::make_unique<FrmJournal>(journal, services_.journalFiles, services_.settings,
                                             services_.host);
    made->owner = &cops_;
    return made;
  });
  services_.host.Show(window);
  TellOfUnreadable();
}

void JournalKeeper::TellOfUnreadable() {
  const int n = journal.TakeUnreadable();
  if (n == 0) return;
  const std::string text = std::to_string(n) + (n == 1 ? " line" : " lines") +
                           " of the journal could not be read and " + (n == 1 ? "was" : "were") +
                           " skipped";
  ShowWarning(text);
}

void JournalKeeper::ShowWarning(const std::string& text) {
  cops_.status.SetPart(kOutcomePart, text, true);
  if (values_.InTray) services_.tray.Notify(product::kTitle, text);
}

void JournalKeeper::ToggleKeep() {
  setting::Store store = services_.Stored();
  cops_.menus.mnuKeepJournal.SetChecked(
      store.SetOn(setting::kKeepJournal, !cops_.menus.mnuKeepJournal.Checked()));
}

void JournalKeeper::Clear() {
  if (services_.host.MsgBox(kClearJournalQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::Question,
                            product::kTitle) != ui::MsgResult::Yes) {
    return;
  }
  frmJournal.Close();
  const bool removed = journal.Clear();
  // Whatever stayed is read again, as after start-up.
  if (!journal.Loaded()) loader.SetEnabled(true);
  if (!removed) {
    services_.host.MsgBox("Some of the journal's files could not be removed from " +
                              services_.journalFiles.Folder() + ".",
                          ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  }
  ShowHistory();
}

}  // namespace app
