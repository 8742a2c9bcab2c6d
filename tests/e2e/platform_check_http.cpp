// Checks the WinHTTP web service against the real system (run through Wine here) and the
// stand-in web site webserver.exe, started here as child processes on free loopback ports. The
// answers come through this program's own message loop, as they come to Tavik's; every wait
// for one is bounded, so an answer that never comes fails its check instead of hanging the run.
// Usage: platform_check_http PATH-TO-webserver.exe
#include <winsock2.h>
// After winsock2.h, which must come first.
#include <windows.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/webserver/http_text.h"
#include "check.h"
#include "driver.h"
#include "message_pump.h"
#include "win32/fault.h"
#include "win32/platform/win32_http.h"

namespace {

// How long one GET of these checks may take before it is given up on where the check is
// about a time-out (short, to keep the run short), and everywhere else (long: a loaded machine
// under Wine must never turn a slow answer into a failure).
constexpr unsigned kShortTimeoutMs = 2000;
constexpr unsigned kLongTimeoutMs = 30000;
// How long the loop is run for an answer that must not come (one that must come is waited
// for up to PumpUntil's safety net).
constexpr DWORD kQuietMs = 1500;
constexpr std::size_t kNoLimit = static_cast<std::size_t>(1) << 30;

std::string g_webserver;

std::vector<std::string>& ReportedFaults() {
  static std::vector<std::string> faults;
  return faults;
}

// What a GET answered: every call of its answer, in order.
struct Answers {
  platform::Http::Answer Take() {
    return [this](std::optional<std::string> body) { bodies.push_back(std::move(body)); };
  }
  size_t Count() const { return bodies.size(); }
  bool Failed() const { return bodies.size() == 1 && !bodies.front().has_value(); }
  std::string Body() const {
    return bodies.size() == 1 && bodies.front() ? *bodies.front() : std::string("<no body>");
  }
  std::vector<std::optional<std::string>> bodies;
};

std::string Show(const std::optional<std::string>& body) {
  if (!body) return "nothing";
  std::string shown = "\"" + body->substr(0, 60) + "\"";
  if (body->size() > 60) shown += "... (" + std::to_string(body->size()) + " bytes)";
  return shown;
}

// One webserver child on a free port of 127.0.0.1, with its record file, ended with the check.
class WebServer {
 public:
  explicit WebServer(const std::string& arguments)
      : ready_(e2e::TempFile("web-ready-" + std::to_string(++count_) + ".txt")),
        record_(e2e::TempFile("web-record-" + std::to_string(count_) + ".txt")) {
    REQUIRE(process_.Start(e2e::Quote(g_webserver) + " --port 0 " + arguments + " --record " +
                           e2e::Quote(record_) + " --ready-file " + e2e::Quote(ready_)));
    REQUIRE(e2e::WaitUntil(
        [&] {
          for (const std::string& line : e2e::ReadLines(ready_)) {
            if (line.rfind("port ", 0) == 0) port_ = std::stoi(line.substr(5));
          }
          return port_ != 0 || !process_.Running();
        },
        30000));
    REQUIRE(port_ != 0);
  }
  ~WebServer() {
    process_.Kill();
    DeleteFileA(ready_.c_str());
    DeleteFileA(record_.c_str());
  }
  std::string At(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  std::vector<std::string> Requests() const { return e2e::ReadLines(record_); }
  // Once the server has read `count` requests (a silent one answers none of them).
  bool WaitForRequests(size_t count) const {
    return e2e::WaitUntil([&] { return Requests().size() >= count; }, 30000);
  }

 private:
  static inline int count_ = 0;
  std::string ready_;
  std::string record_;
  e2e::Process process_;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);
  return ntohs(address.sin_port);
}

// A socket listening on a free port of 127.0.0.1; `port` is set to that port.
SOCKET ListenOnLoopback(int& port) {
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  REQUIRE(listener != INVALID_SOCKET);
  REQUIRE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
  REQUIRE(listen(listener, 4) == 0);
  REQUIRE(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  port = ntohs(address.sin_port);
  return listener;
}

// A listener on 127.0.0.1 that takes one connection on a thread of its own, reads its first
// two bytes and hangs up. (Under Wine a TLS handshake that gets no answer at all waits for
// ever, WinHTTP's time-outs notwithstanding; a peer that hangs up ends it.)
class FirstBytes {
 public:
  FirstBytes() {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(listener_, &ready);
      timeval wait{60, 0};
      if (select(0, &ready, nullptr, nullptr, &wait) != 1) return;
      const SOCKET peer = accept(listener_, nullptr, nullptr);
      if (peer == INVALID_SOCKET) return;
      const DWORD limit = 10000;
      setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit),
                 sizeof(limit));
      char bytes[2];
      int got = 0;
      while (got < 2) {
        const int n = recv(peer, bytes + got, 2 - got, 0);
        if (n <= 0) break;
        got += n;
      }
      received_.assign(bytes, static_cast<size_t>(got));
      closesocket(peer);
    });
  }
  ~FirstBytes() {
    closesocket(listener_);
    if (thread_.joinable()) thread_.join();
  }
  int Port() const { return port_; }
  // What the connection sent first, once it has been hung up on.
  std::string Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::string received_;
};

