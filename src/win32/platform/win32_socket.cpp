// Winsock's asynchronous select model around one connection at a time. Each socket gets a
// message number of its own (from a small range, in turn) and is named in wParam, so a notice
// still queued for a socket already closed never reaches the one after it. The lookup thread
// shares nothing with the socket: it posts its answer to the socket's window, marked with the
// connection it was for, and a socket that has moved on since drops it.
#include "platform/win32_socket.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "win32/fault.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace win32 {

namespace {
constexpr UINT kSocketMessageFirst = WM_APP + 16;
constexpr unsigned kSocketMessageCount = 256;
constexpr long kEvents = FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE;
// One read event takes at most this much, so a fast sender cannot keep the windows waiting;
// Winsock reports the rest as another read event.
constexpr std::size_t kReadLimit = 1 << 20;

void StartWinsock() {
  // Once for the process, never undone: a lookup may still run on the pool when the last
  // socket goes.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) ReportFault("Win32Socket", "Winsock did not start");
}

std::string SystemText(int code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide;
  if (length != 0 && text) wide.assign(text, length);
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
    wide.pop_back();
  return Utf8(wide);
}

}  // namespace

struct Win32Socket::Lookup {
  std::wstring host;
  std::wstring port;
  Win32Socket* socket = nullptr;  // used only on its own thread, by the posted answer
  unsigned epoch = 0;
  std::shared_ptr<MessageWindow::Mailbox> mailbox;
};

