// A form's timer: interval and enabled; whoever hosts the form fires it. Switching a timer on
// (even when it already is) starts a fresh interval, as re-arming a window timer does.
#pragma once

#include <functional>
#include <string>

#include "ui/peer.h"

namespace ui {

class Form;

class Timer : public HasPeer {
 public:
  Timer(Form& form, std::string name, unsigned intervalMs);
  ~Timer();

  const std::string& Name() const { return name_; }
  Form& OwnerForm() const { return form_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned intervalMs);

  // Called by the host when the interval has passed.
  void Fire() {
    if (enabled_ && onTimer) onTimer();
  }
  std::function<void()> onTimer;

 private:
  Form& form_;
  std::string name_;
  unsigned interval_;
  bool enabled_ = false;
};

}  // namespace ui
