// A form's timer as a window timer of the form's window: the model switches it on and off and
// sets its interval; WM_TIMER fires it. An interval of 0 means off, as for the classic timer
// control. A timer switched on before its form loads starts when the form's window exists.
#pragma once

#include <windows.h>

#include "ui/peer.h"
#include "ui/timer.h"

namespace win32 {

class TimerPeer : public ui::Peer {
 public:
  TimerPeer(HWND hwnd, ui::Timer& timer, UINT_PTR id);
  ~TimerPeer() override;
  TimerPeer(const TimerPeer&) = delete;
  TimerPeer& operator=(const TimerPeer&) = delete;

  void Apply();
  void Fire();
  void Detach();  // stops the window timer and forgets the model
  void OnModelChanged(ui::Change) override;
  void OnModelDestroyed() override;

 private:
  HWND hwnd_;
  ui::Timer* timer_;
  UINT_PTR id_;
};

}  // namespace win32
