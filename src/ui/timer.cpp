// Timer state; the host watches it through the peer.
#include "ui/timer.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {

Timer::Timer(Form& form, std::string name, unsigned intervalMs)
    : form_(form), name_(std::move(name)), interval_(intervalMs) {
  form_.timers_.push_back(this);
}

Timer::~Timer() {
  auto& list = form_.timers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Notify(Change::Timer);  // also when already on: the interval starts afresh
}

void Timer::SetInterval(unsigned intervalMs) {
  interval_ = intervalMs;
  Notify(Change::Timer);
}

}  // namespace ui
