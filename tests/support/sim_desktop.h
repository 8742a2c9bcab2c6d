// A simulated desktop (texts in UTF-8, counted in UTF-16 units as Windows counts them): windows of
// other programs with captions, classes, texts and owners, in Z order, and a simulated chat client
// (SimRoom) that behaves like the real one: its message box, its Send button that sends on a
// button-up after a button-down, its pop-up user menu, its mic-holder label as the 26th descendant.
// Posted messages are delivered on the next event pass, as another process would see them; every
// line the room takes is recorded with its virtual time.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"

namespace testing_support {

struct SimWindow {
  platform::Window id = 0;
  platform::Window parent = 0;
  std::string className;
  std::string text;
  platform::ProcessId process = 0;
  std::vector<platform::Window> children;
  bool hung = false;        // does not answer messages that wait for a reply
  bool refuses = false;     // the system drops our messages to it (higher rights)
  bool textHidden = false;  // the text is set but does not show yet (reads as empty)
  // An ANSI window (Windows-1252): a character outside the code page is held as "?".
  bool ansi = false;
  // What it answers to a length query instead of its text's length (any number at all).
  std::optional<std::int64_t> claimedLength;
  // Receives posted mouse messages.
  std::function<void(platform::MouseMessage message)> onMouse;
};

class SimDesktop : public platform::Desktop {
 public:
  // Creates a window: top-level (parent 0, put at the top of the Z order) or a child
  // (appended after its siblings).
  platform::Window Create(platform::Window parent, std::string className, std::string text,
                          platform::ProcessId process);
  void Destroy(platform::Window window);
  void BringToTop(platform::Window window);
  SimWindow* Get(platform::Window window);

  // Delivers the posted messages; hooked into the host's event passes.
  void Pump();

  platform::Window FirstTopLevel() override;
  platform::Window NextTopLevel(platform::Window window) override;
  platform::Window FindTopLevel(const std::string& caption) override;
  platform::Window FindChild(platform::Window parent, const std::string& name,
                             bool byClass) override;
  void EnumDescendants(platform::Window window,
                       const std::function<bool(platform::Window)>& visit) override;
  std::string Caption(platform::Window window, int bufferChars) override;
  std::string ClassName(platform::Window window, int bufferChars) override;
  platform::ProcessId OwnerProcess(platform::Window window) override;
  bool RunsWithHigherRights(platform::ProcessId process) override {
    return elevated.count(process) != 0;
  }
  platform::LengthReply TextLength(platform::Window window) override;
  std::string GetText(platform::Window window, int bufferChars) override;
  platform::Reply SetText(platform::Window window, std::uintptr_t wParam,
                          const std::string& text) override;
  platform::Reply PostMouse(platform::Window window, platform::MouseMessage message,
                            std::intptr_t lParam) override;
  platform::ScreenPoint CursorPos() override { return cursor; }
  platform::Window WindowAt(platform::ScreenPoint) override { return windowUnderCursor; }
  platform::Window ForegroundWindow() override { return foreground; }

  platform::ScreenPoint cursor;
  platform::Window foreground = 0;
  platform::Window windowUnderCursor = 0;
  std::function<void(platform::Window)> onTextSet;  // after a WM_SETTEXT
  std::set<platform::ProcessId> elevated;  // processes that run with higher rights than ours
  // The Z order changes under a walk: the last window's next is the first again.
  bool zOrderLoops = false;
  // Run on every text-length query: the other program runs meanwhile (the fixture lets the
  // virtual clock move on by a millisecond, so a polling loop sees time pass).
  std::function<void()> onQuery;

 private:
  bool Enum(platform::Window window, const std::function<bool(platform::Window)>& visit);
  std::map<platform::Window, SimWindow> windows_;
  std::vector<platform::Window> zOrder_;  // top-level windows, topmost first
  std::deque<std::pair<platform::Window, platform::MouseMessage>> posted_;
  platform::Window next_ = 0x100;
};

struct ReceivedLine {
  std::string text;
  platform::Ticks at;
  friend bool operator==(const ReceivedLine&, const ReceivedLine&) = default;
};

// The simulated chat client's room window.
class SimRoom {
 public:
  struct Options {
    std::string caption = "Lobby: Video Chat Room";
    platform::ProcessId process = 4242;
    std::string micHolder = "mikey";
    int emptyDelayMs = 0;     // the box empties this long after the line was taken
    bool neverEmpty = false;  // the client refuses every line
    int showDelayMs = 0;      // the typed text reads as empty this long after it was set
    bool ansiBox = false;     // the message box is an ANSI window (Windows-1252)
  };
  SimRoom(SimDesktop& desktop, platform::Clock& clock, Options options);
  SimRoom(SimDesktop& desktop, platform::Clock& clock) : SimRoom(desktop, clock, Options{}) {}

