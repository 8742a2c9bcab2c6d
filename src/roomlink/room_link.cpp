// The room link's procedures. The order of calls here is what the chat client sees, so each
// step keeps to it; the additions are the bounds on the waits of SendText, the queue that keeps
// a nested send from overwriting the line being pressed (or a line the room did not take), and
// the notices that an elevated chat client drops our messages and which lines did not go out.
// Every wait sleeps in the host's Wait: the client's box sends us no event when it empties, so
// it is looked at again after each short wait.
#include "roomlink/room_link.h"

#include <algorithm>

#include "common/product.h"
#include "common/text.h"

namespace roomlink {

using platform::Elapsed;
using platform::Reply;
using platform::Ticks;
using platform::Window;

namespace {

// "Lobby: Video Chat Room" or "Lobby, Topic: ...": the name before the marker.
std::string RoomNameOf(const std::string& caption) {
  return caption.substr(0, std::min(caption.find(kRoomMarker), caption.find(kTopicMarker)));
}

}  // namespace

RoomLink::RoomLink(platform::Desktop& desktop, platform::Clock& clock, ui::Host& host,
                   Watching& watching, ui::TextBox& nickBox)
    : desktop_(desktop), clock_(clock), host_(host), watching_(watching), nickBox_(nickBox) {}

void RoomLink::FindRoomWindow() {
  Window found = 0;
  std::string foundCaption;
  Window window = desktop_.FirstTopLevel();
  for (int walked = 0; window != 0 && walked < kMaxTopLevelWalk;
       ++walked, window = desktop_.NextTopLevel(window)) {
    const std::string caption = desktop_.Caption(window, kCaptionBuffer);
    if (caption.empty()) continue;
    // The first 57 characters as Windows counts them: UTF-16 units.
    const std::string head = text::CutToUnits(caption, kCaptionExamined);
    if (head.find(kRoomMarker) != std::string::npos ||
        head.find(kTopicMarker) != std::string::npos) {
      found = window;
      foundCaption = caption;
      break;
    }
  }
  const std::string name = found == 0 ? "" : RoomNameOf(foundCaption);
  if (name != RoomName || (found == 0 && RoomWindow != 0)) {
    RoomName = name;
    if (onRoomChanged) onRoomChanged();
  }
  if (found == 0) {
    RoomWindow = 0;
    return;
  }
  if (found != RoomWindow) {
    RoomWindow = found;
    RoomProcessId = desktop_.OwnerProcess(found);
    refused_ = desktop_.RunsWithHigherRights(RoomProcessId);
    toldOfRights_ = false;
  }
  // Never from inside a send: its waits would run behind the message box.
  if (!Sending()) TellOfHigherRights();
}

Window RoomLink::FindRoomChild(const std::string& name, bool byClass) {
  if (RoomWindow == 0) return 0;
  return desktop_.FindChild(RoomWindow, name, byClass);
}

bool RoomLink::Failed(Reply reply) {
  if (reply == Reply::Refused) refused_ = true;
  return reply != Reply::Answered;
}

std::optional<std::int64_t> RoomLink::BoxLength(Window box) {
  const platform::LengthReply answer = desktop_.TextLength(box);
  if (Failed(answer.reply)) return std::nullopt;
  return answer.length;
}

std::optional<bool> RoomLink::WaitForEmptyBox(Window box) {
  host_.Wait(kWaitStepMs);
  const auto length = BoxLength(box);
  if (!length) return std::nullopt;
  return *length == 0;
}

std::string RoomLink::ReadAddressedNick(Window box) {
  const auto length = BoxLength(box);
  std::string text = desktop_.GetText(box, kNickBuffer);
  // The first `length` units (UTF-16, as the client counts) of the 42-unit buffer. When the
  // length reaches the buffer, its last unit is the terminator, so the text cannot end in
  // ", ". The client's answer is only a number: a negative one counts as nothing.
  const std::int64_t n = length ? *length : 0;
  if (n >= kNickBuffer) return "*";
  text = text::CutToUnits(text, static_cast<std::size_t>(n < 0 ? 0 : n));
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) {
    return text.substr(0, text.size() - 2);
  }
  return "*";
}

