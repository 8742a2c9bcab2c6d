// logserver.exe: a stand-in for the room log server Tavik fetches connection logs from. It
// takes one connection at a time on plain blocking sockets, answers the login and then every
// search request, and can misbehave on demand (refuse, close early, hang) so tests can see what
// Tavik does then. See README.md for the command line and the bytes on the wire.
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/server_support.h"
#include "log_text.h"
#include "options.h"

namespace {

Options g_opt;
std::string g_logFileBytes;  // --log-file, read once at the start
std::string g_generated;     // --log-size

void Say(const std::string& line) {
  std::printf("logserver: %s\n", line.c_str());
  std::fflush(stdout);
}

// Opened, appended and closed per line, so a test may read the file whenever it likes and
// finds every message that was received before the answer to it was sent.
void Record(const char* kind, const std::string& message) {
  if (g_opt.record.empty()) return;
  std::ofstream out(g_opt.record, std::ios::binary | std::ios::app);
  out << kind << ' ' << server_support::EscapeBytes(message) << '\n';
  if (!out) Say("cannot append to " + g_opt.record);
}

std::string Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%02u", static_cast<unsigned>(now.wMonth),
                static_cast<unsigned>(now.wDay), static_cast<unsigned>(now.wYear % 100));
  return text;
}

// One send() call per piece; a short send (rare with blocking sockets) goes on with the rest.
bool SendAll(SOCKET s, const char* data, std::size_t size) {
  while (size > 0) {
    const int part = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
    const int sent = send(s, data, part, 0);
    if (sent == SOCKET_ERROR || sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The first `size` bytes of `answer`, in pieces of at most --chunk bytes; counts the pieces.
bool SendAnswer(SOCKET s, const std::string& answer, std::size_t size, std::size_t& pieces) {
  const std::size_t chunk = g_opt.chunk ? g_opt.chunk : (size ? size : 1);
  pieces = 0;
  for (std::size_t at = 0; at < size; ++pieces) {
    if (at > 0 && g_opt.chunkDelayMs > 0) Sleep(static_cast<DWORD>(g_opt.chunkDelayMs));
    const std::size_t n = size - at < chunk ? size - at : chunk;
    if (!SendAll(s, answer.data() + at, n)) return false;
    at += n;
  }
  return true;
}

// The login reply: in one send, or with --reply-bytewise one byte a send, paced and with Nagle's
// delay off, so each byte leaves (and, on the loopback, arrives) on its own.
bool SendReply(SOCKET s, const std::string& reply) {
  if (!g_opt.replyBytewise) return SendAll(s, reply.data(), reply.size());
  const BOOL noDelay = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
  for (std::size_t at = 0; at < reply.size(); ++at) {
    if (at > 0) Sleep(static_cast<DWORD>(kReplyByteDelayMs));
    if (!SendAll(s, reply.data() + at, 1)) return false;
  }
  return true;
}

// The client gets everything sent so far and then the end of the stream, not a reset.
void CloseGracefully(SOCKET s) {
  shutdown(s, SD_SEND);
  closesocket(s);
}

// Receives into `out`; false when the peer closed or the connection failed.
bool Receive(SOCKET s, std::string& out) {
  char buf[65536];
  const int n = recv(s, buf, sizeof buf, 0);
  if (n <= 0) return false;
  out.assign(buf, static_cast<std::size_t>(n));
  return true;
}

std::string Answer(const std::string& request, const std::string& user) {
  if (!g_opt.logFile.empty()) return g_logFileBytes;
  if (g_opt.hasLogSize) return g_generated;
  return DefaultLog(ParseRequest(request), user);
}

// Records what the splitter holds as complete requests; returns them.
std::vector<std::string> TakeRequests(RequestSplitter& splitter) {
  std::vector<std::string> requests;
  for (std::string request; splitter.Next(request);) {
    Record("search", request);
    requests.push_back(request);
  }
  return requests;
}

void RecordUnfinished(const RequestSplitter& splitter) {
  if (!splitter.Pending().empty()) Record("search", splitter.Pending());
}

// Serves one connection until either side closes it. Closes `s`.
void Serve(SOCKET s) {
  std::string login;
  if (!Receive(s, login)) {
    Say("connection closed before a login");
    closesocket(s);
    return;
  }
  // The client sends its login in one send; the first bytes received are taken as all of it.
  Record("login", login);
  RequestSplitter splitter;

  if (g_opt.silent) {
    Say("login received, not answering (--silent)");
    for (std::string data; Receive(s, data);) {
      splitter.Feed(data.data(), data.size());
      TakeRequests(splitter);
    }
    RecordUnfinished(splitter);
    closesocket(s);
    return;
  }

  const bool accepted =
      !g_opt.refuse && (!g_opt.hasLogin || login == g_opt.user + "*" + g_opt.password);
  if (!accepted) {
    Say("login refused");
    SendReply(s, std::string(kRefusedMarker, kMarkerSize));
    CloseGracefully(s);
    return;
  }
  // Today's date is taken per login, so a server left running past midnight moves on with it.
  const std::string date = g_opt.date.empty() ? Today() : g_opt.date;
  const std::string welcome = std::string(kAcceptedMarker, kMarkerSize) + date;
  if (!SendReply(s, welcome)) {
    closesocket(s);
    return;
  }
  if (g_opt.closeAfterLogin) {
    Say("login accepted, closing (--close-after-login)");
    CloseGracefully(s);
    return;
  }
  Say(g_opt.replyBytewise ? "login accepted, one byte a send" : "login accepted");
  const std::string user = login.substr(0, login.find('*'));
  for (std::string data; Receive(s, data);) {
    splitter.Feed(data.data(), data.size());
    for (const std::string& request : TakeRequests(splitter)) {
      const std::string answer = Answer(request, user);
      const std::size_t size = g_opt.closeMidLog ? answer.size() / 2 : answer.size();
      std::size_t pieces = 0;
      if (!SendAnswer(s, answer, size, pieces)) {
        Say("the client went away during an answer");
        closesocket(s);
        return;
      }
      if (g_opt.closeMidLog) {
        Say("sent " + std::to_string(size) + " of " + std::to_string(answer.size()) + " bytes in " +
            std::to_string(pieces) + " sends, closing (--close-mid-log)");
        CloseGracefully(s);
        return;
      }
      Say("answered a search with " + std::to_string(size) + " bytes in " + std::to_string(pieces) +
          (pieces == 1 ? " send" : " sends"));
    }
  }
  RecordUnfinished(splitter);
  Say("connection closed");
  closesocket(s);
}

}  // namespace

int main(int argc, char** argv) {
  const int ended =
      server_support::ReadCommandLine("logserver", argc, argv, kUsage, ParseOptions, g_opt);
  if (ended >= 0) return ended;
  if (g_opt.hasLogSize) g_generated = GeneratedLog(g_opt.logSize);
  if (!g_opt.writeLog.empty()) {
    if (server_support::WriteWholeFile(g_opt.writeLog, g_generated)) return 0;
    std::fprintf(stderr, "logserver: cannot write %s\n", g_opt.writeLog.c_str());
    return 1;
  }
  if (!g_opt.logFile.empty() && !server_support::ReadWholeFile(g_opt.logFile, g_logFileBytes)) {
    std::fprintf(stderr, "logserver: cannot read %s\n", g_opt.logFile.c_str());
    return 1;
  }
  return server_support::ListenAndServe("logserver", g_opt, [](SOCKET s) {
    Serve(s);
    return !g_opt.once;
  });
}