// A listener on 127.0.0.1 that answers every request, on a thread of its own, with a 302 to
// `location`, and keeps each request line.
class Redirector {
 public:
  explicit Redirector(std::string location) : location_(std::move(location)) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] {
      for (;;) {
        const SOCKET peer = accept(listener_, nullptr, nullptr);
        if (peer == INVALID_SOCKET) return;  // closed: the check is over
        const DWORD limit = 10000;
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit),
                   sizeof(limit));
        std::string request;
        char bytes[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
          const int n = recv(peer, bytes, sizeof(bytes), 0);
          if (n <= 0) break;
          request.append(bytes, static_cast<size_t>(n));
        }
        {
          const std::lock_guard<std::mutex> hold(mutex_);
          lines_.push_back(request.substr(0, request.find("\r\n")));
        }
        const std::string answer = "HTTP/1.1 302 Found\r\nLocation: " + location_ +
                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        send(peer, answer.data(), static_cast<int>(answer.size()), 0);
        shutdown(peer, SD_SEND);
        closesocket(peer);
      }
    });
  }
  ~Redirector() {
    closesocket(listener_);
    if (thread_.joinable()) thread_.join();
  }
  std::string At(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  std::vector<std::string> Requests() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
  }

 private:
  std::string location_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

int ticks = 0;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

// Every byte value, and enough of them that a body is read in more than one piece.
std::string VersionBytes() {
  std::string bytes = "*5.05 new release\r\n";
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  while (bytes.size() < 300000) bytes += static_cast<char>('a' + bytes.size() % 26);
  return bytes;
}

// One GET, answered: exactly once, never inside Get, and not pending afterwards.
Answers FetchOnce(win32::Win32Http& http, const std::string& address, unsigned timeoutMs,
                  std::size_t maxBytes, const std::string& what) {
  Answers answers;
  http.Get(address, timeoutMs, maxBytes, answers.Take());
  if (!CHECK_EQ(answers.Count(), static_cast<size_t>(0)) || !CHECK(http.Pending())) {
    std::fprintf(stderr, "  %s: answered inside Get or not pending\n", what.c_str());
  }
  if (!CHECK(PumpUntil([&] { return answers.Count() > 0; }))) {
    std::fprintf(stderr, "  %s: no answer\n", what.c_str());
  }
  PumpFor(200);  // a second answer, if one were coming
  CHECK_EQ(answers.Count(), static_cast<size_t>(1));
  CHECK(!http.Pending());
  return answers;
}

