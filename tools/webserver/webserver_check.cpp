// webserver_check: starts webserver.exe as a child process (with a ready file, on a free port)
// and drives it with a plain client socket, checking the responses byte for byte, what
// --record wrote, and each misbehaviour. Usage: webserver_check PATH\TO\webserver.exe.
// Prints one "ok"/"FAIL" line per check; exit code 0 when every check passed, 1 otherwise.
// Waits are bounded (generously: the programs run under Wine on a loaded machine) so a broken
// server fails a check instead of hanging the test; nothing here asserts how long anything took.
#include "../common/server_check.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace server_check;

// How long an answer that must not come is given to come anyway.
constexpr DWORD kQuietMs = 1000;

const std::string kVersionPath = "/Tavik/TavikUpgradeCheck.html";

std::string GetRequest(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: webserver_check\r\n\r\n";
}

// The response webserver sends for `status` with `body`: it is byte-exact, so the whole
// response is compared, headers and all.
std::string Expected(const std::string& statusLine, const std::string& body,
                     std::size_t contentLength) {
  return "HTTP/1.1 " + statusLine +
         "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(contentLength) +
         "\r\nConnection: close\r\n\r\n" + body;
}
std::string Expected(const std::string& statusLine, const std::string& body) {
  return Expected(statusLine, body, body.size());
}

// The body of a whole response (after its empty line).
std::string BodyOf(const std::string& response) {
  const std::size_t at = response.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : response.substr(at + 4);
}

// Sends `request` on a new connection and reads the response until the server closes.
std::string Exchange(const Server& server, const std::string& request, bool* closed = nullptr) {
  Client client;
  if (!client.Connect(server)) {
    return "<no connection: Windows error " + std::to_string(WSAGetLastError()) + ">";
  }
  client.Send(request);
  const std::string response = client.ReadToClose();
  if (closed) *closed = client.closed() && !client.reset();
  return response;
}

void ExitCodes() {
  CheckExitCodes({
      {"--help", 0},
      {"--no-such-option", 2},
      {"--port", 2},
      {"--port 65536", 2},
      {"--port -1", 2},
      {"--bind 0.0.0.0", 2},
      {"--bind 192.168.1.1", 2},
      {"--bind localhost", 2},
      {"--bind 127.0.0", 2},
      {"--silent --error", 2},
      {"--error --stall-after 3", 2},
      {"--stall-after", 2},
      {"--stall-after x", 2},
      {"--version-text *5.05 --version-file x.html", 2},
      {"--version-file Z:\\no\\such\\file.html", 1},
  });
}

// The version page as the default and as --version-text gives it, the two other pages, and
// every way a request can miss them.
void Pages() {
  {
    Server server;
    if (!server.Start("")) return;
    bool closed = false;
    ExpectBytes(Exchange(server, GetRequest(kVersionPath), &closed), Expected("200 OK", "*5.04"),
                "by default the version page is \"*5.04\"");
    Expect(closed, "the server closes the connection after the response");
  }
  const std::string text = "*5.05 new release";
  Server server;
  if (!server.Start("--version-text " + Quote(text))) return;
  ExpectBytes(Exchange(server, GetRequest(kVersionPath)), Expected("200 OK", text),
              "--version-text: the version page is exactly the text");
  ExpectBytes(Exchange(server, GetRequest(kVersionPath + "?from=5.04")), Expected("200 OK", text),
              "a query after the version page's path is ignored");

  const struct {
    const char* path;
    const char* title;
  } pages[] = {{"/downloadtavik.asp", "Download Tavik"}, {"/tavik.asp", "<title>Tavik</title>"}};
  for (const auto& page : pages) {
    const std::string response = Exchange(server, GetRequest(page.path));
    const std::string body = BodyOf(response);
    Expect(response.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && body.rfind("<html>", 0) == 0 &&
               body.find(page.title) != std::string::npos && response == Expected("200 OK", body),
           std::string(page.path) + ": 200 with a small HTML page (\"" + Show(response) + "\")");
  }

  const struct {
    std::string request;
    std::string statusLine;
    const char* what;
  } misses[] = {
      {GetRequest("/nothing.html"), "404 Not Found", "a page that is not there"},
      {GetRequest("/"), "404 Not Found", "the root"},
      {GetRequest("/tavik/tavikupgradecheck.html"), "404 Not Found",
       "the version page's path in other letter cases"},
      {GetRequest("/Tavik/TavikUpgradeCheck.htm"), "404 Not Found", "a path one letter short"},
      {"POST " + kVersionPath + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405 Method Not Allowed",
       "a POST"},
      {"GARBAGE\r\n\r\n", "400 Bad Request", "a request line that is no request line"},
      {"GET /tavik.asp FTP/1.0\r\n\r\n", "400 Bad Request", "another protocol"},
  };
  for (const auto& miss : misses) {
    const std::string response = Exchange(server, miss.request);
    const std::string body = BodyOf(response);
    // The page names the status, and is never the version page.
    Expect(response == Expected(miss.statusLine, body) && body.rfind("<html>", 0) == 0 &&
               body.find(miss.statusLine.substr(4)) != std::string::npos &&
               body.find(text) == std::string::npos,
           std::string(miss.what) + ": " + miss.statusLine + " with an HTML page saying so (\"" +
               Show(response) + "\")");
  }

  // A head split over several sends, ending in bare LFs, is one request all the same.
  Client client;
  if (Expect(client.Connect(server), "a split request: connects")) {
    client.Send("GET " + kVersionPath);
    Sleep(200);
    client.Send(" HTTP/1.0\nHost: 127.0.0.1\n");
    Sleep(200);
    client.Send("\n");
    ExpectBytes(client.ReadToClose(), Expected("200 OK", text),
                "a request in three sends, its lines ending in LF alone, gets the version page");
  }
}