bool RoomLink::CaptureNick() {
  const Window box = FindRoomChild(kMessageBoxClass, true);
  if (box == 0) return false;
  const auto length = BoxLength(box);
  if (!length || *length == 0) return false;
  PreviousNick = nickBox_.Text();
  nickBox_.SetText(ReadAddressedNick(box));
  if (nickBox_.Text() == "*") {
    nickBox_.SetText(PreviousNick);
    return true;
  }
  SendOne({"", true, true, std::nullopt});
  if (onNickTaken) onNickTaken(nickBox_.Text());
  return true;
}

void RoomLink::WaitForNick() {
  if (busy_) return;
  const Watching::Hold hold = watching_.Pause();
  busy_ = true;
  const Ticks start = clock_.TickCount();
  for (;;) {
    if (CaptureNick()) break;
    const Ticks elapsed = Elapsed(start, clock_.TickCount());
    if (elapsed >= kCaptureWindowMs) break;
    host_.Wait(std::min(kWaitStepMs, kCaptureWindowMs - elapsed));
  }
  SendQueued(false);
  busy_ = false;
  HandOnDone();
  TellOfLinesNotSent();
}

Sent RoomLink::SendText(const std::string& text, bool clearAllText, bool send,
                        std::optional<journal::Note> note) {
  if (busy_) {
    // Called from inside the waits of the line being pressed: the box is that line's.
    queue_.push_back({text, clearAllText, send, std::move(note)});
    return Sent::Queued;
  }
  Sent first = Sent::Taken;
  {
    const Watching::Hold hold = watching_.Pause();
    busy_ = true;
    const Line line{text, clearAllText, send, std::move(note)};
    const Outcome outcome = SendOne(line);
    Done(line, outcome == Outcome::Taken       ? journal::Outcome::Taken
               : outcome == Outcome::LeftInBox ? journal::Outcome::LeftInBox
                                               : journal::Outcome::NoRoom);
    const bool stopped = outcome != Outcome::Taken;
    if (stopped) {
      first = Sent::NotTaken;
      // Kept for the notice in case lines come to wait behind it.
      notSent_.push_back({line.text, false});
      firstLeftInBox_ = outcome == Outcome::LeftInBox;
    }
    SendQueued(stopped);
    busy_ = false;
  }
  // After the send and its hold: these message boxes run loops of their own.
  HandOnDone();
  TellOfHigherRights();
  TellOfLinesNotSent();
  return first;
}

void RoomLink::SendQueued(bool stopped) {
  while (!queue_.empty()) {
    const Line next = std::move(queue_.front());
    queue_.pop_front();
    if (stopped) {
      notSent_.push_back({next.text, true});
      Done(next, journal::Outcome::NotTyped);
      continue;
    }
    const Outcome outcome = SendOne(next);
    Done(next, outcome == Outcome::Taken       ? journal::Outcome::Taken
               : outcome == Outcome::LeftInBox ? journal::Outcome::LeftInBox
                                               : journal::Outcome::NoRoom);
    if (outcome != Outcome::Taken) {
      stopped = true;
      notSent_.push_back({next.text, true});
      firstLeftInBox_ = outcome == Outcome::LeftInBox;
    }
  }
}

RoomLink::Outcome RoomLink::SendOne(const Line& line) {
  const Window box = FindRoomChild(kMessageBoxClass, true);
  if (box == 0) return Outcome::NotTyped;  // no room or no message box: nothing to type into
  if (line.clearAllText) {
    return Failed(desktop_.SetText(box, 1, "")) ? Outcome::NotTyped : Outcome::Taken;
  }
  // A client that did not answer may have taken the text all the same.
  if (Failed(desktop_.SetText(box, line.text.size(), line.text))) return Outcome::LeftInBox;
  // Read back: a window that cannot hold some of the characters (an ANSI one) has put others
  // in their place. The line goes out as the room has it, and the loss is told. Every ANSI
  // code page holds the ASCII characters, so a line of those alone is not read back: one
  // round trip to the client fewer on the way of nearly every moderation line.
  if (!text::IsAscii(line.text)) {
    const std::string held =
        desktop_.GetText(box, static_cast<int>(text::Utf16Length(line.text)) + 1);
    lost_ = LostCharacters(line.text, held);
    if (!lost_.empty()) held_ = held;
  }
  const Window button = FindRoomChild(kSendCaption, false);
  if (!line.send) return Outcome::Taken;
  return button != 0 && PressSend(box, button) ? Outcome::Taken : Outcome::LeftInBox;
}

