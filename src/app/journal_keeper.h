// Keeps the operator's journal: every line a send handed to the room becomes a record once its
// outcome is known (written after the send, never while a line is typed), and the main
// window's status bar shows the attached room, the history of the nick in the nick box, and
// what became of the last line: a line not taken is shown at once, with the warning icon, and
// as a tray notification while the window is hidden. Prefs > "Keep &Journal" and
// "Clear Journal…" are handled here.
#pragma once

#include <string>
#include <vector>

#include "app/frm_cops.h"
#include "app/frm_journal.h"
#include "app/services.h"
#include "journal/journal.h"
#include "roomlink/room_link.h"
#include "ui/timer.h"
#include "ui/window_slot.h"

namespace app {

inline constexpr char kNoRoomFound[] = "No room found";
inline constexpr unsigned kLoaderTickMs = 1;
// A quarter of a megabyte a tick: a key or a click that comes while the index is being read
// waits for a few milliseconds at most.
inline constexpr std::size_t kLoaderPieceBytes = 256 * 1024;
// The history part while the index is still being read after start-up; the history follows
// by itself once it is read.
inline constexpr char kReadingJournal[] = "reading the journal\u2026";
inline constexpr char kClearJournalQuestion[] =
    "Remove every record of the journal? This cannot be undone.";

class JournalKeeper {
 public:
  JournalKeeper(const Services& services, SharedValues& values, FrmCops& cops,
                roomlink::RoomLink& room);

  // After the main window's first paint: the index starts to be read.
  void FirstShown() { loader.SetEnabled(!journal.Loaded()); }
  // The history line of `nick` in the attached room; empty for an empty nick; "bob: reading
  // the journal…" while the index is still being read (nothing waits for the read).
  std::string HistoryOf(const std::string& nick);
  // The status bar's words for one line's outcome: "Kick bob: taken".
  static std::string OutcomeText(const roomlink::LineDone& line, const journal::Note& note);
  // What a line lost in the room's box: "the room's window cannot show Cyrillic; lost: С п".
  static std::string LossText(const std::string& lost);

  journal::Journal journal;
  ui::WindowSlot<FrmJournal> frmJournal;
  // Reads the journal's index after the window is first shown, a piece a tick, and stops.
  ui::Timer loader;
  void OpenJournalWindow();

 private:
  void LinesDone(const std::vector<roomlink::LineDone>& lines);
  void ShowRoom();
  void ShowHistory();
  // The nick pop-up's first entry: the captured nick's history.
  void ShowMenuHistory();
  // Once the index is read: the history lines shown while it was being read, now in full.
  void IndexRead();
  void ToggleKeep();
  void Clear();
  void TellOfUnreadable();
  // The last outcome's part, with the warning icon (and a notification while in the tray).
  void ShowWarning(const std::string& text);

  Services services_;
  SharedValues& values_;
  FrmCops& cops_;
  roomlink::RoomLink& room_;
  bool historyWaits_ = false;  // a history line was asked for during the index's read
  std::string menuNick_;       // the nick of the nick pop-up's history entry
};

}  // namespace app