namespace {

// On a pool thread: the one blocking call, with nothing of the socket's in reach.
void Resolve(Win32Socket::Lookup& lookup) {
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  ADDRINFOW* found = nullptr;
  const int status = GetAddrInfoW(lookup.host.c_str(), lookup.port.c_str(), &hints, &found);
  std::vector<Win32Socket::Address> addresses;
  int error = status;
  try {
    for (ADDRINFOW* entry = found; status == 0 && entry; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
      if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
      Win32Socket::Address address;
      std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
      address.length = static_cast<int>(entry->ai_addrlen);
      addresses.push_back(address);
    }
  } catch (const std::bad_alloc&) {
    addresses.clear();
    error = WSA_NOT_ENOUGH_MEMORY;
  }
  if (found) FreeAddrInfoW(found);
  if (error == 0 && addresses.empty()) error = WSANO_DATA;

  // Dropped unread when the socket is gone by then.
  lookup.mailbox->Post([socket = lookup.socket, epoch = lookup.epoch, error,
                        addresses = std::move(addresses)]() mutable {
    socket->Resolved(epoch, error, std::move(addresses));
  });
}

void CALLBACK ResolveOnPool(PTP_CALLBACK_INSTANCE, void* context) {
  std::unique_ptr<Win32Socket::Lookup> lookup(static_cast<Win32Socket::Lookup*>(context));
  Guarded("Win32Socket lookup", 0, [&] {
    Resolve(*lookup);
    return 0;
  });
}

// An address written as one: no lookup needed.
bool LiteralAddress(const std::wstring& host, std::uint16_t port, Win32Socket::Address& out) {
  sockaddr_in v4{};
  if (InetPtonW(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    std::memcpy(&out.storage, &v4, sizeof(v4));
    out.length = sizeof(v4);
    return true;
  }
  sockaddr_in6 v6{};
  if (InetPtonW(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    std::memcpy(&out.storage, &v6, sizeof(v6));
    out.length = sizeof(v6);
    return true;
  }
  return false;
}

// Calls a copy of the handler, so a handler that replaces itself does not pull itself away
// from under its own call.
template <class... Args>
void Raise(const std::function<void(Args...)>& handler, Args... args) {
  if (!handler) return;
  const std::function<void(Args...)> call = handler;
  call(std::forward<Args>(args)...);
}

}  // namespace

Win32Socket::Win32Socket(unsigned connectTimeoutMs)
    : timeoutMs_(connectTimeoutMs),
      window_("Win32Socket", L"Tavik socket", MessageWindow::Kind::MessageOnly, this,
              &Win32Socket::Handle) {}

// Winsock and the socket's window start with the first connect: the start-up does not wait
// for them, and a session that never logs in never loads Winsock.
bool Win32Socket::Prepare() {
  if (window_.Hwnd()) return true;
  StartWinsock();
  return window_.Prepare();
}

Win32Socket::~Win32Socket() { Reset(); }

bool Win32Socket::IsOpen() const { return state_ != State::Idle; }

void Win32Socket::Reset() {
  ++epoch_;
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  if (timerId_ != 0 && window_.Hwnd()) KillTimer(window_.Hwnd(), timerId_);
  timerId_ = 0;
  addresses_.clear();
  nextAddress_ = 0;
  lastError_ = 0;
  unsent_.clear();
  state_ = State::Idle;
}

void Win32Socket::Close() { Reset(); }

void Win32Socket::Connect(const std::string& host, std::uint16_t port) {
  Reset();
  if (!Prepare()) {
    FailLater(WSASYSNOTREADY);
    return;
  }
  timerId_ = 1 + epoch_ % 0x7fff;
  SetTimer(window_.Hwnd(), timerId_, timeoutMs_, nullptr);
  const std::wstring wideHost = Wide(host);
  Address literal;
  if (LiteralAddress(wideHost, port, literal)) {
    addresses_.push_back(literal);
    TryNextAddress();
    return;
  }
  if (wideHost.empty()) {
    FailLater(WSAHOST_NOT_FOUND);
    return;
  }
  auto lookup = std::make_unique<Lookup>();
  lookup->host = wideHost;
  lookup->port = std::to_wstring(port);
  lookup->socket = this;
  lookup->epoch = epoch_;
  lookup->mailbox = window_.GetMailbox();
  if (!TrySubmitThreadpoolCallback(&ResolveOnPool, lookup.get(), nullptr)) {
    FailLater(static_cast<int>(GetLastError()));
    return;
  }
  lookup.release();  // the pool thread's now
  state_ = State::Resolving;
}

// Starts a connect to the next address found; when none is left, the last refusal is the
// answer. Runs from Connect and from events, so a failure here is reported later.
void Win32Socket::TryNextAddress() {
  while (nextAddress_ < addresses_.size()) {
    const Address& address = addresses_[nextAddress_++];
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = socket(address.storage.ss_family, SOCK_STREAM, IPPROTO_TCP);
    if (socket_ == INVALID_SOCKET) {
      lastError_ = WSAGetLastError();
      continue;
    }
    socketMessage_ = kSocketMessageFirst + socketSerial_++ % kSocketMessageCount;
    if (WSAAsyncSelect(socket_, window_.Hwnd(), socketMessage_, kEvents) != 0) {
      lastError_ = WSAGetLastError();
      continue;
    }
    state_ = State::Connecting;
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&address.storage), address.length) ==
        0) {
      // Done at once (it happens on loopback): answer as Winsock would have.
      PostMessageW(window_.Hwnd(), socketMessage_, socket_, WSAMAKESELECTREPLY(FD_CONNECT, 0));
      return;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return;
    lastError_ = error;
  }
  if (socket_ != INVALID_SOCKET) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }
  FailLater(lastError_ != 0 ? lastError_ : WSAEHOSTUNREACH);
}

void Win32Socket::Resolved(unsigned epoch, int error, std::vector<Address> addresses) {
  // The answer of a lookup given up on (a Close, a new Connect, the time-out) is dropped.
  if (epoch != epoch_ || state_ != State::Resolving) return;
  if (error != 0) {
    FailNow(error);
    return;
  }
  addresses_ = std::move(addresses);
  nextAddress_ = 0;
  TryNextAddress();
}

bool Win32Socket::Drain(std::string& into, std::size_t limit) {
  char buffer[16384];
  while (into.size() < limit) {
    const int got = recv(socket_, buffer, sizeof(buffer), 0);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) return true;  // the peer's end; its close notice follows
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) return true;
    lastError_ = error;
    return false;
  }
  return true;
}

bool Win32Socket::Flush() {
  std::size_t sent = 0;
  while (sent < unsent_.size()) {
    const int part = static_cast<int>(std::min<std::size_t>(unsent_.size() - sent, INT_MAX));
    const int done = send(socket_, unsent_.data() + sent, part, 0);
    if (done == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) break;  // the rest goes at the next write notice
      lastError_ = error;
      return false;
    }
    sent += static_cast<std::size_t>(done);
  }
  unsent_.erase(0, sent);
  return true;
}

