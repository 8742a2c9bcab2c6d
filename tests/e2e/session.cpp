// The end-to-end scene: starting roomsim.exe and tavik.exe, finding their windows, the
// attach wait and Tavik's end. Files roomsim writes go to fresh paths in the temporary folder,
// removed again when the scene ends.
#include "session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "check.h"

namespace e2e {

namespace {

// The room's name in a caption roomsim made: "NAME: Video Chat Room" or "NAME, Topic: TEXT".
std::string RoomNameIn(const std::string& caption) {
  for (const char* marker : {": Video Chat Room", ", Topic: "}) {
    const size_t at = caption.find(marker);
    if (at != std::string::npos) return caption.substr(0, at);
  }
  return caption;
}

}  // namespace

Scene::Scene(std::string tavikExe, std::string roomsimExe, std::string logserverExe)
    : tavikExe_(WindowsPath(tavikExe)),
      roomsimExe_(WindowsPath(roomsimExe)),
      logserverExe_(logserverExe.empty() ? std::string() : WindowsPath(logserverExe)),
      transcript_(TempFile("transcript.txt")),
      events_(TempFile("events.txt")),
      ready_(TempFile("ready.txt")),
      logserverReady_(TempFile("logserver-ready.txt")) {
  ResetSettings();
}

Scene::~Scene() {
  tavik_.Kill();
  roomsim_.Kill();
  logserver_.Kill();
  DeleteFileA(transcript_.c_str());
  DeleteFileA(events_.c_str());
  DeleteFileA(ready_.c_str());
  DeleteFileA(logserverReady_.c_str());
}

void Scene::ResetSettings() {
  ClearSettings("Vardex");
  // The log server's login is kept apart from the other settings.
  ClearSettings(kLoginSettingsApp);
  WriteSetting("Vardex", "Check", "Version", "0");
  HKEY run = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
    RegDeleteValueA(run, kRunValue);
    RegCloseKey(run);
  }
}

bool Scene::StartRoomsim(const std::string& moreArguments) {
  std::string users;
  for (const char* user : kRoomUsers) users += (users.empty() ? "" : ",") + std::string(user);
  roomUsers_.assign(std::begin(kRoomUsers), std::end(kRoomUsers));
  std::string line = Quote(roomsimExe_) + " --room " + kRoomName + " --users " + users;
  if (!moreArguments.empty()) line += " " + moreArguments;
  line += " --transcript " + Quote(transcript_) + " --events " + Quote(events_) + " --ready-file " +
          Quote(ready_);
  return roomsim_.Start(line) && ReadRooms();
}

bool Scene::StartUnicodeRoomsim(const std::vector<std::string>& users) {
  std::string list;
  for (const std::string& user : users) list += (list.empty() ? "" : ",") + user;
  roomUsers_ = users;
  // The paths are the A functions' (ANSI); the nicks UTF-8. Both go out as UTF-16.
  const std::wstring line =
      AnsiToUtf16(Quote(roomsimExe_)) +
      Utf16(std::string(" --unicode --room ") + kRoomName + " --users " + Quote(list)) +
      AnsiToUtf16(" --transcript " + Quote(transcript_) + " --events " + Quote(events_) +
                  " --ready-file " + Quote(ready_));
  return roomsim_.Start(line) && ReadRooms();
}

bool Scene::ReadRooms() {
  if (!WaitUntil([&] { return !ReadLines(ready_).empty(); }, 30000)) {
    std::fprintf(stderr, "roomsim did not report ready\n");
    return false;
  }
  // "room HANDLE CAPTION", one line a room, in the order of the command line.
  rooms_.clear();
  for (const std::string& entry : ReadLines(ready_)) {
    if (entry.rfind("room ", 0) != 0) continue;
    const unsigned long long handle = std::strtoull(entry.c_str() + 5, nullptr, 10);
    rooms_.push_back(reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle)));
  }
  if (rooms_.empty() || TextOf(rooms_.front()) != kRoomCaption) {
    std::fprintf(stderr, "roomsim's first room is not %s\n", kRoomCaption);
    return false;
  }
  return UseRoom(0);
}

bool Scene::UseRoom(size_t index) {
  if (index >= rooms_.size()) return false;
  room_ = rooms_[index];
  roomName_ = RoomNameIn(TextOf(room_));
  box_ = FindChild(room_, "Edit", nullptr);
  HWND lines = FindChild(room_, "ListBox", nullptr);
  users_ = lines ? FindWindowExA(room_, lines, "ListBox", nullptr) : nullptr;
  return box_ != nullptr && users_ != nullptr;
}

