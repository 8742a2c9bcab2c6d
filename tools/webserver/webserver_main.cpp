// webserver.exe: a stand-in for the maker's web site, which Tavik asks for its newest version
// and sends the operator to for a download. It serves the version page, the download page and
// the product page over minimal HTTP/1.1 (one request a connection, Content-Length, Connection:
// close) on a loopback address only, each connection on a thread of its own, and misbehaves on
// demand (never answers, fails every page, stops half way) so tests can see what Tavik does
// then. See README.md for the command line.
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/server_support.h"
#include "http_text.h"
#include "options.h"

namespace {

Options g_opt;
std::string g_versionBody = "*5.04";
std::mutex g_outputMutex;  // stdout and the record file, shared by the connection threads

// A request head longer than this is refused; no client of ours sends one.
constexpr std::size_t kMaxHead = 64 * 1024;
// How long a connection that is done with may still send before it is closed anyway.
constexpr DWORD kLingerMs = 5000;

void Say(const std::string& line) {
  const std::lock_guard<std::mutex> hold(g_outputMutex);
  std::printf("webserver: %s\n", line.c_str());
  std::fflush(stdout);
}

// Opened, appended and closed per line, before the request is answered, so a test may read
// the file whenever it likes and finds every request that was received.
void Record(const std::string& line) {
  if (g_opt.record.empty()) return;
  const std::lock_guard<std::mutex> hold(g_outputMutex);
  std::ofstream out(g_opt.record, std::ios::binary | std::ios::app);
  out << server_support::EscapeBytes(line) << '\n';
  if (!out) {
    std::printf("webserver: cannot append to %s\n", g_opt.record.c_str());
    std::fflush(stdout);
  }
}

bool SendAll(SOCKET s, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const std::size_t left = bytes.size() - sent;
    const int part = left > 0x40000000 ? 0x40000000 : static_cast<int>(left);
    const int n = send(s, bytes.data() + sent, part, 0);
    if (n == SOCKET_ERROR || n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads and drops whatever comes until the client closes (or the connection fails).
void ReadUntilClosed(SOCKET s) {
  char buf[4096];
  while (recv(s, buf, sizeof buf, 0) > 0) {
  }
}

// Everything sent reaches the client, then the end of the stream: our side shuts down first
// and what the client still sends is read, so closing never turns into a reset.
void CloseGracefully(SOCKET s) {
  shutdown(s, SD_SEND);
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&kLingerMs),
             sizeof kLingerMs);
  ReadUntilClosed(s);
  closesocket(s);
}

struct Page {
  int status;
  const char* reason;
  std::string body;
};

Page PageFor(const Request& request) {
  if (!request.wellFormed) return {400, "Bad Request", kBadRequestPage};
  if (request.method != "GET") return {405, "Method Not Allowed", kNotAllowedPage};
  if (g_opt.error) return {500, "Internal Server Error", kErrorPage};
  if (request.path == kVersionPath) return {200, "OK", g_versionBody};
  if (request.path == kDownloadPath) return {200, "OK", kDownloadPage};
  if (request.path == kProductPath) return {200, "OK", kProductPage};
  return {404, "Not Found", kNotFoundPage};
}

// Serves one connection: one request, one answer. Closes `s`.
void Serve(SOCKET s) {
  std::string received;
  char buf[4096];
  bool closedEarly = false;
  while (HeadEnd(received) == std::string::npos && received.size() < kMaxHead) {
    const int n = recv(s, buf, sizeof buf, 0);
    if (n <= 0) {
      closedEarly = true;
      break;
    }
    received.append(buf, static_cast<std::size_t>(n));
  }
  if (closedEarly) {
    if (!received.empty()) Record(RequestLine(received));
    Say("connection closed before a whole request (" + std::to_string(received.size()) + " bytes)");
    closesocket(s);
    return;
  }
  const std::string line = RequestLine(received);
  Record(line);
  if (g_opt.silent) {
    Say(server_support::EscapeBytes(line) + " -> not answered (--silent)");
    ReadUntilClosed(s);
    closesocket(s);
    Say("connection closed by the client");
    return;
  }
  const Request request = ParseRequestLine(line);
  const Page page = received.size() >= kMaxHead && HeadEnd(received) == std::string::npos
                        ? Page{400, "Bad Request", kBadRequestPage}
                        : PageFor(request);
  if (g_opt.hasStall && page.status == 200 && request.path == kVersionPath) {
    const std::size_t part =
        g_opt.stallAfter < page.body.size() ? g_opt.stallAfter : page.body.size();
    SendAll(s, Response(page.status, page.reason, page.body.substr(0, part), page.body.size()));
    Say(server_support::EscapeBytes(line) + " -> 200, " + std::to_string(part) + " of " +
        std::to_string(page.body.size()) + " bytes, then nothing (--stall-after)");
    ReadUntilClosed(s);
    closesocket(s);
    Say("connection closed by the client");
    return;
  }
  const bool sent = SendAll(s, Response(page.status, page.reason, page.body));
  Say(server_support::EscapeBytes(line) + " -> " + std::to_string(page.status) + ", " +
      std::to_string(page.body.size()) + " bytes" + (sent ? "" : " (the client went away)"));
  CloseGracefully(s);
}

DWORD WINAPI ServeOnThread(void* socket) {
  Serve(static_cast<SOCKET>(reinterpret_cast<ULONG_PTR>(socket)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int ended =
      server_support::ReadCommandLine("webserver", argc, argv, kUsage, ParseOptions, g_opt);
  if (ended >= 0) return ended;
  if (g_opt.hasVersionText) g_versionBody = g_opt.versionText;
  if (!g_opt.versionFile.empty()) {
    if (!server_support::ReadWholeFile(g_opt.versionFile, g_versionBody)) {
      std::fprintf(stderr, "webserver: cannot read %s\n", g_opt.versionFile.c_str());
      return 1;
    }
    if (g_versionBody.size() > kMaxBodySize) {
      std::fprintf(stderr, "webserver: %s is larger than %zu bytes\n", g_opt.versionFile.c_str(),
                   kMaxBodySize);
      return 1;
    }
  }
  // A silent or stalled connection must not hold up the next one: each has a thread of its own.
  // A plain Windows thread, not a detached std::thread: under load, MinGW's pthreads were seen
  // to start a detached thread's routine without its argument (a crash at a null read in the
  // thread's start) or with the connection never served at all.
  return server_support::ListenAndServe("webserver", g_opt, [](SOCKET s) {
    const HANDLE thread = CreateThread(
        nullptr, 0, &ServeOnThread, reinterpret_cast<void*>(static_cast<ULONG_PTR>(s)), 0, nullptr);
    if (!thread) {
      std::fprintf(stderr, "webserver: no thread for a connection (error %lu)\n", GetLastError());
      closesocket(s);
      return true;
    }
    CloseHandle(thread);
    return true;
  });
}
