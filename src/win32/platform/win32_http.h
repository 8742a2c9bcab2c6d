// The web over WinHTTP with the user's proxy settings. Each GET runs on a worker thread of its
// own and its answer is posted back to a message window of ours (MessageWindow), so it reaches
// the owner on the thread that made this object (the user-interface thread). Our own timer ends a
// GET that has not answered in time; a worker that is still waiting then finishes on its own and
// its result is dropped, and nothing ever waits for it (not even the destructor).
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/http.h"
#include "platform/message_window.h"

namespace win32 {

class Win32Http : public platform::Http {
 public:
  Win32Http();
  ~Win32Http() override;
  Win32Http(const Win32Http&) = delete;
  Win32Http& operator=(const Win32Http&) = delete;

  void Get(const std::string& address, unsigned timeoutMs, std::size_t maxBytes,
           Answer answer) override;
  void Cancel() override;
  bool Pending() const override;

  struct Fetch;  // shared by this object and the worker thread of one GET
  // A worker's answer, posted back to this thread, for GET `serial`.
  void Done(unsigned serial, std::optional<std::string> body);

 private:
  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

  // Lets go of the pending GET, if any: its worker is woken where it waits on the network and
  // whatever it finds later is dropped; its answer is forgotten.
  void Abandon();
  // Ends the pending GET with `body`: first everything is cleared, so the answer may start
  // the next GET.
  void Finish(std::optional<std::string> body);

  MessageWindow window_;
  std::shared_ptr<Fetch> fetch_;
  Answer answer_;
  // Numbers the GETs: a worker's notice and a timer name the GET they belong to, so a notice
  // or tick of one given up on is known as such.
  unsigned serial_ = 0;
};

}  // namespace win32