HWND Scene::StartTavik(Process& process) {
  // A Tavik of this scene that is still running goes first, and is checked like any other.
  if (&process == &tavik_) EndTavik();
  if (!process.Start(Quote(tavikExe_))) return nullptr;
  HWND window = WaitForTopLevel(kTavikCaption, 30000, process.Id());
  if (&process == &tavik_) {
    tavikWindow_ = window;
    tavikEndChecked_ = false;
  }
  // Shown, not only created: the first activation is what starts the room search.
  WaitUntil([&] { return window && IsWindowVisible(window); }, 10000);
  return window;
}

bool Scene::CloseTavik() {
  tavikEndChecked_ = true;
  PostMessageA(tavikWindow_, WM_CLOSE, 0, 0);
  const std::optional<DWORD> code = tavik_.WaitExit(15000);
  if (!CHECK(code.has_value())) {
    std::fprintf(stderr, "Tavik did not end after WM_CLOSE; killed\n");
    DescribeInputState(stderr);
    tavik_.Kill();
    return false;
  }
  CHECK_EQ(*code, static_cast<DWORD>(0));
  return true;
}

void Scene::EndTavik() {
  if (tavikEndChecked_ || tavik_.Id() == 0) return;
  if (tavik_.Running()) {
    CloseTavik();
    return;
  }
  tavikEndChecked_ = true;
  const DWORD code = tavik_.WaitExit(0).value_or(static_cast<DWORD>(-1));
  std::fprintf(stderr, "Tavik had ended before the case's end, exit code %lu\n", code);
  CHECK_EQ(code, static_cast<DWORD>(0));
}

std::optional<DWORD> Scene::WaitForTavikEnd(DWORD timeoutMs) {
  const std::optional<DWORD> code = tavik_.WaitExit(timeoutMs);
  if (code) tavikEndChecked_ = true;
  return code;
}

bool Scene::StartLogserver(const std::string& arguments) {
  return StartLogserverOn(kLogServerAddress, logserver_, logserverReady_, arguments);
}

bool Scene::StartLogserverOn(const std::string& address, Process& process,
                             const std::string& readyFile, const std::string& arguments) {
  if (logserverExe_.empty()) {
    std::fprintf(stderr, "no logserver.exe was given on the command line\n");
    return false;
  }
  const std::string line = Quote(logserverExe_) + " --port " + std::to_string(kLogServerPort) +
                           " --bind " + address + " " + arguments + " --ready-file " +
                           Quote(readyFile);
  const std::string listening = "port " + std::to_string(kLogServerPort);
  const DWORD start = GetTickCount();
  for (int attempt = 1;; ++attempt) {
    DeleteFileA(readyFile.c_str());
    if (!process.Start(line)) return false;
    bool ready = false;
    WaitUntil(
        [&] {
          const auto lines = ReadLines(readyFile);
          ready = std::find(lines.begin(), lines.end(), listening) != lines.end();
          return ready || !process.Running();
        },
        30000);
    if (ready) return true;
    const std::optional<DWORD> code = process.WaitExit(0);
    // Exit code 1 before listening: the port is taken (it says so on stderr), for now.
    if (code == 1u && GetTickCount() - start < 90000) {
      std::fprintf(stderr, "logserver could not listen (attempt %d); trying again\n", attempt);
      WaitUntil([] { return false; }, 2000);
      continue;
    }
    std::fprintf(stderr, "logserver did not report listening on port %d (%s %lu): %s\n",
                 kLogServerPort, code ? "it ended with exit code" : "still running,",
                 code.value_or(0), line.c_str());
    return false;
  }
}

bool Scene::StopLogserver() {
  const bool running = logserver_.Running();
  logserver_.Kill();
  return running;
}

std::optional<std::string> Scene::GeneratedLog(size_t size) const {
  const std::string path = TempFile("generated-log.txt");
  Process writer;
  if (!writer.Start(Quote(logserverExe_) + " --log-size " + std::to_string(size) + " --write-log " +
                    Quote(path))) {
    return std::nullopt;
  }
  const std::optional<DWORD> code = writer.WaitExit(60000);
  std::optional<std::string> log;
  if (code == 0u && FileExists(path)) log = ReadWholeFile(path);
  DeleteFileA(path.c_str());
  if (!log) {
    std::fprintf(stderr, "logserver --write-log failed (exit code %ld)\n",
                 code ? static_cast<long>(*code) : -1L);
  }
  return log;
}