void RoomLink::Done(const Line& line, journal::Outcome outcome) {
  std::string lost, held;
  lost.swap(lost_);
  held.swap(held_);
  // Emptying the box, and lines typed for the operator to finish, are no actions.
  if (line.clearAllText || !line.send || line.text.empty()) return;
  if (lost.empty()) held = line.text;
  done_.push_back({std::move(held), std::move(lost), line.note, outcome, RoomName});
}

std::string LostCharacters(const std::string& meant, const std::string& held) {
  if (held.empty() || held == meant) return "";
  std::vector<char32_t> present;
  for (std::size_t at = 0; at < held.size();) present.push_back(text::NextCharacter(held, at));
  std::vector<char32_t> lost;
  for (std::size_t at = 0; at < meant.size();) {
    const char32_t c = text::NextCharacter(meant, at);
    if (std::find(present.begin(), present.end(), c) == present.end() &&
        std::find(lost.begin(), lost.end(), c) == lost.end()) {
      lost.push_back(c);
    }
  }
  std::string out;
  for (const char32_t c : lost) text::AppendUtf8(out, c);
  return out;
}

void RoomLink::HandOnDone() {
  if (done_.empty()) return;
  std::vector<LineDone> done;
  done.swap(done_);
  if (onLinesDone) onLinesDone(done);
}

// A line its caller sent itself is the caller's to report (a composer keeps its text); the
// notice is for queued lines, whose callers were only told that they wait, and names the line
// they waited behind too.
void RoomLink::TellOfLinesNotSent() {
  std::vector<std::string> lines;
  bool anyQueued = false;
  for (NotSent& line : notSent_) {
    if (line.text.empty()) continue;  // an emptying of the box is no line
    anyQueued = anyQueued || line.queued;
    lines.push_back(std::move(line.text));
  }
  const bool leftInBox = firstLeftInBox_;
  notSent_.clear();
  firstLeftInBox_ = false;
  if (!anyQueued) return;
  std::string text = kLinesNotSentHead;
  text += "\r\n";
  for (const std::string& line : lines) text += "\r\n" + line;
  if (leftInBox) text += std::string("\r\n\r\n") + kFirstLeftInBox;
  const Watching::Hold hold = watching_.Pause();
  host_.MsgBox(text, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
}

// Presses Send (down, pass, down, wait, up, wait) until the client has emptied the box. A box
// that went away or a client that stopped answering ends it as not taken: an empty answer
// from them is no sign that the line went out.
bool RoomLink::PressSend(Window box, Window button) {
  const Ticks shown = clock_.TickCount();
  for (;;) {
    const auto length = BoxLength(box);
    if (!length) return false;
    if (*length != 0) break;
    if (Elapsed(shown, clock_.TickCount()) >= kShowLimitMs) return false;
    host_.Wait(kWaitStepMs);
  }
  const Ticks start = clock_.TickCount();
  auto press = [&](platform::MouseMessage message) {
    return !Failed(desktop_.PostMouse(button, message, kClickPoint));
  };
  for (;;) {
    if (!press(platform::MouseMessage::LeftDown)) return false;
    host_.DoEvents();
    if (!press(platform::MouseMessage::LeftDown)) return false;
    auto done = WaitForEmptyBox(box);
    if (!done) return false;
    if (*done) return true;
    if (!press(platform::MouseMessage::LeftUp)) return false;
    done = WaitForEmptyBox(box);
    if (!done) return false;
    if (*done) return true;
    if (Elapsed(start, clock_.TickCount()) >= kPressLimitMs) return false;
  }
}

void RoomLink::TellOfHigherRights() {
  if (!refused_ || toldOfRights_ || RoomWindow == 0) return;
  toldOfRights_ = true;
  // The message box runs its own loop; no capture may start behind it.
  const Watching::Hold hold = watching_.Pause();
  host_.MsgBox(kHigherRightsMessage, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
}

void RoomLink::FindMicHolder() {
  if (RoomWindow == 0) return;
  // Counted from 0 for every search: a count carried over would land on the wrong window.
  std::uint16_t count = 0;
  desktop_.EnumDescendants(RoomWindow, [&](Window window) {
    ++count;
    if (count != kMicHolderChild) return true;
    const std::string text = desktop_.Caption(window, kMicHolderBuffer);
    MicNick = text::Utf16Length(text) > 1 ? text : "";
    return false;
  });
}

}  // namespace roomlink