// Pages that are there: the body, or as much of it as was asked for.
void CheckBodies() {
  std::printf("bodies\n");
  const std::string version = VersionBytes();
  const std::string file = e2e::TempFile("web-version.bin");
  REQUIRE(e2e::WriteFileBytes(file, version));
  WebServer server("--version-file " + e2e::Quote(file));
  win32::Win32Http http;
  const std::string page = "/Tavik/TavikUpgradeCheck.html";
  const struct {
    std::string path;
    std::size_t maxBytes;
    std::string want;
  } rows[] = {
      {page, kNoLimit, version},
      {page, version.size(), version},
      {page, version.size() - 1, version.substr(0, version.size() - 1)},
      {page, 100000, version.substr(0, 100000)},
      {page, 5, "*5.05"},
      {page, 1, "*"},
      {page, 0, ""},
      {page + "?from=5.04", kNoLimit, version},
      {"/tavik.asp", kNoLimit, kProductPage},
      {"/downloadtavik.asp", 4096, kDownloadPage},
  };
  for (const auto& row : rows) {
    const std::string what = row.path + " up to " + std::to_string(row.maxBytes) + " bytes";
    const Answers answers =
        FetchOnce(http, server.At(row.path), kLongTimeoutMs, row.maxBytes, what);
    if (!CHECK(answers.Count() == 1 && answers.bodies.front() == row.want)) {
      std::fprintf(stderr, "  %s: got %s, %zu bytes expected\n", what.c_str(),
                   answers.Count() == 1 ? Show(answers.bodies.front()).c_str() : "no answer",
                   row.want.size());
    }
  }
  // The path and query went out as given.
  const auto requests = server.Requests();
  CHECK_EQ(requests.size(), std::size(rows));
  CHECK(std::count(requests.begin(), requests.end(), "GET " + page + "?from=5.04 HTTP/1.1") == 1);
  CHECK(std::count(requests.begin(), requests.end(), "GET " + page + " HTTP/1.1") == 7);
  DeleteFileA(file.c_str());
}

// A body that stops coming after 1000 bytes: asking for those 1000 is answered (the rest is
// not waited for), asking for one more is not whole in time.
void CheckStalledBody() {
  std::printf("a body that stops half way\n");
  WebServer server("--version-text " + e2e::Quote(std::string(5000, 'v')) + " --stall-after 1000");
  win32::Win32Http http;
  const std::string page = server.At("/Tavik/TavikUpgradeCheck.html");
  Answers enough = FetchOnce(http, page, kLongTimeoutMs, 1000, "1000 of a stalled body");
  CHECK_EQ(enough.Body(), std::string(1000, 'v'));

  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &Tick);
  Answers more = FetchOnce(http, page, kShortTimeoutMs, 1001, "1001 of a stalled body");
  KillTimer(nullptr, timer);
  CHECK(more.Failed());
  // The loop went on while the body did not come.
  CHECK(ticks >= 2);
  std::printf("  %d ticks while waiting\n", ticks);
}