HWND Scene::NickBox() const {
  return FindDescendant(tavikWindow_, [](HWND w) { return ClassOf(w) == "Edit"; });
}

HWND Scene::PanelButton(const std::string& caption) const {
  return FindDescendant(tavikWindow_,
                        [&](HWND w) { return ClassOf(w) == "Button" && TextOf(w) == caption; });
}

std::string Scene::TavikFolder() const {
  const size_t slash = tavikExe_.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : tavikExe_.substr(0, slash);
}

void Scene::DescribeInputState(std::FILE* out) const {
  HWND foreground = GetForegroundWindow();
  std::fprintf(out, "foreground: \"%s\" (%s)\n", TextOf(foreground).c_str(),
               ClassOf(foreground).c_str());
  POINT pointer{};
  GetCursorPos(&pointer);
  HWND under = WindowFromPoint(pointer);
  std::fprintf(out, "pointer at %ld,%ld over \"%s\" (%s)\n", pointer.x, pointer.y,
               TextOf(under).c_str(), ClassOf(under).c_str());
  const struct {
    const char* name;
    HWND window;
  } programs[] = {{"room", room_}, {"Tavik", tavikWindow_}};
  for (const auto& program : programs) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!program.window ||
        !GetGUIThreadInfo(GetWindowThreadProcessId(program.window, nullptr), &info)) {
      continue;
    }
    std::fprintf(out, "%s thread: flags %#lx, capture %s, menu owner %s, focus %s\n", program.name,
                 info.flags, ClassOf(info.hwndCapture).c_str(), ClassOf(info.hwndMenuOwner).c_str(),
                 ClassOf(info.hwndFocus).c_str());
  }
}

bool Scene::ChooseFromUserMenu(const std::string& nick, const std::string& entry, DWORD holdMs) {
  // The row of `nick`: the scene gave roomsim its user list, in this order. (Read back with
  // LB_GETTEXT from another process, Wine 8 hands over the item's text as UTF-16.)
  const auto user = std::find(roomUsers_.begin(), roomUsers_.end(), nick);
  DWORD_PTR height = 0;
  DWORD_PTR top = 0;
  if (user == roomUsers_.end() ||
      !SendMessageTimeoutA(users_, LB_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 2000, &height) ||
      !SendMessageTimeoutA(users_, LB_GETTOPINDEX, 0, 0, SMTO_ABORTIFHUNG, 2000, &top)) {
    std::fprintf(stderr, "no user %s in the room's user list\n", nick.c_str());
    return false;
  }
  const LONG row = static_cast<LONG>(user - roomUsers_.begin()) - static_cast<LONG>(top);
  if (row < 0) {
    std::fprintf(stderr, "%s is scrolled out of the room's user list\n", nick.c_str());
    return false;
  }
  if (!BringToFront(room_)) {
    std::fprintf(stderr, "the room window did not come to the front\n");
    return false;
  }
  POINT at{12, row * static_cast<LONG>(height) + static_cast<LONG>(height) / 2};
  ClientToScreen(users_, &at);
  const size_t seen = Events().size();
  RightClickAt(at);

  // "ROOM menuitem NICK N TEXT L,T,R,B", among the events after the right click.
  const std::string prefix = roomName_ + " menuitem " + nick + " ";
  RECT item{};
  bool found = false;
  WaitUntil(
      [&] {
        const auto events = Events();
        for (size_t i = seen; i < events.size() && !found; ++i) {
          if (events[i].rfind(prefix, 0) != 0) continue;
          const std::string rest = events[i].substr(prefix.size());
          const size_t textStart = rest.find(' ');
          const size_t rectStart = rest.rfind(' ');
          if (textStart == std::string::npos || rectStart <= textStart) continue;
          if (rest.substr(textStart + 1, rectStart - textStart - 1) != entry) continue;
          std::istringstream numbers(rest.substr(rectStart + 1));
          char comma = 0;
          numbers >> item.left >> comma >> item.top >> comma >> item.right >> comma >> item.bottom;
          found = !numbers.fail();
        }
        return found;
      },
      5000);
  if (!found) {
    std::fprintf(stderr, "roomsim reported no entry %s in %s's user menu; it reported:\n",
                 entry.c_str(), nick.c_str());
    const auto events = Events();
    for (size_t i = seen; i < events.size(); ++i) std::fprintf(stderr, "  %s\n", events[i].c_str());
    DescribeInputState(stderr);
    return false;
  }
  ClickAt(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, holdMs);
  return true;
}

