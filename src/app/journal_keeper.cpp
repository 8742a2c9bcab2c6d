#include "app/journal_keeper.h"

#include "common/product.h"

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

}  // namespace

JournalKeeper::JournalKeeper(const Services& services, SharedValues& values, FrmCops& cops,
                             roomlink::RoomLink& room)
    : journal(services.journalFiles),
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
    TellOfUnreadable();
  };
  CopsMenus& m = cops_.menus;
  // The nick pop-up's first entry shows the captured nick's history.
  m.MnuUsersHistory.SetEnabled(false);
  auto taken = std::move(room_.onNickTaken);
  room_.onNickTaken = [this, taken = std::move(taken)](const std::string& nick) {
    cops_.menus.MnuUsersHistory.SetCaption(MenuText(HistoryOf(nick)));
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

std::string JournalKeeper::HistoryOf(const std::string& nick) {
  if (nick.empty()) return "";
  const std::string line =
      journal.HistoryLine(nick, room_.RoomName, services_.journalFiles.UtcNow());
  TellOfUnreadable();
  return line;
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
    if (!warning) {
      shown = OutcomeText(line, note);
      warning = !taken;
    }
    if (!keep) continue;
    journal::Record record;
    record.time = now;
    record.room = line.room;
    record.action = note.action;
    record.nick = note.nick;
    record.reason = note.reason;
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
    return std::make_unique<FrmJournal>(journal, services_.journalFiles, services_.settings,
                                        services_.host);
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
  if (!journal.Clear()) {
    services_.host.MsgBox("Some of the journal's files could not be removed from " +
                              services_.journalFiles.Folder() + ".",
                          ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  }
  ShowHistory();
}

}  // namespace app
