// End-to-end cases of fetching a room's connection logs, against the stand-in log server
// logserver.exe on a loopback address and the log server's fixed port: "&AdvCmds" →
// "C&onnect To Quibbet" opened by its access keys, the login typed with real keys, the search
// window's options clicked, the search sent by its access key, the log read back out of the
// log box and saved through the real Save dialog. Also a refused login, an acceptance that comes
// a byte at a time, a login never answered, a server that closes right after the login and one
// that never answers the connect.
//
// The logins and passwords here are made up; logserver records them in the clear.
#include <winsock2.h>
// After winsock2.h, which must come first.
#include <windows.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"

namespace cases {

namespace {

using e2e::PressAccessKey;
using e2e::SaveThroughDialog;
using e2e::Scene;
using e2e::ScratchFile;
using e2e::TypeNick;

const char* const kLoginCaption = "Connect To Quibbet";
const char* const kAccessCaption = "Retrieve Logs";
const char* const kAddress = e2e::kLogServerAddress;
const char* const kUser = "opal";
const char* const kPassword = "Lantern-42x";
const char* const kNick = "bob";
const char* const kStatusIdle = "Status: Idle";
const char* const kStatusConnecting = "Status: Connecting";
const char* const kStatusRefused = "Status: Invalid Password/UserName";
const char* const kStatusFailed = "Status: Login Failed, ";
// The words Tavik gives a connect nobody listens to: the listener of the time-out case must
// not have been met with that.
const char* const kRefusedConnect =
    "The server refused the connection: nothing is listening on that port.";
const char* const kProtectedPrefix = "dpapi2:";  // the saved password with its address

std::string Login() { return std::string("login ") + kUser + "*" + kPassword; }

// A fresh folder in the temporary folder, removed with what is in it when the case ends.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name) : path(e2e::TempFile(name)) {
    Clear();
    CreateDirectoryA(path.c_str(), nullptr);
  }
  ~ScratchFolder() { Clear(); }
  void Clear() const {
    for (const std::string& file : e2e::FilesIn(path, "*")) {
      DeleteFileA((path + "\\" + file).c_str());
    }
    RemoveDirectoryA(path.c_str());
  }
  std::string path;
};

// Clicks into `box` of the top-level `window` and waits for it to have the focus.
bool ClickInto(HWND window, HWND box) {
  if (!e2e::BringToFront(window)) return false;
  e2e::ClickAt(e2e::CenterOf(box));
  return e2e::WaitUntil([&] { return e2e::FocusOf(box) == box; }, 3000);
}

// Clicks into `box` and types `text` there.
void TypeInto(HWND window, HWND box, const std::string& text) {
  REQUIRE(ClickInto(window, box));
  e2e::TypeText(text);
}

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

// The Edits of a window, top to bottom and left to right on a row.
bool Checked(HWND button) {
  DWORD_PTR state = 0;
  return SendMessageTimeoutA(button, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state) &&
         state == BST_CHECKED;
}

struct LoginWindow {
  HWND window = nullptr;
  HWND address = nullptr;
  HWND user = nullptr;
  HWND password = nullptr;
  HWND status = nullptr;
  std::string Status() const { return e2e::TextOf(status); }
};

// "&AdvCmds" → "C&onnect To Quibbet" and the window it opens.
LoginWindow OpenLogin(Scene& scene) {
  LoginWindow login;
  scene.ChooseFromMenuBar("AO");
  login.window = scene.WaitForWindow(kLoginCaption);
  REQUIRE(login.window != nullptr);
  const std::vector<HWND> edits = e2e::EditsOf(login.window);
  REQUIRE(edits.size() == 3u);
  login.address = edits[0];
  login.user = edits[1];
  login.password = edits[2];
  // Only the password is shown as stars.
  CHECK((StyleOf(login.address) & ES_PASSWORD) == 0);
  CHECK((StyleOf(login.user) & ES_PASSWORD) == 0);
  CHECK((StyleOf(login.password) & ES_PASSWORD) != 0);
  login.status = e2e::LabelStartingWith(login.window, "Status: ");
  REQUIRE(login.status != nullptr);
  CHECK(e2e::ButtonOf(login.window, "&Connect") != nullptr);
  return login;
}