void Scene::ChooseFromMenuBar(const std::string& accessKeys) {
  if (accessKeys.empty()) return;
  // Keys injected right after a start are now and then lost under Wine. Until the first menu
  // has opened nothing has been chosen, so only then is the whole path tried again.
  bool opened = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    BringToFront(tavikWindow_);
    // A letter pressed while the menu bar is not in keyboard mode would be typed into the
    // control with the focus (the nick box, say) and change the line chosen next. The Alt
    // taps BringToFront may make can leave the menu bar in that mode already, and another
    // tap would end it; so tap only when needed, then wait for the mode.
    const DWORD thread = GetWindowThreadProcessId(tavikWindow_, nullptr);
    const auto inMenuMode = [thread] {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0;
    };
    if (!inMenuMode()) {
      Tap(VK_MENU);
      WaitUntil(inMenuMode, 1000, 10);
    }
    // Another window taking the foreground between the Alt press and its release (Wine does
    // that now and then right after a start) leaves the bar out of keyboard mode: then no
    // letter may go out, it would land in the focused box.
    if (!inMenuMode()) {
      std::fprintf(stderr, "the menu bar is not in keyboard mode (attempt %d); again\n",
                   attempt + 1);
      continue;
    }
    Letter(accessKeys[0]);
    if (accessKeys.size() == 1 || WaitUntil([] { return VisiblePopupMenu() != nullptr; }, 2000)) {
      opened = true;
      break;
    }
    std::fprintf(stderr, "the menu bar did not open (attempt %d); trying again\n", attempt + 1);
    Tap(VK_ESCAPE);
    Tap(VK_ESCAPE);
  }
  if (!opened) return;  // the case then fails on what it expected to see
  for (size_t i = 1; i < accessKeys.size(); ++i) {
    WaitUntil([] { return VisiblePopupMenu() != nullptr; }, 3000);
    Letter(accessKeys[i]);
  }
}

bool Scene::WaitUntilAttached(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    ChooseFromMenuBar("AS");
    if (WaitUntil([&] { return TextOf(box_) == kSetConnectionsLine; }, 1000)) {
      SetTextOf(box_, "");
      return true;
    }
  }
  return false;
}

bool Scene::StartAttached(const std::string& roomsimArguments) {
  return StartRoomsim(roomsimArguments) && StartTavik() != nullptr && WaitUntilAttached();
}

bool Scene::FocusRoom() {
  if (!BringToFront(room_)) {
    std::fprintf(stderr, "the room window did not come to the front\n");
    DescribeInputState(stderr);
    return false;
  }
  // Tavik stays on top of other windows and may cover part of the box.
  const std::optional<POINT> at = UncoveredPointOf(box_);
  if (!at) {
    std::fprintf(stderr, "no uncovered point of the room's box to click\n");
    return false;
  }
  ClickAt(*at);
  if (WaitUntil([&] { return GetForegroundWindow() == room_ && FocusOf(box_) == box_; }, 3000)) {
    return true;
  }
  std::fprintf(stderr, "the room's box did not take the focus\n");
  DescribeInputState(stderr);
  return false;
}

HWND Scene::WaitForMessageBox(DWORD timeoutMs) const {
  return WaitForDialog(tavik_.Id(), timeoutMs, [](HWND w) { return TextOf(w) == "Tavik"; });
}

HWND Scene::WaitForBanList() const {
  HWND window = nullptr;
  WaitUntil(
      [&] {
        window = FindTopLevel("Ban List", tavik_.Id());
        return window && IsWindowVisible(window);
      },
      10000);
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND Scene::WaitForWindow(const std::string& caption, DWORD timeoutMs) const {
  HWND window = nullptr;
  WaitUntil(
      [&] {
        window = FindTopLevel(caption, tavik_.Id());
        return window && IsWindowVisible(window);
      },
      timeoutMs);
  return window && IsWindowVisible(window) ? window : nullptr;
}

bool Scene::WaitForTranscriptLines(size_t count, DWORD timeoutMs) const {
  return WaitUntil([&] { return Transcript().size() >= count; }, timeoutMs);
}

}  // namespace e2e
