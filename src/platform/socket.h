// An asynchronous TCP client: every answer comes back as an event on the user-interface
// thread, so connecting, sending and receiving never hold up the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Socket {
 public:
  virtual ~Socket() = default;

  // Starts connecting to `host` (a name or a dotted address) on `port`. The answer is
  // onConnected or onError; a host that never answers ends in onError once our own time-out
  // has run out. A socket that cannot be set up at all (its message window cannot be made)
  // answers onError before Connect returns. A socket that is open (connecting or connected) is
  // closed first.
  virtual void Connect(const std::string& host, std::uint16_t port) = 0;
  // Sends the bytes as they are; false (nothing sent) when not connected or the send failed
  // (which then also comes as onError).
  virtual bool Send(std::string_view bytes) = 0;
  // Closes it; no event comes after this.
  virtual void Close() = 0;
  // Connecting or connected.
  virtual bool IsOpen() const = 0;

  std::function<void()> onConnected;
  // What arrived, as one chunk of bytes (each chunk stands on its own).
  std::function<void(std::string bytes)> onData;
  // The other side closed the connection.
  std::function<void()> onClosed;
  // A failure, with its description in words an operator understands; the socket is closed.
  std::function<void(int code, const std::string& description)> onError;
};

}  // namespace platform
