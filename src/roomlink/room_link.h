// The one road to the chat room: finding the room window, typing a line into its message box
// and pressing Send until the box is empty, taking a nick the operator addressed in the
// client's user menu, and reading who holds the microphone. Everything goes through the
// Desktop service, so the same logic runs against the real client and the simulated one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journal/record.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "roomlink/watching.h"
#include "ui/control.h"
#include "ui/host.h"

namespace roomlink {

// What the room link looks for in the chat client's windows.
inline constexpr char kRoomMarker[] = ": Video Chat Room";
inline constexpr char kTopicMarker[] = ", Topic: ";
inline constexpr char kMessageBoxClass[] = "Edit";
inline constexpr char kSendCaption[] = "&Send";
inline constexpr int kCaptionBuffer = 255;
inline constexpr int kCaptionExamined = 57;
inline constexpr int kNickBuffer = 42;
inline constexpr int kMicHolderChild = 26;
inline constexpr int kMicHolderBuffer = 40;
inline constexpr std::intptr_t kClickPoint = 0x90009;  // x = 9, y = 9 inside the button
inline constexpr platform::Ticks kWaitStepMs = 10;
inline constexpr platform::Ticks kCaptureWindowMs = 1500;
// Bounds of our own: a client that never shows the typed line, or never takes it, is given up
// on; the line then stays in its box for the operator.
inline constexpr platform::Ticks kShowLimitMs = 1000;
inline constexpr platform::Ticks kPressLimitMs = 5000;
// No desktop has this many top-level windows; a walk that gets this far is going round in
// circles (the Z order changed under it).
inline constexpr int kMaxTopLevelWalk = 65536;

// What became of a line handed to SendText.
enum class Sent {
  Taken,     // typed (and, when asked, sent: the client emptied the box)
  Queued,    // another line is being sent; this one goes out, in order, right after it
  NotTaken,  // no room, a window that went away, a client that did not answer or refused
};

// Told once after a send in which a line asked for meanwhile (queued) did not reach the room:
// when a line is not taken, none behind it is typed over it.
inline constexpr char kLinesNotSentHead[] = "These lines did not reach the room:";
inline constexpr char kFirstLeftInBox[] = "The first of them is still in the room's message box.";

inline constexpr char kHigherRightsMessage[] =
    "The chat client runs with higher rights than Tavik (it was started as administrator), so "
    "Windows does not let Tavik type into its room.\r\nStart the chat client without "
    "administrator rights.";

// A line handed to the room that was meant to be sent, once its outcome is known: what the
// journal keeps. Lines only typed for the operator to finish are none.
struct LineDone {
  std::string text;  // as the room's box held it
  // The characters of the line the room's box could not hold (an ANSI window given another
  // script), each once, in order; empty when it held the line whole.
  std::string lost;
  std::optional<journal::Note> note;  // nothing: the line says what it is
  journal::Outcome outcome;
  std::string room;  // the room's name as its window's caption gave it
};

// The characters of `meant` that do not occur in `held` (the box's text read back), each once,
// in the order of the line; empty when the box holds the line as meant, or reads as empty (its
// text does not show yet: nothing to judge by).
std::string LostCharacters(const std::string& meant, const std::string& held);

class RoomLink {
 public:
  // Watching is held off while a line is typed or a nick is taken; the nick box is the main
  // window's.
  RoomLink(platform::Desktop& desktop, platform::Clock& clock, ui::Host& host, Watching& watching,
           ui::TextBox& nickBox);

  // Called after a nick was taken into the nick box (the tray shows it when hidden there).
  std::function<void(const std::string& nick)> onNickTaken;
  // Called after a send, outside its hold, with the lines it sent or gave up on, in order.
  std::function<void(const std::vector<LineDone>& lines)> onLinesDone;
  // Called when the attached room's name changed (another room, or none).
  std::function<void()> onRoomChanged;
  // Called with a word for the operator about a line: one refused before it was typed (no
  // nick, a bad address), or one the room's box could not hold whole.
  std::function<void(const std::string& notice)> onNotice;
  void Tell(const std::string& notice) {
    if (onNotice) onNotice(notice);
  }

  void FindRoomWindow();
  platform::Window FindRoomChild(const std::string& name, bool byClass);
  // After a 10 ms wait: whether the box is empty; nothing when it is gone or does not answer.
  std::optional<bool> WaitForEmptyBox(platform::Window box);
  std::string ReadAddressedNick(platform::Window box);
  bool CaptureNick();
  // Tries CaptureNick for up to 1.5 s, in short waits. A line asked for meanwhile waits, as
  // during a send, and goes out after it.
  void WaitForNick();
  // Types `text` into the room's box and, with `send`, presses Send until the box is empty;
  // `clearAllText` empties the box instead. A call made while another line is being sent
  // (from a timer or a click handled inside its waits) leaves the box alone: its line is
  // queued and sent in order as soon as the current one ends. When a line is not taken, the
  // lines queued behind it are not typed over it; the operator is told of them once the send
  // has ended.
  // `note` says what the line is, for the journal, when the sender knows more than its text.
  Sent SendText(const std::string& text, bool clearAllText, bool send,
                std::optional<journal::Note> note = std::nullopt);
  bool Sending() const { return busy_; }
  void FindMicHolder();

  platform::Window RoomWindow = 0;
  platform::ProcessId RoomProcessId = 0;
  std::string MicNick;
  std::string PreviousNick;  // the nick box before the last capture
  std::string RoomName;      // the attached room's name; empty when none is attached

 private:
  struct Line {
    std::string text;
    bool clearAllText;
    bool send;
    std::optional<journal::Note> note;
  };
  // What became of one line: NotTaken is split in two, for the line that may still be in
  // the room's box.
  enum class Outcome { Taken, NotTyped, LeftInBox };
  Outcome SendOne(const Line& line);
  // Sends the queue in order; at the first line not taken, the rest are dropped untyped and
  // kept for the notice.
  void SendQueued(bool stopped);
  void TellOfLinesNotSent();
  // Keeps what became of a line meant to be sent, for onLinesDone; hands them on when the
  // send is over.
  void Done(const Line& line, journal::Outcome outcome);
  void HandOnDone();
  bool PressSend(platform::Window box, platform::Window button);
  // The box's text length: nothing when the box is gone or its program does not answer.
  std::optional<std::int64_t> BoxLength(platform::Window box);
  bool Failed(platform::Reply reply);
  void TellOfHigherRights();

  platform::Desktop& desktop_;
  platform::Clock& clock_;
  ui::Host& host_;
  Watching& watching_;
  ui::TextBox& nickBox_;
  std::deque<Line> queue_;
  bool busy_ = false;  // a line is being sent or a nick taken: new lines queue
  // The lines of this send that did not reach the room, in order, and whether the first is
  // still in the room's box.
  struct NotSent {
    std::string text;
    bool queued;  // its caller was told Queued, so this notice is its only word
  };
  std::vector<NotSent> notSent_;
  std::vector<LineDone> done_;
  // The last typed line as the room's box read back, and what it lost: for its Done.
  std::string held_;
  std::string lost_;
  bool firstLeftInBox_ = false;
  bool refused_ = false;       // this attachment's client dropped our messages
  bool toldOfRights_ = false;  // the operator has been told, for this attachment
};

}  // namespace roomlink