// Types the address, the user and the password into their boxes, each clicked into first.
void TypeLogin(const LoginWindow& login, const std::string& address, const std::string& user,
               const std::string& password) {
  TypeInto(login.window, login.address, address);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(login.address) == address; }, 3000));
  TypeInto(login.window, login.user, user);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(login.user) == user; }, 3000));
  // Another program may not read a password box; what was typed shows in logserver's record.
  TypeInto(login.window, login.password, password);
}

// Opens the login window and logs in with the case's address, user and password by Alt+C.
LoginWindow LogIn(Scene& scene) {
  LoginWindow login = OpenLogin(scene);
  CHECK_EQ(login.Status(), std::string(kStatusIdle));
  TypeLogin(login, kAddress, kUser, kPassword);
  REQUIRE(PressAccessKey(login.window, 'c'));
  return login;
}

struct AccessWindow {
  HWND window = nullptr;
  HWND start = nullptr;
  HWND finish = nullptr;
  HWND nick = nullptr;
  HWND logs = nullptr;
  HWND days = nullptr;
};

// The search window once an accepted login has shown it.
AccessWindow WaitForAccess(Scene& scene) {
  AccessWindow access;
  access.window = scene.WaitForWindow(kAccessCaption, 20000);
  REQUIRE(access.window != nullptr);
  std::vector<HWND> lines;
  for (HWND w : e2e::EditsOf(access.window)) {
    if ((StyleOf(w) & ES_MULTILINE) != 0) {
      CHECK(access.logs == nullptr);
      access.logs = w;
    } else {
      lines.push_back(w);
    }
  }
  REQUIRE(access.logs != nullptr);
  REQUIRE(lines.size() == 3u);
  access.start = lines[0];
  access.finish = lines[1];
  access.nick = lines[2];
  // What the server says is not for editing.
  CHECK((StyleOf(access.logs) & ES_READONLY) != 0);
  access.days = e2e::LabelStartingWith(access.window, "Duration ");
  CHECK(access.days != nullptr);
  return access;
}

// The whole text of a box through WM_GETTEXT, given time.
std::optional<std::string> WholeTextOf(HWND box) {
  const std::optional<size_t> length = e2e::TextLengthOf(box);
  if (!length) return std::nullopt;
  std::string text(*length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 60000, &copied)) {
    return std::nullopt;
  }
  text.resize(std::min<size_t>(copied, *length));
  return text;
}

// Waits until the log box holds `size` characters (or more: a wrong log shows in the compare
// that follows), printing how it grows.
bool WaitForLogLength(HWND logs, size_t size, DWORD timeoutMs) {
  size_t last = 0;
  DWORD lastReport = GetTickCount();
  const bool done = e2e::WaitUntil(
      [&] {
        last = e2e::TextLengthOf(logs).value_or(last);
        if (GetTickCount() - lastReport >= 10000) {
          std::printf("  the log box holds %zu of %zu characters\n", last, size);
          std::fflush(stdout);
          lastReport = GetTickCount();
        }
        return last >= size;
      },
      timeoutMs, 100);
  std::printf("the log box holds %zu characters, %zu expected\n", last, size);
  return done;
}

// `actual` equals `expected` byte for byte; otherwise says where they part (the texts are too
// long to print).
void CheckSameBytes(const std::string& actual, const std::string& expected, const char* what) {
  if (CHECK(actual == expected)) return;
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::fprintf(stderr, "%s: %zu bytes, %zu expected; they part at byte %zu\n", what, actual.size(),
               expected.size(), at);
  const auto around = [at](const std::string& text) {
    const size_t from = at > 40 ? at - 40 : 0;
    std::string piece = text.substr(std::min(from, text.size()), 80);
    for (char& c : piece) {
      if (c == '\r' || c == '\n') c = '|';
    }
    return piece;
  };
  std::fprintf(stderr, "  got      ...%s...\n  expected ...%s...\n", around(actual).c_str(),
               around(expected).c_str());
}

// The record's lines once it holds `count` of them and a further line had time to arrive.
std::vector<std::string> SettledRecord(const std::string& record, size_t count) {
  CHECK(e2e::WaitUntil([&] { return e2e::ReadLines(record).size() >= count; }, 15000));
  e2e::WaitUntil([&] { return e2e::ReadLines(record).size() > count; }, 1500);
  return e2e::ReadLines(record);
}

