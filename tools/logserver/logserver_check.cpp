// logserver_check: starts logserver.exe as a child process (with a ready file, on a free port)
// and drives it with a plain client socket, the way Tavik talks to the log server, checking the
// bytes that come back and what --record wrote. Usage: logserver_check PATH\TO\logserver.exe.
// Prints one "ok"/"FAIL" line per check; exit code 0 when every check passed, 1 otherwise.
// Waits are bounded (generously: the programs run under Wine on a loaded machine) so a broken
// server fails a check instead of hanging the test; nothing here asserts how long anything took.
#include "../common/server_check.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace server_check;

const std::string kRefused("@@**~*\x60", 7);
const std::string kAccepted("@@*~**\x60", 7);
const std::string kLogin = "ann*s3cret";  // made up for these checks
const std::string kSearch = "/kick*bob*01/08/06*01/15/06*From User*";

// Connects and logs in with kLogin; checks the acceptance with `date`.
bool LogIn(Server& server, Client& client, const std::string& date, const std::string& what) {
  if (!Expect(client.Connect(server.port()), what + ": connects")) return false;
  client.Send(kLogin);
  return Expect(client.Read(15) == kAccepted + date, what + ": login accepted with " + date);
}

std::string GeneratedBy(std::size_t size) {
  const std::string path = TempPath("gen");
  const int code =
      RunToExit("--log-size " + std::to_string(size) + " --write-log " + Quote(path)).code;
  std::string bytes;
  const bool read = ReadFileBytes(path, bytes);
  Expect(code == 0 && read && bytes.size() == size,
         "--log-size " + std::to_string(size) + " --write-log writes " + std::to_string(size) +
             " bytes and exits 0 (exit " + std::to_string(code) + ", " +
             std::to_string(bytes.size()) + " bytes)");
  return bytes;
}

void ExitCodes() {
  CheckExitCodes({
      {"--help", 0},
      {"--no-such-option", 2},
      {"--port", 2},
      {"--port 65536", 2},
      {"--bind localhost", 2},
      {"--date 1/15/06", 2},
      {"--user ann", 2},
      {"--chunk 0", 2},
      {"--silent --refuse", 2},
      {"--write-log x.log", 2},
      {"--log-file Z:\\no\\such\\file.log", 1},
  });
}

void Refusals() {
  {
    Server server;
    if (!server.Start("--refuse --once")) return;
    Client client;
    if (!Expect(client.Connect(server.port()), "--refuse: connects")) return;
    client.Send(kLogin);
    ExpectBytes(client.ReadToClose(), kRefused,
                "--refuse: the answer is exactly the 7 refusal bytes");
    Expect(client.closed(), "--refuse: the server closes after refusing");
    Expect(server.WaitForExit() == 0, "--refuse --once: exits 0 after the connection");
  }
  Server server;
  if (!server.Start("--user ann --password s3cret --date 01/15/06")) return;
  {
    Client client;
    if (!Expect(client.Connect(server.port()), "--user/--password: connects")) return;
    client.Send("ann*wrong");
    ExpectBytes(client.ReadToClose(), kRefused, "--user/--password: a wrong password is refused");
  }
  {
    Client client;
    if (!Expect(client.Connect(server.port()), "--user/--password: connects again")) return;
    client.Send("bob*s3cret");
    ExpectBytes(client.ReadToClose(), kRefused, "--user/--password: another user is refused");
  }
  Client client;
  if (!Expect(client.Connect(server.port()), "--user/--password: connects a third time")) return;
  client.Send(kLogin);
  ExpectBytes(client.Read(15), kAccepted + "01/15/06",
              "--user/--password: the right login gets the marker and --date (15 bytes)");
  Expect(!client.closed() && !client.reset(), "the connection stays open after the acceptance");
}

