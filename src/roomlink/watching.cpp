// Watching and its holds.
#include "roomlink/watching.h"

namespace roomlink {

Watching::Watching(ui::Timer& checkForName) : checkForName_(checkForName) {}

Watching::Hold::Hold(Watching& watching) : watching_(watching) {
  if (watching_.holds_++ == 0) watching_.Apply(false);
}

Watching::Hold::~Hold() {
  if (--watching_.holds_ == 0) watching_.Apply(true);
}

void Watching::Begin() {
  if (begun_) return;
  if (onBegin) onBegin();
  begun_ = true;
  Apply(true);
}

void Watching::End() {
  begun_ = false;
  Apply(false);
}

void Watching::Apply(bool resumed) {
  const bool on = On();
  // Switching the timer on again starts a fresh second; only a real change touches it.
  if (checkForName_.Enabled() != on) checkForName_.SetEnabled(on);
  if (on && resumed && onResumed) onResumed();
}

}  // namespace roomlink
