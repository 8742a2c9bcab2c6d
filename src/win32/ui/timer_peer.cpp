// Window timers for the model's timers. Re-arming with SetTimer on the same id restarts the
// interval, which is what switching a timer on again means in the model.
#include "win32/ui/timer_peer.h"

namespace win32 {

TimerPeer::TimerPeer(HWND hwnd, ui::Timer& timer, UINT_PTR id)
    : hwnd_(hwnd), timer_(&timer), id_(id) {
  timer.SetPeer(this);
}

TimerPeer::~TimerPeer() { Detach(); }

void TimerPeer::Apply() {
  if (!timer_ || !hwnd_) return;
  if (timer_->Enabled() && timer_->Interval() > 0) {
    SetTimer(hwnd_, id_, timer_->Interval(), nullptr);
  } else {
    KillTimer(hwnd_, id_);
  }
}

void TimerPeer::Fire() {
  if (timer_) timer_->Fire();
}

void TimerPeer::Detach() {
  if (hwnd_) KillTimer(hwnd_, id_);
  hwnd_ = nullptr;
  if (timer_ && timer_->GetPeer() == this) timer_->SetPeer(nullptr);
  timer_ = nullptr;
}

void TimerPeer::OnModelChanged(ui::Change) { Apply(); }

void TimerPeer::OnModelDestroyed() {
  timer_ = nullptr;
  if (hwnd_) KillTimer(hwnd_, id_);
}

}  // namespace win32
