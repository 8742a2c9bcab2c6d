// The hands-free snapshot and its delay window.
#include "hotkeys/snapshot.h"

#include <algorithm>

#include "common/product.h"
#include "common/settings_table.h"

namespace hotkeys {

namespace {

constexpr std::intptr_t kClickPoint = (9 << 16) | 9;  // x 9, y 9 in the button
// The list's first and last delays are the setting's range.
constexpr int kFirstDelay = static_cast<int>(setting::kSnapShotDelay.low);
constexpr int kLastDelay = static_cast<int>(setting::kSnapShotDelay.high);

}  // namespace

void Snapshot::Run() {
  if (countingDown_) return;
  const roomlink::Watching::Hold hold = context_.watching.Pause();
  const platform::Window window = context_.desktop.FindTopLevel(kSnapshotTitle);
  if (window) {
    TakeSnapshot(window, context_.desktop.FindChild(window, kSnapButton, false));
  } else {
    context_.host.MsgBox(kOpenSnapshotFirst, ui::MsgButtons::Ok, ui::MsgIcon::Information,
                         product::kTitle);
  }
}

void Snapshot::TakeSnapshot(platform::Window snapWindow, platform::Window snapButton) {
  if (countingDown_) return;
  countingDown_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{countingDown_};

  // Nothing chosen, a text that is no whole number or one outside the window's 5 to 60: the
  // default delay.
  const std::int64_t delay = *setting::Store(context_.settings).Number(setting::kSnapShotDelay);
  for (std::int64_t i = 0; i < delay; ++i) {
    const platform::Ticks start = context_.clock.TickCount();
    context_.desktop.SetText(snapWindow, 0, "Snap Shot In " + std::to_string(delay - i) + " Secs");
    // The second counts from before the title was set, however long the client took.
    const platform::Ticks spent = platform::Elapsed(start, context_.clock.TickCount());
    if (spent < 1000) context_.host.Wait(1000 - spent);
    // The window was closed or changed meanwhile: no click.
    if (!context_.desktop.FindChild(snapWindow, kSnapButton, false)) return;
  }
  context_.desktop.PostMouse(snapButton, platform::MouseMessage::LeftDown, kClickPoint);
  context_.host.Wait(5);
  context_.desktop.PostMouse(snapButton, platform::MouseMessage::LeftDown, kClickPoint);
  context_.host.Wait(5);
  context_.desktop.PostMouse(snapButton, platform::MouseMessage::LeftUp, kClickPoint);
  context_.host.Wait(5);
  context_.desktop.SetText(snapWindow, 0, kSnapshotTitle);
  context_.sound.PlayAsync(context_.soundFile);
}

FrmSnapShop::FrmSnapShop(ui::Host& host, platform::Settings& settings, const ui::Form& mainWindow)
    : ui::Form("frmSnapShop", "Set Snap Shot Delay", {0, 0, 3300, 1800}),
      Frame1(*this, "Frame1", "Delay Time", {120, 60, 1920, 1080}),
      Combo1(Frame1, "Combo1", {150, 420, 900, 315}),
      Label1(Frame1, "Label1", "Seconds", {1140, 450, 720, 255}),
      cmdOK(*this, "cmdOK", "&Set", {2160, 420, 960, 375}),
      host_(host),
      settings_(settings) {
  owner = &mainWindow;
  border = ui::BorderStyle::FixedToolWindow;
  minButton = false;
  cmdOK.isDefault = true;
  onLoad = [this, &mainWindow] {
    SetTopmost(true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Frame1, &Label1}) {
      c->SetBackColor(ui::kPanelGrey);
    }
    SetBackColor(ui::kPanelGrey);
    ui::CentreOver(*this, mainWindow, host_.WorkAreas());
    std::vector<std::string> items;
    for (int seconds = kFirstDelay; seconds <= kLastDelay; ++seconds) {
      items.push_back(std::to_string(seconds));
    }
    Combo1.SetItems(std::move(items));
  };
  onActivate = [this] {
    // The delay the countdown uses: nothing stored, or a hand-made value outside the list,
    // shows 10, so that "&Set" keeps it rather than storing the list's first entry.
    const setting::Store stored(settings_);
    Combo1.SetListIndex(static_cast<int>(*stored.Number(setting::kSnapShotDelay)) - kFirstDelay);
  };
  cmdOK.onClick = [this] {
    if (Combo1.ListIndex() >= 0) {
      setting::Store(settings_).SetNumber(setting::kSnapShotDelay,
                                          kFirstDelay + Combo1.ListIndex());
    }
    host_.Unload(*this);
  };
}

}  // namespace hotkeys
