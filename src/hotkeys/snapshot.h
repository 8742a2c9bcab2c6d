// The hands-free snapshot: a countdown in the title of the chat client's snapshot window, then
// a click on its "Snap" button and the shutter sound; and frmSnapShop, where the delay is
// chosen. One countdown at a time: a start during a countdown does nothing.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "roomlink/watching.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace hotkeys {

inline constexpr char kSnapshotTitle[] = "Camfrog Snapshot";
inline constexpr char kSnapButton[] = "Snap";
inline constexpr char kOpenSnapshotFirst[] = "Please Open Snapp Shot Window First.";

struct SnapshotContext {
  ui::Host& host;
  platform::Desktop& desktop;
  platform::Clock& clock;
  platform::Settings& settings;
  platform::Sound& sound;
  roomlink::Watching& watching;  // held off for the countdown
  std::string soundFile;         // the program folder's Snap.wav
};

class Snapshot {
 public:
  explicit Snapshot(SnapshotContext context) : context_(std::move(context)) {}

  // The menu entry and the hotkey.
  void Run();
  void TakeSnapshot(platform::Window snapWindow, platform::Window snapButton);
  bool CountingDown() const { return countingDown_; }

 private:
  SnapshotContext context_;
  bool countingDown_ = false;
};

class FrmSnapShop : public ui::Form {
 public:
  FrmSnapShop(ui::Host& host, platform::Settings& settings, const ui::Form& mainWindow);

  ui::Frame Frame1;
  ui::ComboBox Combo1;
  ui::Label Label1;
  ui::Button cmdOK;

 private:
  ui::Host& host_;
  platform::Settings& settings_;
};

}  // namespace hotkeys
