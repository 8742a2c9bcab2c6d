// A ui::Host without a window system, on a virtual clock. Every DoEvents() runs the work queued
// for later, advances the clock by one millisecond, fires the timers that are due and lets the
// simulated desktop react, so a 1250 ms follow-up runs in microseconds and lands on the exact
// millisecond.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace testing_support {

class VirtualClock : public platform::Clock {
 public:
  explicit VirtualClock(platform::Ticks start = 1000) : now_(start) {}
  platform::Ticks TickCount() override { return now_; }
  void Advance(platform::Ticks ms) { now_ += ms; }
  platform::Ticks now_;
};

struct ShownMessage {
  std::string text;
  ui::MsgButtons buttons;
  ui::MsgIcon icon;
  std::string title;
};

class HeadlessHost : public ui::Host {
 public:
  explicit HeadlessHost(VirtualClock& clock);
  ~HeadlessHost() override;

  void Load(ui::Form& form) override;
  void Show(ui::Form& form, bool modal) override;
  void Unload(ui::Form& form) override;
  bool IsLoaded(const ui::Form& form) const override { return loaded_.count(&form) != 0; }
  bool ModalOpen() const override { return modalDepth_ > 0; }
  ui::MenuItem* PopupMenu(ui::Form& owner, ui::MenuItem& menu,
                          const ui::PopupRequest& request) override;
  ui::MsgResult MsgBox(const std::string& text, ui::MsgButtons buttons, ui::MsgIcon icon,
                       const std::string& title) override;
  std::optional<ui::Color> PickColor(ui::Color initial) override;
  std::optional<std::string> OpenFileDialog(const ui::FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const ui::FileDialogRequest& request) override;
  ui::Size ScreenSize() const override { return screen; }
  std::vector<ui::Rect> WorkAreas() const override {
    return workAreas.empty() ? std::vector<ui::Rect>{{0, 0, screen.width, screen.height}}
                             : workAreas;
  }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void DoEvents() override;
  // Event passes of one virtual millisecond each, at least one.
  void Wait(unsigned ms) override;
  void Quit() override { quit = true; }
  // Run at the next event pass, before its timers: wherever that pass is (a test's RunFor, a
  // handler's wait), so the order of a test's steps is the order the work was queued in.
  void Later(const ui::LaterOwner& owner, std::function<void()> work) override {
    later_.Add(owner, std::move(work));
  }
  void Report(const std::string& what) override { reports.push_back(what); }
  void ReleaseLater(std::shared_ptr<void> object) override {
    released.push_back(std::move(object));
  }

  // The frame's close box: onQueryUnload, then the unload unless it was cancelled. True when
  // the form closed.
  bool CloseBox(ui::Form& form) {
    if (!IsLoaded(form) || !form.RaiseQueryUnload()) return false;
    Unload(form);
    return true;
  }

  // Runs event passes for `ms` virtual milliseconds (stops early when the program ended).
  void RunFor(platform::Ticks ms);
  // The window system telling of the session's end: asked, then ended unless `cancelled`.
  void EndSession(bool cancelled) {
    if (onSessionEndAsked) onSessionEndAsked();
    if (!cancelled && onSessionEnds) onSessionEnds();
  }

  // Things a test arranges or reads.
  ui::Size screen{1280 * 15, 1024 * 15};
  std::vector<ui::Rect> workAreas;   // empty: the whole screen
  std::vector<std::string> reports;  // faults that must never happen
  // Kept until the host goes: a test never runs inside a handler that could still need them.
  std::vector<std::shared_ptr<void>> released;
  std::string clipboard;
  bool quit = false;
  int waits = 0;  // calls of Wait
  std::vector<ShownMessage> messages;
  ui::MsgResult messageAnswer = ui::MsgResult::Ok;
  std::deque<ui::MsgResult> messageAnswers;  // answered first, in order; then messageAnswer
  // The file dialogs: each takes the next answer (empty: cancelled; none left: cancelled).
  struct FileDialogShown {
    bool save;
    ui::FileDialogRequest request;
  };
  std::vector<FileDialogShown> fileDialogs;
  std::deque<std::optional<std::string>> fileAnswers;
  std::optional<ui::Color> colorAnswer;  // empty: the dialog is cancelled
  std::vector<ui::Color> colorInitials;  // what each colour dialog opened on
  // Chooses from a pop-up menu; empty: the menu is dismissed.
  std::function<ui::MenuItem*(ui::MenuItem& menu, const ui::PopupRequest&)> choosePopup;
  std::vector<std::string> popupsShown;  // names of the menus popped up
  // Called when a modal form opens, to act as the operator in it (type, press Ok).
  std::function<void(ui::Form&)> onModalShown;
  // Run on every event pass after the timers (the simulated desktop hooks in here).
  std::vector<std::function<void()>> onEvents;

 private:
  class TimerPeer;
  VirtualClock& clock_;
  std::set<const ui::Form*> loaded_;
  std::map<ui::Timer*, std::unique_ptr<TimerPeer>> timers_;
  int modalDepth_ = 0;
  ui::LaterQueue later_;
};

// Picks the entry with this caption from the popped-up menu (searching submenus too).
std::function<ui::MenuItem*(ui::MenuItem&, const ui::PopupRequest&)> ChooseCaption(
    std::string caption);

}  // namespace testing_support
