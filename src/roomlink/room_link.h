// The one road to the chat room: finding the room window, typing a line into its message box
// and pressing Send until the box is empty, taking a nick the operator addressed in the
// client's user menu, and reading who holds the microphone. Everything goes through the
// Desktop service, so the same logic runs against the real client and the simulated one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "ui/control.h"
#include "ui/host.h"
#include "ui/timer.h"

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

class RoomLink {
 public:
  RoomLink(platform::Desktop& desktop, platform::Clock& clock, ui::Host& host);

  // The main window's poll timer (switched off while a line is typed or a nick is taken) and
  // its nick box. Until bound, neither is touched.
  void Bind(ui::Timer& pollTimer, ui::TextBox& nickBox);

  // Called after a nick was taken into the nick box (the tray shows it when hidden there).
  std::function<void(const std::string& nick)> onNickTaken;

  void FindRoomWindow();
  platform::Window FindRoomChild(const std::string& name, bool byClass);
  bool WaitForEmptyBox(platform::Window box);
  std::string ReadAddressedNick(platform::Window box);
  bool CaptureNick();
  void WaitForNick();
  // Types `text` into the room's box and, with `send`, presses Send until the box is empty;
  // `clearAllText` empties the box instead. Returns false when nothing could be typed or the
  // client never took the line (it then stays in the box); callers go on either way.
  bool SendText(const std::string& text, bool clearAllText, bool send);
  void FindMicHolder();

  platform::Window RoomWindow = 0;
  platform::ProcessId RoomProcessId = 0;
  std::string MicNick;
  std::string PreviousNick;  // the nick box before the last capture

 private:
  void SetPollEnabled(bool enabled);
  bool PressSend(platform::Window box, platform::Window button);

  platform::Desktop& desktop_;
  platform::Clock& clock_;
  ui::Host& host_;
  ui::Timer* pollTimer_ = nullptr;
  ui::TextBox* nickBox_ = nullptr;
};

}  // namespace roomlink
