// The TCP client over Winsock 2, asynchronous through a hidden message-only window of its own:
// WSAAsyncSelect reports connect, read, write and close to that window, so every event runs on
// the thread that made the socket (the UI thread). A host name is looked up on the thread
// pool and the answer posted back; a connect that gets no answer ends at our own time-out.
#pragma once

#include <winsock2.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_window.h"
#include "platform/socket.h"

namespace win32 {

class Win32Socket : public platform::Socket {
 public:
  // How long a connect may take, name lookup included, before it ends in WSAETIMEDOUT.
  static constexpr unsigned kConnectTimeoutMs = 15000;

  explicit Win32Socket(unsigned connectTimeoutMs = kConnectTimeoutMs);
  ~Win32Socket() override;
  Win32Socket(const Win32Socket&) = delete;
  Win32Socket& operator=(const Win32Socket&) = delete;

  void Connect(const std::string& host, std::uint16_t port) override;
  bool Send(std::string_view bytes) override;
  void Close() override;
  bool IsOpen() const override;

  // The words for a Winsock error code (the usual ones in plain words, the system's text for
  // the rest).
  static std::string Describe(int code);

  struct Address {
    sockaddr_storage storage{};
    int length = 0;
  };
  struct Lookup;  // what the pool thread that looks a name up is given
  // The lookup's answer, posted back to this thread, for connection `epoch`.
  void Resolved(unsigned epoch, int error, std::vector<Address> addresses);

 private:
  enum class State { Idle, Resolving, Connecting, Connected };

  std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void Reset();
  void TryNextAddress();

  void OnSocketEvent(int event, int error);
  void OnTimer(UINT_PTR id);
  bool Flush();
  // Reads what is waiting, up to `limit` bytes; false when the read failed (then handled).
  bool Drain(std::string& into, std::size_t limit);
  // Ends the connection and reports `code`, now (from an event) or from a posted message (from
  // a call of the owner's, who does not expect its handler to run inside the call).
  void FailNow(int code);
  void FailLater(int code);

  // Starts Winsock and makes the window, once; false when that failed (reported then).
  bool Prepare();

  unsigned timeoutMs_;
  MessageWindow window_;
  State state_ = State::Idle;
  SOCKET socket_ = INVALID_SOCKET;
  UINT socketMessage_ = 0;
  unsigned socketSerial_ = 0;
  UINT_PTR timerId_ = 0;
  // Changes whenever the connection ends or a new one begins: an event or handler that finds
  // it changed stops there.
  unsigned epoch_ = 0;
  std::vector<Address> addresses_;
  std::size_t nextAddress_ = 0;
  int lastError_ = 0;
  std::string unsent_;
};

}  // namespace win32