void Searches() {
  // Every byte value a log might hold, CR LF line ends among them.
  std::string log = "01/09/06 18:02:11 bob kicked by ann\r\n";
  for (int b = 0; b < 256; ++b) log += static_cast<char>(b);
  log += "\r\nlast line\r\n";
  const std::string path = TempPath("log");
  if (!Expect(WriteFileBytes(path, log), "a log file is written")) return;

  Server server;
  if (!server.Start("--log-file " + Quote(path) + " --date 12/31/99")) return;
  Client client;
  if (!LogIn(server, client, "12/31/99", "--log-file")) return;
  client.Send(kSearch);
  ExpectBytes(client.Read(log.size()), log, "a search gets the log file's bytes");
  client.Send("/ban*carol*01/01/06*");
  client.Send("01/31/06*On User*");
  ExpectBytes(client.Read(log.size()), log, "a request split over two sends gets one answer");
  client.Send(kSearch + "All*dave*01/01/06*01/31/06*Nick-Ip*");
  ExpectBytes(client.Read(2 * log.size()), log + log,
              "two requests in one send get one answer each");
  client.Send(kSearch);
  ExpectBytes(client.Read(log.size()), log, "a later search gets the log again");
  Expect(!client.closed() && !client.reset(), "the connection stays open between searches");
  const std::string said =
      "answered a search with " + std::to_string(log.size()) + " bytes in 1 send";
  Expect(server.Output().find(said) != std::string::npos,
         "without --chunk the server reports each answer in one send");
}

void DefaultAnswers() {
  SYSTEMTIME before{};
  GetLocalTime(&before);
  Server server;
  if (!server.Start("")) return;
  Client client;
  if (!Expect(client.Connect(server.port()), "defaults: connects")) return;
  client.Send("anyone*anything");
  const std::string welcome = client.Read(15);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  auto mmddyy = [](const SYSTEMTIME& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02u", static_cast<unsigned>(t.wMonth),
                  static_cast<unsigned>(t.wDay), static_cast<unsigned>(t.wYear % 100));
    return std::string(text);
  };
  const std::string date = welcome.size() == 15 ? welcome.substr(7) : "";
  Expect(welcome.substr(0, 7) == kAccepted && (date == mmddyy(before) || date == mmddyy(after)),
         "defaults: any login is accepted with today's date as MM/DD/YY (got \"" + Show(welcome) +
             "\")");
  client.Send("/ban*bob*01/08/06*01/15/06*Nick-Ip*");
  const std::string want =
      "Log of /ban for bob, 01/08/06 to 01/15/06, Nick-Ip\r\n"
      "01/08/06 20:15:02 bob /ban by anyone\r\n"
      "01/15/06 21:40:37 bob /ban by anyone\r\n"
      "2 entries\r\n";
  ExpectBytes(client.Read(want.size()), want,
              "defaults: the made-up log repeats the request's fields, lines end CR LF");
}

void LargeChunked() {
  const std::size_t size = 1048576;
  const std::string want = GeneratedBy(size);
  Expect(want.rfind("00000001 /kick user001 by op\r\n00000002 /kick user002 by op\r\n", 0) == 0,
         "the generated log starts with lines 1 and 2 as described");
  {
    Server server;
    if (!server.Start("--log-size 1048576 --chunk 997 --date 01/15/06 --once")) return;
    Client client;
    if (!LogIn(server, client, "01/15/06", "--log-size --chunk")) return;
    client.Send(kSearch);
    const std::string got = client.Read(size);
    ExpectBytes(got, want,
                "--log-size 1048576 --chunk 997: the answer arrives whole, equal to --write-log's");
    client.Close();
    Expect(server.WaitForExit() == 0, "--once: exits 0 after the connection");
    // TCP keeps no send boundaries, so the count can only be the server's own word.
    const std::string said = "answered a search with 1048576 bytes in 1052 sends";
    Expect(server.Output().find(said) != std::string::npos,
           "--chunk 997: the server reports ceil(1048576 / 997) = 1052 sends");
  }
  const std::string small = GeneratedBy(5000);
  Server server;
  if (!server.Start("--log-size 5000 --chunk 1000 --chunk-delay 50 --date 01/15/06")) return;
  Client client;
  if (!LogIn(server, client, "01/15/06", "--chunk-delay")) return;
  client.Send(kSearch);
  ExpectBytes(client.Read(small.size()), small,
              "--chunk 1000 --chunk-delay 50: the answer arrives whole");
}

// TCP keeps no send boundaries: what the client can see is the reply arriving whole; that it
// went out a byte at a time is the server's own word.
void BytewiseReplies() {
  {
    Server server;
    if (!server.Start("--reply-bytewise --date 01/15/06 --once")) return;
    Client client;
    if (!LogIn(server, client, "01/15/06", "--reply-bytewise")) return;
    client.Close();
    Expect(server.WaitForExit() == 0, "--reply-bytewise --once: exits 0");
    Expect(server.Output().find("login accepted, one byte a send") != std::string::npos,
           "--reply-bytewise: the server says it sent the acceptance a byte at a time");
  }
  Server server;
  if (!server.Start("--refuse --reply-bytewise --once")) return;
  Client client;
  if (!Expect(client.Connect(server.port()), "--refuse --reply-bytewise: connects")) return;
  client.Send(kLogin);
  ExpectBytes(client.ReadToClose(), kRefused,
              "--refuse --reply-bytewise: exactly the 7 refusal bytes, then the close");
}