  platform::Window window = 0;
  platform::Window box = 0;
  platform::Window sendButton = 0;
  platform::Window micLabel = 0;
  platform::Window userMenu = 0;  // the "#32768" pop-up while it is open

  std::vector<ReceivedLine> lines;
  std::vector<std::string> Texts() const {  // the lines' texts, in order
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
  }
  std::vector<std::string> buttonEvents;  // "down" / "up", in order of arrival
  std::string BoxText();
  void SetMicHolder(const std::string& nick);

  // The operator right-clicks a user and the client's user menu opens under the mouse; then
  // picking its addressing entry puts nick + ", " into the box after `delayMs`.
  void OpenUserMenu();
  void PickAddressEntry(const std::string& nick, int delayMs);
  void CloseUserMenu();

  // Called on every event pass.
  void React();

 private:
  SimDesktop& desktop_;
  platform::Clock& clock_;
  Options options_;
  bool armed_ = false;
  bool emptyPending_ = false;
  platform::Ticks emptyAt_ = 0;
  platform::Ticks textSetAt_ = 0;
  bool addressPending_ = false;
  platform::Ticks addressAt_ = 0;
  std::string addressText_;
};

// The keyboard as the program sees it: the state of each key, and the events a listener is
// told of. Press and Release change the state and tell the event at once, as the system does;
// a Tap is a press and its release together, as automation tools send them, so the state
// never shows the key down.
class FakeKeyboard : public platform::Keyboard {
 public:
  std::int16_t AsyncKeyState(int virtualKey) override {
    auto it = down.find(virtualKey);
    if (it != down.end() && it->second) return static_cast<std::int16_t>(0x8000);
    // Up now, but pressed since the last query: the low bit, once.
    return pressedSince.erase(virtualKey) != 0 ? 1 : 0;
  }
  bool Listen(platform::InputListener l) override {
    ++listens;
    listener = std::move(l);
    return eventsWork;
  }

  void Press(int virtualKey, bool rightControl = false) {
    down[virtualKey] = true;
    Tell({platform::InputEvent::Kind::KeyDown, virtualKey, rightControl});
  }
  // The keyboard's own repeat of a held key: another key-down, no release.
  void Repeat(int virtualKey) { Tell({platform::InputEvent::Kind::KeyDown, virtualKey, false}); }
  void Release(int virtualKey, bool rightControl = false) {
    down[virtualKey] = false;
    Tell({platform::InputEvent::Kind::KeyUp, virtualKey, rightControl});
  }
  void Tap(int virtualKey) {
    Tell({platform::InputEvent::Kind::KeyDown, virtualKey, false});
    Tell({platform::InputEvent::Kind::KeyUp, virtualKey, false});
  }
  // The left button goes down (and stays down until ReleaseButton).
  void PressButton() {
    down[platform::kVkLButton] = true;
    Tell({platform::InputEvent::Kind::LeftButtonDown, 0, false});
  }
  void ReleaseButton() { down[platform::kVkLButton] = false; }
  void ForegroundChanged() {
    if (listener.onForegroundChanged) listener.onForegroundChanged();
  }

  std::map<int, bool> down;
  std::set<int> pressedSince;
  platform::InputListener listener;
  int listens = 0;
  // False: the system gives no input events (the program must read the key state instead).
  bool eventsWork = true;
  // False: events happen but are not told (a window of higher rights has the focus).
  bool eventsReach = true;

 private:
  void Tell(const platform::InputEvent& event) {
    if (eventsWork && eventsReach && listener.onInput) listener.onInput(event);
  }
};

}  // namespace testing_support
