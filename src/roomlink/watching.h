// Whether Tavik watches the desktop: the nick capture from the client's user menu, the hotkeys
// and the room search. The main window's CheckForName timer (the room search, every second)
// runs exactly while it does, so its switch is the answer to "does Tavik watch".
//
// A step that must not be interrupted by them (a line being pressed, a countdown, a message
// box over a send) holds watching off for its length with a Hold. Holds nest, and watching
// resumes when the last one ends, whatever was clicked in between:
//
//   {
//     const roomlink::Watching::Hold hold = watching.Pause();
//     ...  // no capture, hotkey or room search starts in here
//   }      // watching again, unless an outer hold is still there
#pragma once

#include <functional>

#include "ui/timer.h"

namespace roomlink {

class Watching {
 public:
  explicit Watching(ui::Timer& checkForName);

  class [[nodiscard]] Hold {
   public:
    explicit Hold(Watching& watching);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Watching& watching_;
  };
  Hold Pause() { return Hold(*this); }

  // From the first showing of the main window to the program's end.
  void Begin();
  void End();

  bool On() const { return begun_ && holds_ == 0; }
  int Holds() const { return holds_; }

  // Told once, as watching first begins, before it is on.
  std::function<void()> onBegin;
  // Told when watching starts again after the last hold (or at Begin).
  std::function<void()> onResumed;

 private:
  void Apply(bool resumed);

  ui::Timer& checkForName_;
  int holds_ = 0;
  bool begun_ = false;
};

}  // namespace roomlink