// Every failure is nothing, later: an answer of another status, no server, a server that never
// answers, an address that is no http or https address.
void CheckFailures() {
  std::printf("failures\n");
  WebServer good("--version-text *5.05");
  WebServer failing("--error --version-text *5.05");
  WebServer silent("--silent");
  WebServer silentTls("--silent");
  FirstBytes tlsPeer;
  const std::string page = "/Tavik/TavikUpgradeCheck.html";
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + page;
  const struct {
    std::string address;
    unsigned timeoutMs;
    const char* what;
  } rows[] = {
      {good.At("/no-such-page.html"), kLongTimeoutMs, "a 404"},
      {failing.At(page), kLongTimeoutMs, "a 500"},
      {failing.At("/tavik.asp"), kLongTimeoutMs, "another page's 500"},
      {good.At("/"), kLongTimeoutMs, "the root's 404"},
      {refused, kLongTimeoutMs, "a refused connection"},
      {silent.At(page), kShortTimeoutMs, "a server that never answers"},
      // https to a peer that takes the handshake's first bytes and hangs up: no page.
      {"https://127.0.0.1:" + std::to_string(tlsPeer.Port()) + page, kLongTimeoutMs,
       "https to a peer that is no TLS server"},
      // A handshake nobody answers: under Wine only our own timer ends this one.
      {"https://127.0.0.1:" + std::to_string(silentTls.Port()) + page, kShortTimeoutMs,
       "https to a server that never answers the handshake"},
      {"http://nonexistent.invalid" + page, kLongTimeoutMs, "a name that is not found"},
      {"", kLongTimeoutMs, "an empty address"},
      {"ftp://127.0.0.1" + page, kLongTimeoutMs, "ftp"},
      {"ftp://x", kLongTimeoutMs, "ftp://x"},
      {"file:///C:/windows/win.ini", kLongTimeoutMs, "a file"},
      {"mailto:someone@example.com", kLongTimeoutMs, "mailto"},
      {"garbage", kLongTimeoutMs, "garbage"},
      {"127.0.0.1" + page, kLongTimeoutMs, "no scheme"},
      {"http://", kLongTimeoutMs, "no host"},
      {"http:///Tavik/", kLongTimeoutMs, "an empty host"},
      {"http://127.0.0.1:99999" + page, kLongTimeoutMs, "a port out of range"},
      {good.At("/a page"), kLongTimeoutMs, "a space"},
      {good.At(page + "\r\nX-Injected: 1"), kLongTimeoutMs, "a line end"},
      {good.At(page) + std::string(1, '\0') + "tail", kLongTimeoutMs, "a NUL"},
  };
  win32::Win32Http http;
  for (const auto& row : rows) {
    const Answers answers = FetchOnce(http, row.address, row.timeoutMs, kNoLimit, row.what);
    if (!CHECK(answers.Failed())) {
      std::fprintf(stderr, "  %s: got %s\n", row.what,
                   answers.Count() == 1 ? Show(answers.bodies.front()).c_str() : "no answer");
    }
  }
  // The addresses that were refused before any request went out never reached the server:
  // only the 404s (the page and the root) did, and nothing with a line end or a NUL.
  const auto requests = good.Requests();
  CHECK_EQ(requests.size(), static_cast<size_t>(2));
  CHECK(std::count(requests.begin(), requests.end(), "GET /no-such-page.html HTTP/1.1") == 1);
  CHECK(std::count(requests.begin(), requests.end(), "GET / HTTP/1.1") == 1);
  // The silent server did get its request: the failure was its silence.
  CHECK_EQ(silent.Requests().size(), static_cast<size_t>(1));
  // What went to the https peer was a TLS handshake (a record of type 22, version 3.x), never
  // a request in the clear.
  const std::string hello = tlsPeer.Received();
  if (!CHECK(hello.size() == 2 && hello[0] == '\x16' && hello[1] == '\x03')) {
    std::fprintf(stderr, "  the https peer received %zu bytes\n", hello.size());
  }
  // And the object works on after all of that.
  const Answers after = FetchOnce(http, good.At(page), kLongTimeoutMs, kNoLimit, "after");
  CHECK_EQ(after.Body(), std::string("*5.05"));
}

// Redirects: followed only to https on the same host. To http (the same loopback server) or
// to another host, the GET fails and nothing is asked there; to https on the same host, the
// next request is a TLS handshake.
void CheckRedirects() {
  std::printf("redirects\n");
  const std::string page = "/Tavik/TavikUpgradeCheck.html";
  WebServer good("--version-text *5.05");
  FirstBytes tlsPeer;
  Redirector toHttp(good.At(page));
  Redirector witness("https://127.0.0.1/");  // counts what reaches it, by any protocol
  Redirector toOtherHost("https://localhost:" + std::to_string(witness.Port()) + page);
  Redirector toHttps("https://127.0.0.1:" + std::to_string(tlsPeer.Port()) + page);
  win32::Win32Http http;
  const struct {
    Redirector& redirector;
    const char* what;
  } rows[] = {
      {toHttp, "a redirect to http"},
      {toOtherHost, "a redirect to another host"},
      {toHttps, "a redirect to https on the same host"},
  };
  for (const auto& row : rows) {
    const Answers answers =
        FetchOnce(http, row.redirector.At(page), kLongTimeoutMs, kNoLimit, row.what);
    CHECK(answers.Failed());
    CHECK_EQ(row.redirector.Requests().size(), static_cast<size_t>(1));
  }
  CHECK(good.Requests().empty());
  CHECK(witness.Requests().empty());
  const std::string hello = tlsPeer.Received();
  if (!CHECK(hello.size() == 2 && hello[0] == '\x16' && hello[1] == '\x03')) {
    std::fprintf(stderr, "  the https peer received %zu bytes after the redirect\n", hello.size());
  }
}

