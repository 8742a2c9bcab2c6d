// A window of the program's own that carries messages to one service on the user-interface
// thread, and the one way back to that thread for work done on another. Every service that
// needs a window for its notices (the socket, the web client, the tray, the input events)
// has one of these:
//
//   MessageWindow window_{"Win32Socket", L"Tavik socket", MessageWindow::Kind::MessageOnly,
//                         this, &Win32Socket::Handle};
//   ...
//   if (!window_.Prepare()) return;                   // made at the first use, reported once
//   auto mailbox = window_.GetMailbox();                // given to a worker thread
//   mailbox->Post([this, epoch] { Resolved(epoch); });  // runs later, on this thread
//
// The handler runs through the one guard at the Windows boundary. A posted piece of work runs
// from the message loop, never inside the call that posted it, and is dropped unrun once the
// window is gone: the work may use its owner freely, as the owner outlives its window.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace win32 {

class MessageWindow {
 public:
  // The answer to a message the service handles; nothing passes it on to DefWindowProc.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;
  enum class Kind {
    MessageOnly,  // receives only what is sent or posted to it
    Hidden,       // a hidden top-level window: also the shell's broadcasts ("TaskbarCreated")
  };

  // Where work for the window's thread is posted, from any thread.
  class Mailbox {
   public:
    // False when the window is gone (the work is then dropped here).
    bool Post(std::function<void()> work);

   private:
    friend class MessageWindow;
    void RunPending();
    void Close();

    std::mutex mutex_;
    HWND window_ = nullptr;
    std::deque<std::function<void()>> pending_;
  };

  // `service` names the owner in fault reports; `title` is the window's text.
  MessageWindow(const char* service, const wchar_t* title, Kind kind, Handler handler);
  // The handler a member function of the owner's.
  template <class Owner>
  MessageWindow(const char* service, const wchar_t* title, Kind kind, Owner* owner,
                std::optional<LRESULT> (Owner::*handle)(UINT, WPARAM, LPARAM))
      : MessageWindow(service, title, kind, [owner, handle](UINT m, WPARAM w, LPARAM l) {
          return (owner->*handle)(m, w, l);
        }) {}
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Makes the window at the first call; false when it could not be made (reported once).
  bool Prepare();
  HWND Hwnd() const { return window_; }
  // The window's mailbox (Prepare first); a worker keeps it for as long as it needs.
  std::shared_ptr<Mailbox> GetMailbox() const { return mailbox_; }
  // Work for later on this thread: after the message being handled now. False without a window.
  bool Post(std::function<void()> work) { return window_ && mailbox_->Post(std::move(work)); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const char* service_;
  const wchar_t* title_;
  Kind kind_;
  Handler handler_;
  HWND window_ = nullptr;
  bool prepared_ = false;
  std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

}  // namespace win32
