// The headless host's timer bookkeeping and event passes.
#include "support/headless_host.h"

namespace testing_support {

class HeadlessHost::TimerPeer : public ui::Peer {
 public:
  TimerPeer(HeadlessHost& host, ui::Timer& timer) : host_(host), timer_(timer) { Rearm(); }
  void OnModelChanged(ui::Change) override { Rearm(); }
  void OnModelDestroyed() override { gone = true; }
  void Rearm() { due = host_.clock_.TickCount() + timer_.Interval(); }
  bool Due() const {
    return !gone && timer_.Enabled() && timer_.Interval() > 0 &&
           static_cast<std::int32_t>(host_.clock_.TickCount() - due) >= 0;
  }
  HeadlessHost& host_;
  ui::Timer& timer_;
  platform::Ticks due = 0;
  bool gone = false;
};

HeadlessHost::HeadlessHost(VirtualClock& clock) : clock_(clock) {}

HeadlessHost::~HeadlessHost() {
  for (auto& [timer, peer] : timers_) {
    if (!peer->gone) timer->SetPeer(nullptr);
  }
}

void HeadlessHost::Load(ui::Form& form) {
  if (IsLoaded(form)) return;
  loaded_.insert(&form);
  for (ui::Timer* timer : form.Timers()) {
    auto peer = std::make_unique<TimerPeer>(*this, *timer);
    timer->SetPeer(peer.get());
    timers_[timer] = std::move(peer);
  }
  form.RaiseLoad();
}

void HeadlessHost::Show(ui::Form& form, bool modal) {
  Load(form);
  form.SetVisible(true);
  form.RaiseActivate();
  if (modal) {
    ++modalDepth_;
    if (onModalShown) onModalShown(form);
    while (form.Visible() && IsLoaded(form) && !quit) DoEvents();
    --modalDepth_;
  }
}

void HeadlessHost::Unload(ui::Form& form) {
  if (!IsLoaded(form)) return;
  form.RaiseUnload();
  form.SetVisible(false);
  for (ui::Timer* timer : form.Timers()) {
    timer->SetPeer(nullptr);
    timers_.erase(timer);
  }
  loaded_.erase(&form);
}

ui::MenuItem* HeadlessHost::PopupMenu(ui::Form&, ui::MenuItem& menu,
                                      const ui::PopupRequest& request) {
  popupsShown.push_back(menu.Name());
  ui::MenuItem* chosen = choosePopup ? choosePopup(menu, request) : nullptr;
  if (chosen) chosen->Click();
  return chosen;
}

ui::MsgResult HeadlessHost::MsgBox(const std::string& text, ui::MsgButtons buttons,
                                   ui::MsgIcon icon, const std::string& title) {
  messages.push_back({text, buttons, icon, title});
  if (messageAnswers.empty()) return messageAnswer;
  const ui::MsgResult answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

namespace {

std::optional<std::string> NextAnswer(std::deque<std::optional<std::string>>& answers) {
  if (answers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

std::optional<std::string> HeadlessHost::OpenFileDialog(const ui::FileDialogRequest& request) {
  fileDialogs.push_back({false, request});
  return NextAnswer(fileAnswers);
}

std::optional<std::string> HeadlessHost::SaveFileDialog(const ui::FileDialogRequest& request) {
  fileDialogs.push_back({true, request});
  return NextAnswer(fileAnswers);
}

std::optional<ui::Color> HeadlessHost::PickColor(ui::Color initial) {
  colorInitials.push_back(initial);
  return colorAnswer;
}

void HeadlessHost::DoEvents() {
  if (quit) return;
  later_.RunAll();
  if (quit) return;
  clock_.Advance(1);
  std::vector<TimerPeer*> due;
  for (auto& [timer, peer] : timers_) {
    if (peer->Due()) due.push_back(peer.get());
  }
  for (TimerPeer* peer : due) {
    if (quit || !peer->Due()) continue;
    peer->Rearm();
    peer->timer_.Fire();
  }
  for (auto& hook : onEvents) {
    if (!quit) hook();
  }
}

void HeadlessHost::Wait(unsigned ms) {
  ++waits;
  unsigned passes = 0;
  do {
    DoEvents();
  } while (++passes < ms && !quit);
}

void HeadlessHost::RunFor(platform::Ticks ms) {
  for (platform::Ticks i = 0; i < ms && !quit; ++i) DoEvents();
}

std::function<ui::MenuItem*(ui::MenuItem&, const ui::PopupRequest&)> ChooseCaption(
    std::string caption) {
  return [caption](ui::MenuItem& menu, const ui::PopupRequest&) -> ui::MenuItem* {
    std::function<ui::MenuItem*(ui::MenuItem&)> find = [&](ui::MenuItem& item) -> ui::MenuItem* {
      for (ui::MenuItem* child : item.Children()) {
        if (child->Visible() && child->Caption() == caption) return child;
        if (ui::MenuItem* found = find(*child)) return found;
      }
      return nullptr;
    };
    return find(menu);
  };
}

}  // namespace testing_support