std::string LineAt(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string("<no line>");
}

// "&File" → "&Save Log", the path typed into the Save dialog's name box, Enter.
void SaveLogAs(Scene& scene, const AccessWindow& access, const std::string& path) {
  REQUIRE(SaveThroughDialog(scene, access.window, 's', path));
}

// The saved file once it is there and its size has settled (it is written whole, by a rename,
// so the first sight of it is all of it; the wait only guards against a slow disk).
std::string SavedFile(const std::string& path, size_t size) {
  CHECK(e2e::WaitUntil([&] { return e2e::FileExists(path); }, 30000));
  e2e::WaitUntil([&] { return e2e::ReadWholeFile(path).size() >= size; }, 10000, 200);
  return e2e::ReadWholeFile(path);
}

// A search with whatever options the search window shows, its log read out of the log box and
// saved: both must be `log`, the saved file with a line end after it.
void SearchAndSave(Scene& scene, const AccessWindow& access, const std::string& log,
                   DWORD arrivalTimeoutMs) {
  REQUIRE(PressAccessKey(access.window, 's'));
  CHECK(WaitForLogLength(access.logs, log.size(), arrivalTimeoutMs));
  const std::optional<std::string> shown = WholeTextOf(access.logs);
  REQUIRE(shown.has_value());
  CheckSameBytes(*shown, log, "the log box's text");

  ScratchFolder folder("saved-logs");
  const std::string path = folder.path + "\\search log.txt";
  SaveLogAs(scene, access, path);
  CheckSameBytes(SavedFile(path, log.size() + 2), log + "\r\n", "the saved log");
  CHECK(e2e::FilesIn(folder.path, "*") == std::vector<std::string>{"search log.txt"});
}

// Ends the case as every case ends, and logserver, which must have served it to the end.
void CloseAll(Scene& scene) {
  CHECK(scene.CloseTavik());
  CHECK(scene.StopLogserver());
}

// A listener on the log server's port that never accepts, its queue filled by connects of
// this program's, so that a further connect gets no answer at all.
class SilentListener {
 public:
  SilentListener() {
    WSADATA data{};
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~SilentListener() {
    for (SOCKET filler : fillers_) closesocket(filler);
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    if (started_) WSACleanup();
  }

  // True once a connect of our own stays pending.
  bool Fill() {
    if (!started_) return false;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, e2e::kLogServerAddress, &address.sin_addr);
    address.sin_port = htons(static_cast<u_short>(e2e::kLogServerPort));
    // Another program may hold the port for a while.
    int error = 0;
    e2e::WaitUntil(
        [&] {
          const bool bound =
              bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
          error = bound ? 0 : WSAGetLastError();
          return bound || error != WSAEADDRINUSE;
        },
        90000, 1000);
    if (listener_ == INVALID_SOCKET || error != 0 || listen(listener_, 0) != 0) {
      std::fprintf(stderr, "cannot listen on %s:%d (error %d)\n", e2e::kLogServerAddress,
                   e2e::kLogServerPort, error ? error : WSAGetLastError());
      return false;
    }
    bool pending = false;
    for (int i = 0; i < 16 && !pending; ++i) {
      const SOCKET filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      u_long nonBlocking = 1;
      ioctlsocket(filler, FIONBIO, &nonBlocking);
      connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
      fillers_.push_back(filler);
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(filler, &writable);
      timeval wait{0, 300000};
      pending = select(0, nullptr, &writable, nullptr, &wait) == 0;
    }
    std::printf("%zu connects made before one stayed pending\n", fillers_.size());
    return pending;
  }

 private:
  bool started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  std::vector<SOCKET> fillers_;
};

}  // namespace