bool Win32Socket::Send(std::string_view bytes) {
  if (state_ != State::Connected) return false;
  if (bytes.empty()) return true;
  const bool waiting = !unsent_.empty();
  unsent_.append(bytes);
  if (waiting) return true;  // behind bytes that wait for room; order is kept
  if (Flush()) return true;
  FailLater(lastError_);
  return false;
}

void Win32Socket::OnSocketEvent(int event, int error) {
  const unsigned epoch = epoch_;
  switch (event) {
    case FD_CONNECT:
      if (state_ != State::Connecting) return;
      if (error != 0) {
        lastError_ = error;
        TryNextAddress();
        return;
      }
      state_ = State::Connected;
      if (timerId_ != 0) KillTimer(window_.Hwnd(), timerId_);
      timerId_ = 0;
      addresses_.clear();
      Raise(onConnected);
      return;
    case FD_READ: {
      if (state_ != State::Connected) return;
      std::string chunk;
      const bool ok = Drain(chunk, kReadLimit);
      if (!chunk.empty()) Raise<std::string>(onData, std::move(chunk));
      if (epoch != epoch_) return;
      if (!ok) FailNow(lastError_);
      return;
    }
    case FD_WRITE:
      if (state_ != State::Connected || unsent_.empty()) return;
      if (!Flush()) FailNow(lastError_);
      return;
    case FD_CLOSE: {
      if (state_ != State::Connected) return;
      // What the peer sent before it closed comes first, all of it.
      std::string chunk;
      const bool ok = Drain(chunk, SIZE_MAX);
      if (!chunk.empty()) Raise<std::string>(onData, std::move(chunk));
      if (epoch != epoch_) return;
      if (!ok || error != 0) {
        FailNow(error != 0 ? error : lastError_);
        return;
      }
      Reset();
      Raise(onClosed);
      return;
    }
    default:
      return;
  }
}

void Win32Socket::OnTimer(UINT_PTR id) {
  if (id != timerId_) {
    KillTimer(window_.Hwnd(), id);  // of a connect given up on
    return;
  }
  if (state_ == State::Resolving || state_ == State::Connecting) FailNow(WSAETIMEDOUT);
}

void Win32Socket::FailNow(int code) {
  Reset();
  Raise<int, const std::string&>(onError, code, Describe(code));
}

void Win32Socket::FailLater(int code) {
  Reset();
  // Only when nothing has happened since: no Close, no new Connect.
  const bool posted = window_.Post([this, epoch = epoch_, code] {
    if (epoch == epoch_ && state_ == State::Idle) {
      Raise<int, const std::string&>(onError, code, Describe(code));
    }
  });
  // Without the socket's window (it could not be made) nothing posted would ever arrive: the
  // failure is told now, before Connect returns.
  if (!posted) Raise<int, const std::string&>(onError, code, Describe(code));
}

std::optional<LRESULT> Win32Socket::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kSocketMessageFirst && message < kSocketMessageFirst + kSocketMessageCount) {
    if (message == socketMessage_ && socket_ != INVALID_SOCKET &&
        static_cast<SOCKET>(wParam) == socket_) {
      OnSocketEvent(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    }
    return 0;
  }
  if (message == WM_TIMER) {
    OnTimer(wParam);
    return 0;
  }
  return std::nullopt;
}

std::string Win32Socket::Describe(int code) {
  switch (code) {
    case WSAECONNREFUSED:
      return "The server refused the connection: nothing is listening on that port.";
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
      return "The server's name was not found.";
    case WSATRY_AGAIN:
      return "The server's name could not be looked up; try again later.";
    case WSANO_RECOVERY:
      return "The server's name could not be looked up.";
    case WSAETIMEDOUT:
      return "The server did not answer.";
    case WSAENETUNREACH:
      return "The network is unreachable from here.";
    case WSAEHOSTUNREACH:
      return "The server cannot be reached from here.";
    case WSAENETDOWN:
      return "The network is down.";
    case WSAECONNRESET:
      return "The server reset the connection.";
    case WSAECONNABORTED:
      return "The connection was broken off.";
    case WSAENETRESET:
      return "The connection was lost.";
    case WSAEADDRNOTAVAIL:
      return "That is not an address one can connect to.";
    case WSAENOBUFS:
    case WSA_NOT_ENOUGH_MEMORY:
      return "There is not enough memory for the connection.";
    default:
      break;
  }
  std::string text = SystemText(code);
  if (text.empty()) text = "Network error " + std::to_string(code) + ".";
  return text;
}

}  // namespace win32
