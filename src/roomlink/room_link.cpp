// The room link's procedures. The order of calls here is what the chat client sees, so each
// step keeps to it; the only additions are the bounds on the waits of SendText.
#include "roomlink/room_link.h"

namespace roomlink {

using platform::Elapsed;
using platform::Ticks;
using platform::Window;

RoomLink::RoomLink(platform::Desktop& desktop, platform::Clock& clock, ui::Host& host)
    : desktop_(desktop), clock_(clock), host_(host) {}

void RoomLink::Bind(ui::Timer& pollTimer, ui::TextBox& nickBox) {
  pollTimer_ = &pollTimer;
  nickBox_ = &nickBox;
}

void RoomLink::SetPollEnabled(bool enabled) {
  if (pollTimer_) pollTimer_->SetEnabled(enabled);
}

void RoomLink::FindRoomWindow() {
  for (Window window = desktop_.FirstTopLevel(); window != 0;
       window = desktop_.NextTopLevel(window)) {
    const std::string caption = desktop_.Caption(window, kCaptionBuffer);
    if (caption.empty()) continue;
    const std::string head = caption.substr(0, kCaptionExamined);
    if (head.find(kRoomMarker) == std::string::npos &&
        head.find(kTopicMarker) == std::string::npos) {
      continue;
    }
    if (window != RoomWindow) {
      RoomWindow = window;
      RoomProcessId = desktop_.OwnerProcess(window);
    }
    return;
  }
  RoomWindow = 0;
}

Window RoomLink::FindRoomChild(const std::string& name, bool byClass) {
  if (RoomWindow == 0) return 0;
  return desktop_.FindChild(RoomWindow, name, byClass);
}

bool RoomLink::WaitForEmptyBox(Window box) {
  const Ticks start = clock_.TickCount();
  while (Elapsed(start, clock_.TickCount()) < kWaitStepMs) host_.DoEvents();
  return desktop_.TextLength(box) == 0;
}

std::string RoomLink::ReadAddressedNick(Window box) {
  const int length = desktop_.TextLength(box);
  std::string text = desktop_.GetText(box, kNickBuffer);
  // The first `length` characters of the 42-character buffer; whatever the client returned
  // beyond the terminator counts as nothing, so a longer text cannot end in ", " here.
  if (length < kNickBuffer) {
    if (static_cast<int>(text.size()) > length) text.resize(static_cast<std::size_t>(length));
  } else {
    text.resize(kNickBuffer, '\0');
  }
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0) {
    return text.substr(0, text.size() - 2);
  }
  return "*";
}

bool RoomLink::CaptureNick() {
  const Window box = FindRoomChild(kMessageBoxClass, true);
  if (box == 0 || desktop_.TextLength(box) == 0) return false;
  if (!nickBox_) return true;
  PreviousNick = nickBox_->Text();
  nickBox_->SetText(ReadAddressedNick(box));
  if (nickBox_->Text() == "*") {
    nickBox_->SetText(PreviousNick);
    return true;
  }
  SendText("", true, true);
  if (onNickTaken) onNickTaken(nickBox_->Text());
  return true;
}

void RoomLink::WaitForNick() {
  const Ticks start = clock_.TickCount();
  for (;;) {
    const Ticks elapsed = Elapsed(start, clock_.TickCount());
    if (CaptureNick() || elapsed >= kCaptureWindowMs) return;
  }
}

bool RoomLink::SendText(const std::string& text, bool clearAllText, bool send) {
  SetPollEnabled(false);
  bool done = false;
  const Window box = FindRoomChild(kMessageBoxClass, true);
  if (box == 0) {
    // No room or no message box: nothing to type into, nothing to wait for.
  } else if (clearAllText) {
    desktop_.SetText(box, 1, "");
    done = true;
  } else {
    desktop_.SetText(box, text.size(), text);
    const Window button = FindRoomChild(kSendCaption, false);
    done = !send || (button != 0 && PressSend(box, button));
  }
  SetPollEnabled(true);
  return done;
}

// Presses Send (down, pass, down, wait, up, wait) until the client has emptied the box.
bool RoomLink::PressSend(Window box, Window button) {
  const Ticks shown = clock_.TickCount();
  while (desktop_.TextLength(box) == 0) {
    if (Elapsed(shown, clock_.TickCount()) >= kShowLimitMs) return false;
    host_.DoEvents();
  }
  const Ticks start = clock_.TickCount();
  for (;;) {
    if (desktop_.TextLength(box) == 0) return true;
    desktop_.PostMouse(button, platform::kWmLButtonDown, 0, kClickPoint);
    host_.DoEvents();
    desktop_.PostMouse(button, platform::kWmLButtonDown, 0, kClickPoint);
    if (WaitForEmptyBox(box)) return true;
    desktop_.PostMouse(button, platform::kWmLButtonUp, 0, kClickPoint);
    if (WaitForEmptyBox(box)) return true;
    if (Elapsed(start, clock_.TickCount()) >= kPressLimitMs) return false;
  }
}

void RoomLink::FindMicHolder() {
  if (RoomWindow == 0) return;
  // Counted from 0 for every search: a count carried over would land on the wrong window.
  std::uint16_t count = 0;
  desktop_.EnumDescendants(RoomWindow, [&](Window window) {
    ++count;
    if (count != kMicHolderChild) return true;
    const std::string text = desktop_.Caption(window, kMicHolderBuffer);
    MicNick = text.size() > 1 ? text : "";
    return false;
  });
}

}  // namespace roomlink