// A refused login says so in the status, after the login went out as typed; the login is
// stored, the password only protected.
void LogRefused(Scene& scene) {
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver("--refuse --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  LoginWindow login = OpenLogin(scene);
  // A clean settings branch: nothing filled in.
  CHECK_EQ(login.Status(), std::string(kStatusIdle));
  CHECK_EQ(e2e::TextOf(login.address), std::string());
  CHECK_EQ(e2e::TextOf(login.user), std::string());
  TypeLogin(login, kAddress, kUser, kPassword);
  // Enter in the password box: Connect is the window's default button.
  e2e::Tap(VK_RETURN);

  CHECK(e2e::WaitUntil([&] { return login.Status() == kStatusRefused; }, 20000));
  CHECK_EQ(login.Status(), std::string(kStatusRefused));
  const auto lines = SettledRecord(record.path, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), Login());
  // Still there to try again; no search window.
  CHECK(IsWindow(login.window) && IsWindowVisible(login.window));
  const HWND access = e2e::FindTopLevel(kAccessCaption, scene.tavik().Id());
  CHECK(!access || !IsWindowVisible(access));

  const auto setting = [](const char* key) {
    return e2e::ReadSetting(e2e::kLoginSettingsApp, e2e::kLoginSettingsSection, key)
        .value_or("<absent>");
  };
  CHECK_EQ(setting("Ip"), std::string(kAddress));
  CHECK_EQ(setting("UserName"), std::string(kUser));
  const std::string stored = setting("SavedPassword");
  std::printf("the stored password: %zu characters\n", stored.size());
  CHECK_EQ(setting("Password"), std::string("<absent>"));
  CHECK(stored.rfind(kProtectedPrefix, 0) == 0);
  CHECK(stored.size() > std::string(kProtectedPrefix).size());
  CHECK(stored.find(kPassword) == std::string::npos);
  CloseAll(scene);
}

// An accepted login: the search window with the server's dates and the main window's nick; a
// search with options chosen by the mouse goes out as chosen, and its log, which comes in
// pieces, shows whole and saves whole.
void LogSearch(Scene& scene) {
  const size_t size = 200000;
  const std::optional<std::string> log = scene.GeneratedLog(size);
  REQUIRE(log.has_value());
  REQUIRE(log->size() == size);
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver(std::string("--user ") + kUser + " --password " + kPassword +
                               " --date 01/15/06 --log-size " + std::to_string(size) +
                               " --chunk 997 --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  TypeNick(scene, kNick);

  const LoginWindow login = LogIn(scene);
  const AccessWindow access = WaitForAccess(scene);
  auto lines = SettledRecord(record.path, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), Login());
  // The login window makes way for the search window.
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(login.window); }, 5000));

  CHECK_EQ(e2e::TextOf(access.start), std::string("01/08/06"));
  CHECK_EQ(e2e::TextOf(access.finish), std::string("01/15/06"));
  CHECK_EQ(e2e::TextOf(access.days), std::string("Duration 7 Days"));
  CHECK_EQ(e2e::TextOf(access.nick), std::string(kNick));
  CHECK_EQ(e2e::TextOf(access.logs), std::string());

  HWND onUser = e2e::ButtonOf(access.window, "On User");
  HWND fromUser = e2e::ButtonOf(access.window, "From User");
  HWND nickIp = e2e::ButtonOf(access.window, "Nick-Ip");
  HWND kick = e2e::ButtonOf(access.window, "/kick");
  HWND punish = e2e::ButtonOf(access.window, "/punish");
  HWND ban = e2e::ButtonOf(access.window, "/ban");
  HWND all = e2e::ButtonOf(access.window, "All");
  for (HWND option : {onUser, fromUser, nickIp, kick, punish, ban, all}) REQUIRE(option != nullptr);
  // The defaults: a search for everything the nick did.
  CHECK(!Checked(onUser) && Checked(fromUser) && !Checked(nickIp));
  CHECK(!Checked(kick) && !Checked(punish) && !Checked(ban) && Checked(all));

  REQUIRE(e2e::BringToFront(access.window));
  for (HWND option : {kick, onUser}) {
    e2e::ClickAt(e2e::CenterOf(option));
    if (!CHECK(e2e::WaitUntil([&] { return Checked(option); }, 3000))) {
      const HWND focus = e2e::FocusOf(access.window);
      std::fprintf(stderr, "the click on \"%s\" did not take; the focus is on %s \"%s\"\n",
                   e2e::TextOf(option).c_str(), e2e::ClassOf(focus).c_str(),
                   e2e::TextOf(focus).c_str());
    }
  }
  // One choice in each group.
  CHECK(Checked(kick) && !Checked(punish) && !Checked(ban) && !Checked(all));
  CHECK(Checked(onUser) && !Checked(fromUser) && !Checked(nickIp));

  SearchAndSave(scene, access, *log, 60000);
  lines = SettledRecord(record.path, 2);
  CHECK_EQ(lines.size(), static_cast<size_t>(2));
  CHECK_EQ(LineAt(lines, 1), std::string("search /kick*") + kNick + "*01/08/06*01/15/06*On User*");
  // Nothing more was asked for.
  CHECK_EQ(e2e::ReadLines(record.path).size(), static_cast<size_t>(2));
  CloseAll(scene);
}