void EarlyCloses() {
  {
    Server server;
    if (!server.Start("--close-after-login --date 01/15/06 --once")) return;
    Client client;
    if (!Expect(client.Connect(server.port()), "--close-after-login: connects")) return;
    client.Send(kLogin);
    ExpectBytes(client.ReadToClose(), kAccepted + "01/15/06",
                "--close-after-login: the acceptance and nothing more");
    Expect(client.closed() && !client.reset(), "--close-after-login: then the server closes");
    Expect(server.WaitForExit() == 0, "--close-after-login --once: exits 0");
  }
  const std::size_t size = 100000;
  const std::string whole = GeneratedBy(size);
  Server server;
  if (!server.Start("--log-size 100000 --chunk 997 --close-mid-log --date 01/15/06 --once")) return;
  Client client;
  if (!LogIn(server, client, "01/15/06", "--close-mid-log")) return;
  client.Send(kSearch);
  ExpectBytes(client.ReadToClose(), whole.substr(0, size / 2),
              "--close-mid-log: the first half of the answer, exactly");
  Expect(client.closed() && !client.reset(), "--close-mid-log: then the server closes");
  Expect(server.WaitForExit() == 0, "--close-mid-log --once: exits 0");
  Expect(server.Output().find("sent 50000 of 100000 bytes in 51 sends") != std::string::npos,
         "--close-mid-log --chunk 997: the server reports 50000 of 100000 bytes in 51 sends");
}

void Silent() {
  const std::string record = TempPath("rec");
  Server server;
  if (!server.Start("--silent --once --record " + Quote(record))) return;
  Client client;
  if (!Expect(client.Connect(server.port()), "--silent: connects")) return;
  client.Send(kLogin);
  std::string got = client.Read(1, 1000);
  Expect(got.empty() && !client.closed() && !client.reset(),
         "--silent: no answer to the login within a second, connection open (got \"" + Show(got) +
             "\")");
  Expect(client.Send(kSearch), "--silent: a search can still be sent");
  got = client.Read(1, 1000);
  Expect(got.empty() && !client.closed() && !client.reset(),
         "--silent: no answer to the search within a second, connection open");
  client.Close();
  Expect(server.WaitForExit() == 0, "--silent --once: exits 0 once the client closed");
  std::string text;
  ReadFileBytes(record, text);
  ExpectBytes(text, "login " + kLogin + "\nsearch " + kSearch + "\n",
              "--silent --record: the login and the search were still received");
}

void Recording() {
  const std::string record = TempPath("rec");
  const std::string log = "one line\r\n";
  const std::string logPath = TempPath("log");
  WriteFileBytes(logPath, log);
  Server server;
  if (!server.Start("--record " + Quote(record) + " --log-file " + Quote(logPath) +
                    " --date 01/15/06 --once")) {
    return;
  }
  Client client;
  if (!LogIn(server, client, "01/15/06", "--record")) return;
  // Every kind of byte the escaping treats apart.
  const std::string odd =
      std::string("/kick*b\\ob\r\n\x01\t\x7F\xE9\xFF ") + '\0' + "*01/08/06*01/15/06*From User*";
  client.Send(odd);
  ExpectBytes(client.Read(log.size()), log, "--record: the search is answered");
  client.Send("All*eve*");  // unfinished: recorded, never answered
  client.Close();
  Expect(server.WaitForExit() == 0, "--record --once: exits 0 once the client closed");
  std::string text;
  ReadFileBytes(record, text);
  const std::string want =
      "login ann*s3cret\n"
      "search /kick*b\\\\ob\\r\\n\\x01\\x09\\x7F\\xE9\\xFF \\x00*01/08/06*01/15/06*From User*\n"
      "search All*eve*\n";
  ExpectBytes(text, want, "--record: login and searches, escaped, byte-exact");
}

}  // namespace

int main(int argc, char** argv) {
  return server_check::Main(argc, argv, "logserver", [] {
    ExitCodes();
    Refusals();
    Searches();
    DefaultAnswers();
    LargeChunked();
    BytewiseReplies();
    EarlyCloses();
    Silent();
    Recording();
  });
}