// Every byte value, NUL among them, served exactly; and a megabyte.
void VersionFile() {
  std::string bytes = "*5.05";
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\nend";
  const std::string path = TempPath("ver");
  if (!Expect(WriteFileBytes(path, bytes), "a version file is written")) return;
  {
    Server server;
    if (!server.Start("--version-file " + Quote(path))) return;
    ExpectBytes(Exchange(server, GetRequest(kVersionPath)), Expected("200 OK", bytes),
                "--version-file: the version page is exactly the file's 263 bytes");
  }
  std::string big(1 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  if (!Expect(WriteFileBytes(path, big), "a 1 MiB version file is written")) return;
  Server server;
  if (!server.Start("--version-file " + Quote(path))) return;
  ExpectBytes(Exchange(server, GetRequest(kVersionPath)), Expected("200 OK", big),
              "--version-file: 1 MiB arrives whole");
}

void Errors() {
  Server server;
  if (!server.Start("--error --version-text *5.05")) return;
  for (const std::string& target : {kVersionPath, std::string("/downloadtavik.asp"),
                                    std::string("/tavik.asp"), std::string("/nothing.html")}) {
    const std::string response = Exchange(server, GetRequest(target));
    const std::string body = BodyOf(response);
    Expect(response == Expected("500 Internal Server Error", body) &&
               body.rfind("<html>", 0) == 0 && body.size() >= 7 &&
               body.compare(body.size() - 7, 7, "</html>") == 0 &&
               body.find("Internal Server Error") != std::string::npos &&
               body.find("*5.05") == std::string::npos,
           "--error: " + target + " is a 500 with an HTML page naming the error (\"" +
               Show(response) + "\")");
  }
}

void Silent() {
  const std::string record = TempPath("rec");
  Server server;
  if (!server.Start("--silent --record " + Quote(record))) return;
  Client first;
  if (!Expect(first.Connect(server), "--silent: connects")) return;
  first.Send(GetRequest(kVersionPath));
  // A silent connection does not hold up the next one.
  Client second;
  if (!Expect(second.Connect(server), "--silent: a second connection meanwhile")) return;
  second.Send(GetRequest("/tavik.asp"));
  for (Client* client : {&first, &second}) {
    const std::string got = client->Read(1, kQuietMs);
    Expect(got.empty() && !client->closed() && !client->reset(),
           "--silent: no answer within a second, the connection open (got \"" + Show(got) + "\")");
  }
  // Both requests were read all the same: the record shows them (in either order: two threads).
  std::string text;
  const ULONGLONG until = GetTickCount64() + kReadLimitMs;
  while (GetTickCount64() < until) {
    ReadFileBytes(record, text);
    if (text.size() >= 2 * std::string("GET /tavik.asp HTTP/1.1\n").size()) break;
    Sleep(50);
  }
  const std::string a = "GET " + kVersionPath + " HTTP/1.1\n";
  const std::string b = "GET /tavik.asp HTTP/1.1\n";
  Expect(text == a + b || text == b + a,
         "--silent --record: both request lines were recorded (\"" + Show(text) + "\")");
  first.Close();
  second.Close();
  Expect(server.Running(), "--silent: the server serves on after its clients went");
}

void Stall() {
  Server server;
  if (!server.Start("--version-text " + Quote("*5.05 new") + " --stall-after 3")) return;
  Client client;
  if (!Expect(client.Connect(server), "--stall-after: connects")) return;
  client.Send(GetRequest(kVersionPath));
  const std::string want = Expected("200 OK", "*5.", 9);
  ExpectBytes(client.Read(want.size()), want,
              "--stall-after 3: the headers for 9 bytes and the first 3 of them");
  const std::string more = client.Read(1, kQuietMs);
  Expect(more.empty() && !client.closed() && !client.reset(),
         "--stall-after: then nothing within a second, the connection open");
  // Only the version page stalls.
  const std::string response = Exchange(server, GetRequest("/tavik.asp"));
  Expect(response.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 &&
             response.find("</html>") != std::string::npos,
         "--stall-after: the other pages come whole");
}

void Recording() {
  const std::string record = TempPath("rec");
  Server server;
  if (!server.Start("--record " + Quote(record))) return;
  Exchange(server, GetRequest(kVersionPath));
  Exchange(server, GetRequest("/downloadtavik.asp"));
  // Every kind of byte the escaping treats apart, inside a request line.
  Exchange(server, std::string("GET /a\\b\x01\t\x7F\xE9\xFF") + '\0' + " HTTP/1.1\r\n\r\n");
  {
    // A connection that goes before its request is whole: what came is recorded.
    Client client;
    if (client.Connect(server)) {
      client.Send("GET /part");
      Sleep(300);
      client.Close();
    }
  }
  const std::string want = "GET " + kVersionPath +
                           " HTTP/1.1\n"
                           "GET /downloadtavik.asp HTTP/1.1\n"
                           "GET /a\\\\b\\x01\\x09\\x7F\\xE9\\xFF\\x00 HTTP/1.1\n"
                           "GET /part\n";
  std::string text;
  const ULONGLONG until = GetTickCount64() + kReadLimitMs;
  while (GetTickCount64() < until) {
    ReadFileBytes(record, text);
    if (text.size() >= want.size()) break;
    Sleep(50);
  }
  ExpectBytes(text, want, "--record: each request line once, in order, escaped, byte-exact");
}

// --bind: reachable there, not on 127.0.0.1; and a port that is taken is a failure to start.
void Binding() {
  const std::string record = TempPath("rec");
  Server server;
  if (!server.Start("--bind 127.0.0.2 --version-text *5.05 --record " + Quote(record),
                    "127.0.0.2")) {
    return;
  }
  ExpectBytes(Exchange(server, GetRequest(kVersionPath)), Expected("200 OK", "*5.05"),
              "--bind 127.0.0.2: answers there");
  // The port number is free on 127.0.0.1 only as far as this server goes: another program on
  // the machine (a test in another lane) may listen there. So a connection that is taken is
  // asked for a page of its own, which must never reach this server's record.
  Client other;
  bool reached = false;
  if (other.Connect("127.0.0.1", server.port())) {
    other.Send(GetRequest("/bind-probe"));
    other.Read(1, kQuietMs);
    std::string text;
    ReadFileBytes(record, text);
    reached = text.find("/bind-probe") != std::string::npos;
    if (!reached) {
      std::printf("     (another program listens on 127.0.0.1:%d)\n", server.port());
    }
  }
  Expect(!reached, "--bind 127.0.0.2: the server is not reached on 127.0.0.1 at that port");
  const Run taken = RunToExit("--bind 127.0.0.2 --port " + std::to_string(server.port()));
  Expect(taken.code == 1 && taken.err.find("cannot listen") != std::string::npos,
         "a second server on the same address and port exits 1, saying it cannot listen (exit " +
             std::to_string(taken.code) + ")");
}

}  // namespace

int main(int argc, char** argv) {
  return server_check::Main(argc, argv, "webserver", [] {
    ExitCodes();
    Pages();
    VersionFile();
    Errors();
    Silent();
    Stall();
    Recording();
    Binding();
  });
}
