// The one rule for echoes between a model object and its window. Whatever a peer mirrors from
// one side onto the other must not come back from the other side as a new change:
//  - while a peer writes the model's state to its window, what the window reports is that write
//    coming back, and does not reach the model (Writing);
//  - while a peer hands a change the operator made in the window to the model, the model's report
//    of that same change is its echo and does not reach the window (Passing).
// Every peer of the renderer keeps one Echo and marks those two kinds of step with an EchoGuard.
// Other changes made meanwhile (a handler that runs inside the step) still go through.
#pragma once

#include <initializer_list>

#include "ui/peer.h"

namespace win32 {

class Echo {
 public:
  bool Writing() const { return writing_ > 0; }
  bool Passing(ui::Change what) const { return (passing_ & Bit(what)) != 0; }

 private:
  friend class EchoGuard;
  static unsigned Bit(ui::Change what) { return 1u << static_cast<unsigned>(what); }
  static_assert(static_cast<unsigned>(ui::Change::Focus) < 32, "every change fits one bit");

  int writing_ = 0;
  unsigned passing_ = 0;
};

class EchoGuard {
 public:
  // Writing the model's state to the window.
  explicit EchoGuard(Echo& echo) : echo_(echo), passing_(echo.passing_), writing_(true) {
    ++echo_.writing_;
  }
  // Handing the window's changes `what` to the model.
  EchoGuard(Echo& echo, std::initializer_list<ui::Change> what)
      : echo_(echo), passing_(echo.passing_), writing_(false) {
    for (ui::Change change : what) echo_.passing_ |= Echo::Bit(change);
  }
  ~EchoGuard() {
    echo_.passing_ = passing_;
    if (writing_) --echo_.writing_;
  }
  EchoGuard(const EchoGuard&) = delete;
  EchoGuard& operator=(const EchoGuard&) = delete;

 private:
  Echo& echo_;
  unsigned passing_;  // what was passing before this step
  bool writing_;
};

}  // namespace win32
