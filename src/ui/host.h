// What only a window system can do for the model: load, show and unload forms, pop up a menu,
// message boxes, the colour and file dialogs, the screen, the clipboard, one event-processing pass,
// work for later, the end of the session and ending the program. The Win32 renderer implements
// it; tests use a headless host.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Form;
class MenuItem;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

struct PopupRequest {
  // Where the menu opens: a point in the owner form's client area, in twips, or the mouse
  // pointer when empty.
  std::optional<Point> at;
  bool centerOnPoint = false;       // centre the menu horizontally on the point
  MenuItem* defaultItem = nullptr;  // shown bold
  bool rightButton = true;          // entries can also be chosen with the right button
};

// An open-file or save-file dialog. Both require the chosen file's folder to exist; the save
// dialog asks before it overwrites an existing file.
struct FileDialogRequest {
  // Pairs of a description and its pattern, separated by "|": "Reasons Files (*.r)|*.r".
  std::string filter;
  std::string initialFolder;     // where the dialog opens
  std::string fileName;          // the name it proposes; empty for none
  std::string defaultExtension;  // added to a typed name that has none ("r"); empty: nothing
  friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// Whose work for later it is (Host::Later): a member of the object the work uses. Work queued
// with it is dropped unrun once it goes, so the work may use its owner freely.
class LaterOwner {
 public:
  LaterOwner() = default;
  LaterOwner(const LaterOwner&) = delete;
  LaterOwner& operator=(const LaterOwner&) = delete;
  std::weak_ptr<const void> Token() const { return token_; }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

// The hosts' queue of work for later, in the order it was queued.
class LaterQueue {
 public:
  // True when the queue was empty: one wake-up serves a whole run of work.
  bool Add(const LaterOwner& owner, std::function<void()> work) {
    const bool first = pending_.empty();
    pending_.push_back({owner.Token(), std::move(work)});
    return first;
  }
  // Runs each work whose owner is still there, the work queued meanwhile included; each work
  // is destroyed (and what it holds freed) before the next runs.
  void RunAll() {
    while (!pending_.empty()) {
      Entry entry = std::move(pending_.front());
      pending_.pop_front();
      if (!entry.owner.expired()) entry.work();
    }
  }
  // Drops everything unrun; freeing what a work held may queue more, which goes too.
  void Clear() {
    while (!pending_.empty()) {
      std::deque<Entry> dropped;
      dropped.swap(pending_);
    }
  }
  bool Empty() const { return pending_.empty(); }

 private:
  struct Entry {
    std::weak_ptr<const void> owner;
    std::function<void()> work;
  };
  std::deque<Entry> pending_;
};

class Host {
 public:
  virtual ~Host() = default;

  // Creates the form's window (hidden), attaches the peers and raises onLoad; once per form.
  virtual void Load(Form& form) = 0;
  // Loads if needed, shows and activates. A modal show returns when the form is hidden or
  // unloaded, with the other forms of the program disabled meanwhile.
  virtual void Show(Form& form, bool modal = false) = 0;
  // Raises onUnload and destroys the window; the Form object stays, unattached. (Close
  // requests from the window system raise onQueryUnload first, which may cancel them.)
  virtual void Unload(Form& form) = 0;
  virtual bool IsLoaded(const Form& form) const = 0;
  // True while a modal form is being shown.
  virtual bool ModalOpen() const = 0;

  // Pops up `menu`'s entries and returns when the menu closes; the chosen entry's onClick
  // runs before it returns. Returns the chosen entry, nullptr when dismissed.
  virtual MenuItem* PopupMenu(Form& owner, MenuItem& menu, const PopupRequest& request) = 0;

  virtual MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                           const std::string& title) = 0;
  // The colour dialog opened on `initial`; empty when cancelled.
  virtual std::optional<Color> PickColor(Color initial) = 0;
  // The full path of the file the operator chose; empty when the dialog was cancelled.
  virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;

  virtual Size ScreenSize() const = 0;  // twips
  // The work area of every monitor (the screen less the taskbar), in twips, in the primary
  // monitor's coordinates; the primary monitor's first.
  virtual std::vector<Rect> WorkAreas() const = 0;
  virtual void SetClipboardText(const std::string& text) = 0;

  // One event-processing pass: handles what is pending (messages, due timers), then returns.
  virtual void DoEvents() = 0;
  // The one way for a handler to let time pass: handles events as they come for `ms`
  // milliseconds and sleeps while none do (returns early once the program is ending). A state
  // of another program, which sends no event when it changes, is waited for in short waits.
  virtual void Wait(unsigned ms) = 0;
  // Ends the program: every window closes at once and no handler runs afterwards; the
  // handler that called it returns as usual, and the message loop ends after it.
  virtual void Quit() = 0;

  // Work for later: it runs once no handler of the program is on the stack (the loop's next
  // turn), after the work queued before it, and is dropped unrun when `owner` goes first or the
  // program ends. A handler uses it for what must not run inside itself (a step that follows
  // a focus move, the menu bar rebuilt after a change, a hotkey that fires again after a hold).
  //
  //   host.Later(later_, [this] { RebuildMenuBar(); });  // later_: a LaterOwner member
  virtual void Later(const LaterOwner& owner, std::function<void()> work) = 0;

  // The end of the session (log-off, shut-down), as the window system tells it. Asked first,
  // while another program may still cancel it: what a close stores is stored, nothing ends.
  // Ends only once the session really ends; a cancelled end raises nothing more.
  std::function<void()> onSessionEndAsked;
  std::function<void()> onSessionEnds;

  // Something that must never happen did (a control whose window could not be made, a handler
  // that threw). The program goes on; the report is kept for the developers (the Windows
  // host writes it to the debugger output and ends the program with exit code 3 instead of 0,
  // which the end-to-end tests check).
  virtual void Report(const std::string& what) = 0;

  // Keeps `object` alive until no handler of the program is running any more, then destroys
  // it: a handler may unload (and so release) the very window or menu entry it runs in. The
  // one release for renderer and model alike, through the later queue.
  virtual void ReleaseLater(std::shared_ptr<void> object) = 0;
};

}  // namespace ui
