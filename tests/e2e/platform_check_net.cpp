// Checks the Winsock client and the DPAPI store against the real system (run through Wine
// here). The socket's events come through this program's own message loop; its peer is a
// plain blocking server on 127.0.0.1 on a thread of its own.
#include <winsock2.h>
// After winsock2.h, which must come first.
#include <windows.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "message_pump.h"
#include "win32/fault.h"
#include "win32/platform/win32_secrets.h"
#include "win32/platform/win32_socket.h"

namespace {

std::vector<std::string>& ReportedFaults() {
  static std::vector<std::string> faults;
  return faults;
}

// What a socket reported, in order.
struct Recorder {
  explicit Recorder(platform::Socket& socket) {
    socket.onConnected = [this] { events.push_back("connected"); };
    socket.onData = [this](std::string bytes) {
      events.push_back("data");
      if (closed + errors > 0) dataAfterEnd = true;
      ++chunks;
      data += bytes;
    };
    socket.onClosed = [this] {
      events.push_back("closed");
      ++closed;
      dataAtClose = data.size();
    };
    socket.onError = [this](int code, const std::string& description) {
      events.push_back("error");
      ++errors;
      errorCode = code;
      errorText = description;
    };
  }
  int Count(const char* event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  bool Ended() const { return closed + errors > 0; }

  std::vector<std::string> events;
  std::string data;
  int chunks = 0;
  int closed = 0;
  int errors = 0;
  int errorCode = 0;
  std::string errorText;
  std::size_t dataAtClose = 0;
  bool dataAfterEnd = false;
};

std::string ReadExactly(SOCKET peer, std::size_t size) {
  std::string got;
  char buffer[65536];
  while (got.size() < size) {
    const int want = static_cast<int>(std::min<std::size_t>(sizeof(buffer), size - got.size()));
    const int n = recv(peer, buffer, want, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

bool SendAll(SOCKET peer, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(peer, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// A listening socket on 127.0.0.1 (a port of the system's choice) that serves one client on a
// thread of its own with `script`, then closes that client's connection.
class Server {
 public:
  explicit Server(int backlog = 4) {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = Loopback(0);
    int length = sizeof(address);
    REQUIRE(listener_ != INVALID_SOCKET);
    REQUIRE(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    REQUIRE(listen(listener_, backlog) == 0);
    REQUIRE(getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    port_ = ntohs(address.sin_port);
  }
  ~Server() {
    if (thread_.joinable()) thread_.join();
    closesocket(listener_);
  }
  std::uint16_t Port() const { return port_; }
  bool Done() const { return done_; }

  void Serve(std::function<void(SOCKET)> script) {
    thread_ = std::thread([this, script] {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(listener_, &ready);
      timeval wait{10, 0};
      if (select(0, &ready, nullptr, nullptr, &wait) == 1) {
        const SOCKET peer = accept(listener_, nullptr, nullptr);
        if (peer != INVALID_SOCKET) {
          const DWORD limit = 10000;
          setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit),
                     sizeof(limit));
          script(peer);
          closesocket(peer);
        }
      }
      done_ = true;
    });
  }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> done_{false};
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(0);
  int length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  return ntohs(address.sin_port);
}

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 131 + seed + i / 251) & 0xff);
  return bytes;
}

void CheckSendAndReceive() {
  std::printf("send and receive\n");
  Server server;
  const std::string payload =
      std::string("log\0in ", 7) + "\x80\x81\xfe\xff" + "Gr\xc3\xbc\xc3\x9f" + std::string(1, '\0');
  std::string received;
  server.Serve([&](SOCKET peer) {
    received = ReadExactly(peer, payload.size());
    SendAll(peer, "ack");
  });
  win32::Win32Socket socket;
  Recorder seen(socket);
  CHECK(!socket.Send("too early"));
  bool sent = false;
  socket.onConnected = [&] {
    seen.events.push_back("connected");
    sent = socket.Send(payload);
  };
  socket.Connect("127.0.0.1", server.Port());
  CHECK(socket.IsOpen());
  CHECK(PumpUntil([&] { return seen.Ended(); }));
  CHECK(PumpUntil([&] { return server.Done(); }));
  CHECK(sent);
  CHECK_EQ(received.size(), payload.size());
  CHECK(received == payload);
  CHECK_EQ(seen.data, std::string("ack"));
  CHECK_EQ(seen.closed, 1);
  CHECK_EQ(seen.errors, 0);
  CHECK(seen.events.front() == "connected" && seen.events.back() == "closed");
  CHECK(!socket.IsOpen());
  CHECK(!socket.Send("too late"));
}

// More than the buffers on both sides hold while the server is not reading yet: the rest has
// to wait for room and go out in order.
void CheckLargeSend() {
  std::printf("large send\n");
  Server server;
  const std::string payload = Pattern(8 << 20, 7);
  std::string received;
  std::atomic<bool> sentBack{false};
  server.Serve([&](SOCKET peer) {
    Sleep(500);
    received = ReadExactly(peer, payload.size());
    sentBack = SendAll(peer, "ok");
  });
  win32::Win32Socket socket;
  Recorder seen(socket);
  bool sent = false;
  socket.onConnected = [&] {
    seen.events.push_back("connected");
    sent = socket.Send(payload);
  };
  socket.Connect("127.0.0.1", server.Port());
  CHECK(PumpUntil([&] { return seen.Ended(); }, 60000));
  CHECK(PumpUntil([&] { return server.Done(); }));
  CHECK(sent);
  CHECK_EQ(received.size(), payload.size());
  CHECK(received == payload);
  CHECK(sentBack);
  CHECK_EQ(seen.data, std::string("ok"));
  CHECK_EQ(seen.closed, 1);
}

// A megabyte in a thousand small sends, then the server closes: every byte arrives, in order,
// and the close comes after the last of them.
void CheckStream() {
  std::printf("stream\n");
  Server server;
  const std::string stream = Pattern(1 << 20, 3);
  server.Serve([&](SOCKET peer) {
    for (std::size_t at = 0; at < stream.size(); at += 1000) {
      if (!SendAll(peer, stream.substr(at, 1000))) break;
    }
  });
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.Connect("127.0.0.1", server.Port());
  CHECK(PumpUntil([&] { return seen.Ended(); }, 60000));
  CHECK_EQ(seen.Count("connected"), 1);
  CHECK_EQ(seen.data.size(), stream.size());
  CHECK(seen.data == stream);
  CHECK(seen.chunks >= 1);
  CHECK_EQ(seen.closed, 1);
  CHECK_EQ(seen.dataAtClose, stream.size());
  CHECK_EQ(seen.errors, 0);
  PumpFor(300);
  CHECK(!seen.dataAfterEnd);
  CHECK_EQ(seen.events.back(), std::string("closed"));
  std::printf("  %d chunks\n", seen.chunks);
}

void CheckRefused() {
  std::printf("refused\n");
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.Connect("127.0.0.1", ClosedPort());
  // The answer comes as an event, never inside the call.
  CHECK_EQ(seen.errors, 0);
  CHECK(PumpUntil([&] { return seen.Ended(); }));
  CHECK_EQ(seen.errors, 1);
  CHECK_EQ(seen.errorCode, WSAECONNREFUSED);
  CHECK(!seen.errorText.empty());
  CHECK_EQ(seen.errorText, win32::Win32Socket::Describe(WSAECONNREFUSED));
  // Codes without words of our own have the system's, or at least their number.
  CHECK(!win32::Win32Socket::Describe(WSAEPROTONOSUPPORT).empty());
  CHECK(!win32::Win32Socket::Describe(987654).empty());
  CHECK_EQ(seen.Count("connected"), 0);
  CHECK(!socket.IsOpen());
  std::printf("  %s\n", seen.errorText.c_str());
}

// A handler may connect again from inside onError.
void CheckConnectFromError() {
  std::printf("connect from the error handler\n");
  Server server;
  server.Serve([](SOCKET peer) { SendAll(peer, "again"); });
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.onError = [&](int code, const std::string&) {
    seen.events.push_back("error");
    ++seen.errors;
    seen.errorCode = code;
    if (seen.errors == 1) socket.Connect("127.0.0.1", server.Port());
  };
  socket.Connect("127.0.0.1", ClosedPort());
  CHECK(PumpUntil([&] { return seen.closed > 0 || seen.errors > 1; }));
  CHECK_EQ(seen.errors, 1);
  CHECK_EQ(seen.Count("connected"), 1);
  CHECK_EQ(seen.data, std::string("again"));
}

void CheckUnresolvable() {
  std::printf("a name that is not found\n");
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.Connect("nonexistent.invalid", 80);
  CHECK(socket.IsOpen());
  CHECK_EQ(seen.errors, 0);
  CHECK(PumpUntil([&] { return seen.Ended(); }, 40000));
  CHECK_EQ(seen.errors, 1);
  CHECK_EQ(seen.Count("connected"), 0);
  CHECK(!seen.errorText.empty());
  CHECK(!socket.IsOpen());
  std::printf("  %d: %s\n", seen.errorCode, seen.errorText.c_str());
}

void CheckLocalhost() {
  std::printf("localhost\n");
  Server server;
  server.Serve([](SOCKET peer) { SendAll(peer, "hi"); });
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.Connect("localhost", server.Port());
  CHECK(PumpUntil([&] { return seen.Ended(); }));
  CHECK_EQ(seen.Count("connected"), 1);
  CHECK_EQ(seen.data, std::string("hi"));
  CHECK_EQ(seen.closed, 1);
  CHECK_EQ(seen.errors, 0);
}

// A lookup overtaken by Close or by a newer Connect has no say any more.
void CheckOvertakenLookup() {
  std::printf("an overtaken lookup\n");
  Server server;
  server.Serve([](SOCKET peer) { SendAll(peer, "second"); });
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.Connect("localhost", ClosedPort());
  socket.Close();
  CHECK(!socket.IsOpen());
  socket.Connect("localhost", ClosedPort());
  socket.Connect("127.0.0.1", server.Port());
  CHECK(PumpUntil([&] { return seen.Ended(); }));
  PumpFor(1000);
  CHECK_EQ(seen.errors, 0);
  CHECK_EQ(seen.Count("connected"), 1);
  CHECK_EQ(seen.data, std::string("second"));
  CHECK_EQ(seen.closed, 1);
}

// Close from inside onData, once while the server still sends and once with the server's
// last data and its close already waiting in the queue: nothing more is reported either way.
void CheckCloseInsideData(bool allQueued) {
  std::printf("close inside onData (%s)\n", allQueued ? "all queued" : "while sending");
  Server server;
  std::atomic<bool> go{false};
  server.Serve([&](SOCKET peer) {
    while (!go) Sleep(10);
    for (int piece = 0; piece < 200; ++piece) {
      if (!SendAll(peer, std::string(1000, 'x'))) break;
      if (!allQueued) Sleep(1);
    }
  });
  win32::Win32Socket socket;
  Recorder seen(socket);
  socket.onData = [&](std::string) {
    seen.events.push_back("data");
    ++seen.chunks;
    socket.Close();
  };
  socket.Connect("127.0.0.1", server.Port());
  CHECK(PumpUntil([&] { return seen.Count("connected") == 1; }));
  go = true;
  if (allQueued) {
    // Not pumping: the read and close notices pile up meanwhile.
    for (int waited = 0; waited < 1000 && !server.Done(); ++waited) Sleep(10);
    CHECK(server.Done());
    Sleep(300);
  }
  CHECK(PumpUntil([&] { return seen.chunks > 0; }));
  CHECK(PumpUntil([&] { return server.Done(); }));
  PumpFor(500);
  CHECK_EQ(seen.chunks, 1);
  CHECK_EQ(seen.closed, 0);
  CHECK_EQ(seen.errors, 0);
  CHECK(!socket.IsOpen());
}

int ticks = 0;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

// A listener with a backlog of none that nobody accepts from: once its queue is full, the
// system drops further connection requests and their connect stays pending.
void CheckTimeOut() {
  std::printf("time-out\n");
  Server full(0);
  std::vector<SOCKET> fillers;
  bool pending = false;
  for (int i = 0; i < 16 && !pending; ++i) {
    const SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nonBlocking = 1;
    ioctlsocket(filler, FIONBIO, &nonBlocking);
    const sockaddr_in address = Loopback(full.Port());
    connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    fillers.push_back(filler);
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(filler, &writable);
    timeval wait{0, 300000};
    pending = select(0, nullptr, &writable, nullptr, &wait) == 0;
  }
  std::printf("  %zu connects made before one stayed pending\n", fillers.size());
  REQUIRE(pending);

  win32::Win32Socket socket(1500);
  Recorder seen(socket);
  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &Tick);
  socket.Connect("127.0.0.1", full.Port());
  CHECK(PumpUntil([&] { return seen.Ended(); }));
  KillTimer(nullptr, timer);
  CHECK_EQ(seen.errors, 1);
  CHECK_EQ(seen.errorCode, WSAETIMEDOUT);
  CHECK_EQ(seen.errorText, win32::Win32Socket::Describe(WSAETIMEDOUT));
  CHECK_EQ(seen.Count("connected"), 0);
  CHECK(!socket.IsOpen());
  // The loop went on while the connect was pending.
  CHECK(ticks >= 2);
  std::printf("  %d ticks while waiting: %s\n", ticks, seen.errorText.c_str());
  for (SOCKET filler : fillers) closesocket(filler);
}

void CheckSecrets() {
  std::printf("secrets\n");
  win32::Win32Secrets secrets;
  const std::string ascii = "hunter2-Password!";
  const std::string other = "p\xc3\xa4sswort \xe5\xaf\x86\xe7\xa0\x81 \xf0\x9f\x94\x91";
  for (const std::string& secret : {ascii, other}) {
    const std::optional<std::string> sealed = secrets.Protect(secret);
    REQUIRE(sealed.has_value());
    CHECK(*sealed != secret);
    CHECK(sealed->find(secret) == std::string::npos);
    const std::optional<std::string> back = secrets.Unprotect(*sealed);
    CHECK(back.has_value() && *back == secret);

    // The blob ends with its signature; one changed bit there and it is no secret of ours.
    std::string tampered = *sealed;
    tampered.back() = static_cast<char>(tampered.back() ^ 0x01);
    CHECK(!secrets.Unprotect(tampered).has_value());
  }
  CHECK(!secrets.Unprotect("plainly not protected bytes").has_value());
  CHECK(!secrets.Unprotect(std::string(64, '\0')).has_value());
  CHECK(!secrets.Unprotect("").has_value());
}

}  // namespace

int main() {
  win32::SetFaultReporter([](const std::string& what) { ReportedFaults().push_back(what); });
  WSADATA data{};
  REQUIRE(WSAStartup(MAKEWORD(2, 2), &data) == 0);
  try {
    CheckSendAndReceive();
    CheckLargeSend();
    CheckStream();
    CheckRefused();
    CheckConnectFromError();
    CheckLocalhost();
    CheckUnresolvable();
    CheckOvertakenLookup();
    CheckCloseInsideData(false);
    CheckCloseInsideData(true);
    CheckTimeOut();
    CheckSecrets();
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  for (const std::string& fault : ReportedFaults())
    std::fprintf(stderr, "fault: %s\n", fault.c_str());
  CHECK(ReportedFaults().empty());
  return check::Summary("platform_check_net");
}