// A log of 10 MB, far past an edit control's default limit, arrives whole and saves whole.
void LogBig(Scene& scene) {
  const size_t size = 10485760;
  const std::optional<std::string> log = scene.GeneratedLog(size);
  REQUIRE(log.has_value());
  REQUIRE(log->size() == size);
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver("--date 01/15/06 --log-size " + std::to_string(size) +
                               " --chunk 4096 --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  TypeNick(scene, kNick);
  LogIn(scene);
  const AccessWindow access = WaitForAccess(scene);
  CHECK_EQ(e2e::TextOf(access.nick), std::string(kNick));

  SearchAndSave(scene, access, *log, 240000);
  const auto lines = SettledRecord(record.path, 2);
  CHECK_EQ(lines.size(), static_cast<size_t>(2));
  CHECK_EQ(LineAt(lines, 0), Login());
  // The defaults: everything from the nick.
  CHECK_EQ(LineAt(lines, 1), std::string("search All*") + kNick + "*01/08/06*01/15/06*From User*");
  CloseAll(scene);
}

// The acceptance sent one byte a send, 50 ms apart, so each byte arrives in a read of its own:
// the login goes through with the server's date, and a log whose lines begin with the two
// markers shows whole, the markers as the text they are.
void LogBytewise(Scene& scene) {
  const std::string log =
      "@@**~*`01/01/99 this line begins with the refusal marker\r\n"
      "@@*~**`12/31/29 and this one with the acceptance marker\r\n"
      "02/03/06 21:40:37 bob /kick by opal\r\n";
  ScratchFile logFile(e2e::TempFile("log-markers.txt"));
  REQUIRE(e2e::WriteFileBytes(logFile.path, log));
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver("--reply-bytewise --date 01/15/06 --log-file " +
                               e2e::Quote(logFile.path) + " --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  TypeNick(scene, kNick);
  const LoginWindow login = LogIn(scene);
  const AccessWindow access = WaitForAccess(scene);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(login.window); }, 5000));
  CHECK_EQ(e2e::TextOf(access.start), std::string("01/08/06"));
  CHECK_EQ(e2e::TextOf(access.finish), std::string("01/15/06"));
  CHECK_EQ(e2e::TextOf(access.days), std::string("Duration 7 Days"));
  // Nothing of the reply is left over as log text.
  CHECK_EQ(e2e::TextOf(access.logs), std::string());

  SearchAndSave(scene, access, log, 60000);
  const auto lines = SettledRecord(record.path, 2);
  CHECK_EQ(lines.size(), static_cast<size_t>(2));
  CHECK_EQ(LineAt(lines, 0), Login());
  CHECK_EQ(LineAt(lines, 1), std::string("search All*") + kNick + "*01/08/06*01/15/06*From User*");
  // The connection stays open after the log: the markers in it were taken for text.
  CHECK(!e2e::WaitForDialog(scene.tavik().Id(), 1500));
  CHECK(IsWindow(access.window) && IsWindowVisible(access.window));
  CloseAll(scene);
}