// A server that never answers: the loop runs on, and the answer is nothing once the time-out
// has passed.
void CheckTimeOut() {
  std::printf("time-out\n");
  WebServer silent("--silent");
  win32::Win32Http http;
  ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &Tick);
  Answers answers;
  http.Get(silent.At("/Tavik/TavikUpgradeCheck.html"), kShortTimeoutMs, kNoLimit, answers.Take());
  CHECK(silent.WaitForRequests(1));
  // The request is with the server, which says nothing: still pending, no answer.
  CHECK(http.Pending());
  CHECK_EQ(answers.Count(), static_cast<size_t>(0));
  CHECK(PumpUntil([&] { return answers.Count() > 0; }));
  KillTimer(nullptr, timer);
  PumpFor(kQuietMs);
  CHECK(answers.Failed());
  CHECK(!http.Pending());
  CHECK(ticks >= 2);
  std::printf("  %d ticks while waiting\n", ticks);
}

// Cancel and a newer Get: the GET let go of never answers, whatever state it was in.
void CheckCancelAndReplace() {
  std::printf("cancel and replace\n");
  WebServer good("--version-text *5.05");
  WebServer silent("--silent");
  const std::string page = "/Tavik/TavikUpgradeCheck.html";
  win32::Win32Http http;

  // Cancel: with the request waiting at a silent server, with a fast server's answer on its way,
  // and with a bad address's failure already posted.
  const struct {
    std::string address;
    bool waitForServer;
    const char* what;
  } cancels[] = {
      {silent.At(page), true, "a GET the server holds"},
      {good.At(page), false, "a GET about to be answered"},
      {"ftp://x", false, "a bad address"},
  };
  for (const auto& row : cancels) {
    Answers answers;
    http.Get(row.address, kShortTimeoutMs, kNoLimit, answers.Take());
    if (row.waitForServer) CHECK(silent.WaitForRequests(1));
    http.Cancel();
    CHECK(!http.Pending());
    // Past the time-out too: no time-out answer either.
    PumpFor(kShortTimeoutMs + kQuietMs);
    if (!CHECK_EQ(answers.Count(), static_cast<size_t>(0))) {
      std::fprintf(stderr, "  cancelled %s: answered %s\n", row.what,
                   Show(answers.bodies.front()).c_str());
    }
  }
  http.Cancel();  // nothing pending: nothing happens
  CHECK(!http.Pending());

  // A second Get replaces the first, whatever the first was waiting for.
  const struct {
    std::string first;
    std::string second;
    std::optional<std::string> want;
    const char* what;
  } replaces[] = {
      {silent.At(page), good.At(page), std::string("*5.05"), "a silent server's GET"},
      {good.At(page), good.At("/tavik.asp"), std::string(kProductPage), "a fast GET"},
      {"garbage", good.At(page), std::string("*5.05"), "a bad address"},
      {good.At(page), "ftp://x", std::nullopt, "a fast GET, by a bad address"},
  };
  for (const auto& row : replaces) {
    Answers first;
    Answers second;
    http.Get(row.first, kShortTimeoutMs, kNoLimit, first.Take());
    http.Get(row.second, kLongTimeoutMs, kNoLimit, second.Take());
    CHECK(http.Pending());
    CHECK(PumpUntil([&] { return second.Count() > 0; }));
    PumpFor(kShortTimeoutMs + kQuietMs);
    CHECK_EQ(first.Count(), static_cast<size_t>(0));
    if (!CHECK(second.Count() == 1 && second.bodies.front() == row.want)) {
      std::fprintf(stderr, "  replacing %s: %zu answers, the first %s\n", row.what, second.Count(),
                   second.Count() ? Show(second.bodies.front()).c_str() : "-");
    }
  }

  // The next GET started from inside an answer.
  std::vector<std::optional<std::string>> chain;
  http.Get(good.At(page), kLongTimeoutMs, kNoLimit, [&](std::optional<std::string> body) {
    chain.push_back(std::move(body));
    CHECK(!http.Pending());
    http.Get(good.At("/tavik.asp"), kLongTimeoutMs, kNoLimit,
             [&](std::optional<std::string> next) { chain.push_back(std::move(next)); });
    CHECK(http.Pending());
  });
  CHECK(PumpUntil([&] { return chain.size() >= 2; }));
  PumpFor(300);
  CHECK_EQ(chain.size(), static_cast<size_t>(2));
  if (!CHECK(chain.size() == 2 && chain[0] == std::string("*5.05") &&
             chain[1] == std::string(kProductPage))) {
    for (const auto& body : chain)
      std::fprintf(stderr, "  the chain answered %s\n", Show(body).c_str());
  }
}