// A server that takes the login and never answers it: 15 seconds later the status says so, the
// connection is closed (the server sees its end) and the login window is there to try again.
void LogSilent(Scene& scene) {
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver("--silent --once --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  const LoginWindow login = LogIn(scene);
  const auto lines = SettledRecord(record.path, 1);
  CHECK_EQ(LineAt(lines, 0), Login());
  const std::string timedOut =
      std::string(kStatusFailed) + "The log server did not answer the login within 15 seconds.";
  CHECK(e2e::WaitUntil([&] { return login.Status() == timedOut; }, 40000));
  CHECK_EQ(login.Status(), timedOut);
  // --once: the server ends (with 0) once Tavik has closed its end of the connection.
  const std::optional<DWORD> serverExit = scene.logserver().WaitExit(10000);
  CHECK(serverExit.has_value() && *serverExit == 0);
  CHECK(IsWindow(login.window) && IsWindowVisible(login.window));
  const HWND access = e2e::FindTopLevel(kAccessCaption, scene.tavik().Id());
  CHECK(!access || !IsWindowVisible(access));
  CHECK(scene.CloseTavik());
}

// The server closing the connection right after the login ends the session: both windows go,
// Tavik runs on, and the login window opens again filled in from the stored login.
void LogClose(Scene& scene) {
  ScratchFile record(e2e::TempFile("log-record.txt"));
  REQUIRE(scene.StartLogserver("--close-after-login --record " + e2e::Quote(record.path)));
  REQUIRE(scene.StartTavik() != nullptr);
  const LoginWindow login = LogIn(scene);
  const auto lines = SettledRecord(record.path, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), Login());

  const DWORD tavik = scene.tavik().Id();
  CHECK(e2e::WaitUntil(
      [&] {
        return !IsWindow(login.window) && !e2e::FindTopLevel(kLoginCaption, tavik) &&
               !e2e::FindTopLevel(kAccessCaption, tavik);
      },
      20000));
  CHECK(!IsWindow(login.window));
  CHECK(!e2e::FindTopLevel(kLoginCaption, tavik));
  CHECK(!e2e::FindTopLevel(kAccessCaption, tavik));
  // No message box either: the server's close is no fault.
  CHECK(!e2e::WaitForDialog(tavik, 1500));
  CHECK(scene.tavik().Running());
  CHECK(IsWindow(scene.tavikWindow()) && IsWindowVisible(scene.tavikWindow()));
  CHECK_EQ(e2e::TextOf(scene.tavikWindow()), std::string(e2e::kTavikCaption));

  const LoginWindow again = OpenLogin(scene);
  CHECK_EQ(again.Status(), std::string(kStatusIdle));
  CHECK_EQ(e2e::TextOf(again.address), std::string(kAddress));
  CHECK_EQ(e2e::TextOf(again.user), std::string(kUser));
  CloseAll(scene);
}

// A connect nobody answers ends at the socket's time-out with a reason in the status; the
// windows answer all the while.
void LogTimeout(Scene& scene) {
  SilentListener listener;
  REQUIRE(listener.Fill());
  REQUIRE(scene.StartTavik() != nullptr);
  const LoginWindow login = LogIn(scene);
  CHECK(e2e::WaitUntil([&] { return login.Status() == kStatusConnecting; }, 5000));

  // While the connect is pending, both windows answer what another program asks them.
  int answered = 0;
  int unanswered = 0;
  std::string status;
  const auto probe = [&](HWND window, const std::string& caption) {
    DWORD_PTR copied = 0;
    char text[128] = {};
    const bool ok =
        SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 2000, &copied) != 0 &&
        caption == text;
    ++(ok ? answered : unanswered);
  };
  const bool ended = e2e::WaitUntil(
      [&] {
        status = login.Status();
        if (status != kStatusConnecting) return status.rfind(kStatusFailed, 0) == 0;
        probe(scene.tavikWindow(), e2e::kTavikCaption);
        probe(login.window, kLoginCaption);
        return false;
      },
      40000, 250);
  std::printf("the status: \"%s\"; while connecting the windows answered %d probes, missed %d\n",
              status.c_str(), answered, unanswered);
  CHECK(ended);
  CHECK(status.size() > std::string(kStatusFailed).size());
  CHECK(status != std::string(kStatusFailed) + kRefusedConnect);
  CHECK(answered > 0);
  CHECK_EQ(unanswered, 0);
  // Still there to try again, the search window never shown.
  CHECK(IsWindow(login.window) && IsWindowVisible(login.window));
  const HWND access = e2e::FindTopLevel(kAccessCaption, scene.tavik().Id());
  CHECK(!access || !IsWindowVisible(access));
  CHECK(scene.CloseTavik());
}

}  // namespace cases