// Destroying the object with a GET pending: the destructor does not wait for the worker (a
// watchdog ends the run if it does), and the worker's late end touches nothing that is gone.
void CheckDestroyPending() {
  std::printf("destroyed while pending\n");
  WebServer good("--version-text *5.05");
  WebServer silent("--silent");
  const std::string page = "/Tavik/TavikUpgradeCheck.html";
  HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  REQUIRE(returned != nullptr);
  // Far longer than the watchdog: a destructor that waited for the worker would still wait.
  const unsigned longer = 120000;
  std::thread watchdog([returned] {
    if (WaitForSingleObject(returned, 60000) != WAIT_OBJECT_0) {
      std::fprintf(stderr, "FAILED: destroying a Win32Http with a GET pending did not return\n");
      std::fflush(stderr);
      ExitProcess(1);
    }
  });
  std::vector<Answers> answers(12);
  {
    auto held = std::make_unique<win32::Win32Http>();
    held->Get(silent.At(page), longer, kNoLimit, answers[0].Take());
    CHECK(silent.WaitForRequests(1));
    PumpFor(200);
    held.reset();
  }
  SetEvent(returned);
  watchdog.join();
  CloseHandle(returned);
  // Objects gone while their workers are at every stage: just started, waiting for the page,
  // with their answer posted. (The workers go on without the loop; a notice they post waits in
  // the queue, which is not pumped until the object is gone.)
  for (size_t i = 1; i < answers.size(); ++i) {
    win32::Win32Http http;
    http.Get(i % 3 == 0 ? silent.At(page) : good.At(page), longer, kNoLimit, answers[i].Take());
    if (i % 2 == 0) Sleep(static_cast<DWORD>(40 * i));
  }
  PumpFor(3000);
  for (const Answers& a : answers) CHECK_EQ(a.Count(), static_cast<size_t>(0));
  // A new object after all that works as ever.
  win32::Win32Http http;
  CHECK_EQ(FetchOnce(http, good.At(page), kLongTimeoutMs, kNoLimit, "after").Body(),
           std::string("*5.05"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: platform_check_http PATH-TO-webserver.exe\n");
    return 2;
  }
  g_webserver = e2e::WindowsPath(argv[1]);
  win32::SetFaultReporter([](const std::string& what) { ReportedFaults().push_back(what); });
  WSADATA data{};
  REQUIRE(WSAStartup(MAKEWORD(2, 2), &data) == 0);
  try {
    CheckBodies();
    CheckStalledBody();
    CheckFailures();
    CheckRedirects();
    CheckTimeOut();
    CheckCancelAndReplace();
    CheckDestroyPending();
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  for (const std::string& fault : ReportedFaults())
    std::fprintf(stderr, "fault: %s\n", fault.c_str());
  CHECK(ReportedFaults().empty());
  return check::Summary("platform_check_http");
}
