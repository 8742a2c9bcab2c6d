// roomsim_check: drives roomsim.exe from another process exactly as Tavik drives the chat client
// (find the room by its caption, the first Edit child, the "&Send" child, posted button-downs
// and ups, the 26th descendant, the snapshot window, the user menu through real mouse input)
// and checks what roomsim recorded. Usage: roomsim_check PATH\TO\roomsim.exe. Exit code 0 when
// every check passed.
#include <windows.h>
// Needs the types windows.h declares.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "check_driver.h"

namespace {

Checker check;
std::string g_exe;

struct RoomHandles {
  HWND room = nullptr, box = nullptr, send = nullptr;
};

RoomHandles Handles(HWND room) {
  return {room, FindWindowExA(room, nullptr, "Edit", nullptr),
          FindWindowExA(room, nullptr, nullptr, "&Send")};
}

bool StartOrFail(SimProcess& sim, const std::string& args) {
  return check.Expect(sim.Start(g_exe, args), "roomsim starts: " + args);
}

// One line typed and sent per row, in order; each must arrive once, escaped.
void SendLines(SimProcess& sim, const RoomHandles& h, std::vector<std::string>& expected) {
  struct Row {
    std::string text, recorded;
  };
  const Row rows[] = {
      {"hello world", "hello world"},
      {"/kick bob spamming the room", "/kick bob spamming the room"},
      {"two\r\nlines", "two\\r\\nlines"},
      {"back\\slash", "back\\\\slash"},
      {"lone\nlf and\rcr", "lone\\nlf and\\rcr"},
  };
  for (const Row& row : rows) {
    SetText(h.box, row.text);
    check.ExpectEq(Text(h.box), row.text, "box holds the whole line " + row.recorded);
    check.Expect(PressSend(h.box, h.send, 50), "box empties after pressing Send: " + row.recorded);
    expected.push_back(row.recorded);
  }
  check.ExpectLines(sim.Transcript(), expected, "transcript holds each sent line once, in order");
}

// Button and key sequences: how many lines each takes. A posted up to the Snap button after the
// sequence marks the point where roomsim has handled it (one posted queue per thread).
void PressSequences(SimProcess& sim, const RoomHandles& h, HWND snapButton,
                    std::vector<std::string>& expected) {
  struct Msg {
    bool toBox;
    UINT msg;
    WPARAM wp;
  };
  const Msg down{false, WM_LBUTTONDOWN, 0}, up{false, WM_LBUTTONUP, 0};
  struct Row {
    std::string name;
    std::vector<Msg> msgs;
    int takes;
  };
  const std::vector<Row> rows = {
      {"up without down", {up}, 0},
      {"down only", {down}, 0},
      {"up after the lone down", {up}, 1},
      {"down, up", {down, up}, 1},
      {"down, down, up", {down, down, up}, 1},
      {"down, up, up", {down, up, up}, 1},
      {"space on the button", {{false, WM_KEYDOWN, VK_SPACE}, {false, WM_KEYUP, VK_SPACE}}, 1},
      {"enter on the button", {{false, WM_KEYDOWN, VK_RETURN}}, 1},
      {"enter in the box", {{true, WM_KEYDOWN, VK_RETURN}}, 1},
  };
  size_t marks = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    std::string line = "press " + std::to_string(i);
    // "up after the lone down" continues the row before it: the box keeps its text.
    if (Text(h.box).empty()) SetText(h.box, line);
    std::string inBox = Text(h.box);
    for (const Msg& m : row.msgs) {
      LPARAM lp = m.msg == WM_LBUTTONDOWN || m.msg == WM_LBUTTONUP ? 0x90009 : 1;
      PostMessageA(m.toBox ? h.box : h.send, m.msg, m.wp, lp);
    }
    PostMessageA(snapButton, WM_LBUTTONUP, 0, 0x90009);
    check.Expect(sim.WaitForEvents("snapshot up 9,9", ++marks), "roomsim handled: " + row.name);
    if (row.takes) expected.push_back(inBox);
    check.ExpectLines(sim.Transcript(), expected,
                      row.name + " takes " + std::to_string(row.takes) + " line(s)");
    check.ExpectEq(Text(h.box), row.takes ? "" : inBox,
                   row.name + (row.takes ? ": box emptied" : ": box keeps its text"));
  }
}

HWND VisibleMenuOf(DWORD pid) {
  for (HWND w = FindWindowA("#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid && IsWindowVisible(w)) return w;
  }
  return nullptr;
}

// Opens `nick`'s user menu with an injected right click on row `row` of the user list and
// returns the menu window (null when none showed).
HWND OpenUserMenu(SimProcess& sim, const RoomHandles& h, int row, const std::string& nick) {
  HWND users = NthDescendant(h.room, 4);
  check.ExpectEq(ClassOf(users), "ListBox", "4th descendant is the user list");
  int itemH = static_cast<int>(SendMessageA(users, LB_GETITEMHEIGHT, 0, 0));
  POINT at{24, row * itemH + itemH / 2};
  ClientToScreen(users, &at);
  SetForegroundWindow(h.room);
  MouseMoveTo(at);
  bool moved = WaitUntil(
      [&] {
        POINT p{};
        GetCursorPos(&p);
        return p.x == at.x && p.y == at.y;
      },
      3000);
  check.Expect(moved, "SendInput moves the cursor onto " + nick);
  MouseButton(MOUSEEVENTF_RIGHTDOWN);
  MouseButton(MOUSEEVENTF_RIGHTUP);
  HWND menu = nullptr;
  check.Expect(WaitUntil([&] { return (menu = VisibleMenuOf(sim.pid())) != nullptr; }, 5000),
               "right click opens a #32768 pop-up menu of roomsim's process");
  check.Expect(sim.WaitForEvents("Lobby menu " + nick, 1), "the menu is " + nick + "'s");
  return menu;
}

struct UnderCursor {
  bool leftDown = false;
  std::string cls;
  DWORD pid = 0;
};

// Left click at the middle of the entry roomsim logged for `entry`; reports what Tavik's capture
// trigger would have seen while the button was down.
UnderCursor ClickMenuEntry(SimProcess& sim, HWND menu, const std::string& prefix) {
  UnderCursor seen;
  RECT item{}, mr{};
  std::string where = sim.WaitForEventAfter(prefix);
  GetWindowRect(menu, &mr);
  bool parsed = check.Expect(ParseRect(where, item), "roomsim logs the place of " + prefix);
  POINT mid{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  check.Expect(parsed && PtInRect(&mr, mid), "the entry lies inside the menu window");
  if (!parsed) return seen;
  MouseMoveTo(mid);
  Sleep(200);  // let the menu follow the pointer onto the entry
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  seen.leftDown = WaitUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }, 2000);
  POINT cur{};
  GetCursorPos(&cur);
  HWND under = WindowFromPoint(cur);
  GetWindowThreadProcessId(under, &seen.pid);
  seen.cls = ClassOf(under);
  MouseButton(MOUSEEVENTF_LEFTUP);
  return seen;
}

// Picks entries of the user menu with injected input, as Tavik's end-to-end tests will.
void UserMenu(SimProcess& sim, const RoomHandles& h) {
  SetText(h.box, "half-typed text");
  HWND menu = OpenUserMenu(sim, h, 1, "bob");
  if (!menu) return;
  UnderCursor seen = ClickMenuEntry(sim, menu, "Lobby menuitem bob 0 &Address ");
  check.Expect(seen.leftDown, "GetAsyncKeyState(VK_LBUTTON) sees the injected left button down");
  check.ExpectEq(seen.cls, "#32768", "WindowFromPoint under the cursor is the pop-up menu");
  check.Expect(seen.pid == sim.pid(), "the window under the cursor belongs to roomsim");
  check.Expect(WaitUntil([&] { return Text(h.box) == "bob, "; }, 5000),
               "choosing &Address with a left click puts \"bob, \" in the box");
  check.ExpectEq(Text(h.box), "bob, ", "the whole box text is replaced");
  check.Expect(WaitUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000),
               "the left button reads up again after the injected up");
  SetText(h.box, "");

  menu = OpenUserMenu(sim, h, 2, "carol");
  if (!menu) return;
  ClickMenuEntry(sim, menu, "Lobby menuitem carol 1 Give &Mic ");
  check.Expect(sim.WaitForEvents("Lobby mic carol", 1), "Give &Mic was chosen");
  check.ExpectEq(Text(NthDescendant(h.room, 26)), "carol", "the 26th descendant follows the mic");
  check.ExpectEq(Text(h.box), "", "Give &Mic leaves the box alone");
}

POINT Centre(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

size_t CountEventsStarting(const SimProcess& sim, const std::string& prefix) {
  size_t n = 0;
  for (const auto& e : sim.Events()) {
    if (e.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

// Real mouse clicks (SendInput) on Send and Snap; a press dragged off Send before the release
// sends nothing.
void RealClicks(SimProcess& sim, const RoomHandles& h, HWND snapButton,
                std::vector<std::string>& expected) {
  SetForegroundWindow(h.room);
  SetText(h.box, "clicked by mouse");
  MouseMoveTo(Centre(h.send));
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  Sleep(50);
  MouseButton(MOUSEEVENTF_LEFTUP);
  expected.push_back("clicked by mouse");
  check.Expect(WaitUntil([&] { return sim.Transcript() == expected; }, 10000),
               "a real click on Send sends the line once");
  check.ExpectEq(Text(h.box), "", "and empties the box");

  SetText(h.box, "dragged off");
  size_t ups = CountEventsStarting(sim, "Lobby up ");
  MouseMoveTo(Centre(h.send));
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  Sleep(50);
  MouseMoveTo(Centre(NthDescendant(h.room, 3)));  // over the room text
  Sleep(50);
  MouseButton(MOUSEEVENTF_LEFTUP);
  check.Expect(WaitUntil([&] { return CountEventsStarting(sim, "Lobby up ") > ups; }, 10000),
               "the button sees the release outside it (it holds the capture)");
  check.ExpectLines(sim.Transcript(), expected, "a press dragged off Send sends nothing");
  check.ExpectEq(Text(h.box), "dragged off", "and the box keeps its text");
  SetText(h.box, "");

  MouseMoveTo(Centre(snapButton));
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  Sleep(50);
  MouseButton(MOUSEEVENTF_LEFTUP);
  expected.push_back("[snap]");
  check.Expect(WaitUntil([&] { return sim.Transcript() == expected; }, 10000),
               "a real click on Snap records [snap]");
}

void Snapshot(SimProcess& sim, HWND snap, HWND button, std::vector<std::string>& expected) {
  SetText(snap, "Snap Shot In 3 Secs");
  check.ExpectEq(Text(snap), "Snap Shot In 3 Secs", "the snapshot window can be retitled");
  check.Expect(FindWindowExA(snap, nullptr, nullptr, "Snap") == button,
               "the Snap button is still found after the retitle");
  PostClick(button, {WM_LBUTTONDOWN});
  Sleep(5);
  PostClick(button, {WM_LBUTTONDOWN});
  Sleep(5);
  PostClick(button, {WM_LBUTTONUP});
  expected.push_back("[snap]");
  check.Expect(WaitUntil([&] { return sim.Transcript() == expected; }, 10000),
               "posted down, down, up on Snap records [snap] once");
  SendMessageA(button, BM_CLICK, 0, 0);
  expected.push_back("[snap]");
  check.Expect(WaitUntil([&] { return sim.Transcript() == expected; }, 10000),
               "BM_CLICK on Snap records [snap]");
  SetText(snap, "Camfrog Snapshot");
  check.ExpectLines(sim.Transcript(), expected, "transcript after the snapshots");
}

void MainScenario() {
  SimProcess sim;
  if (!StartOrFail(sim, "--room Lobby --users alice,bob,carol --mic alice")) return;
  check.Expect(TopLevelByTitle(sim.pid(), "Camfrog Video Chat") == sim.mainWindow(),
               "main window \"Camfrog Video Chat\" exists");
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 1, "exactly one room window is found by caption")) return;
  RoomHandles h = Handles(rooms[0]);
  check.ExpectEq(Text(h.room), "Lobby: Video Chat Room", "room caption");
  check.ExpectEq(ClassOf(h.box), "Edit", "message box is an Edit");
  check.Expect(h.send != nullptr && ClassOf(h.send) == "Button", "&Send is a direct child button");
  check.Expect(h.box == NthDescendant(h.room, 1), "the box is the first descendant");
  check.Expect(!IsWindowUnicode(h.room) && !IsWindowUnicode(h.box),
               "without --unicode the room and its box are ANSI windows");
  HWND mic = NthDescendant(h.room, 26);
  check.ExpectEq(Text(mic), "alice", "26th descendant shows the --mic nick");
  check.ExpectEq(ClassOf(mic), "Static", "26th descendant is a label");

  HWND snap = TopLevelByTitle(sim.pid(), "Camfrog Snapshot");
  HWND snapButton = snap ? FindWindowExA(snap, nullptr, nullptr, "Snap") : nullptr;
  if (!check.Expect(snapButton != nullptr, "snapshot window with a Snap button")) return;

  std::vector<std::string> expected;
  SendLines(sim, h, expected);
  PressSequences(sim, h, snapButton, expected);
  UserMenu(sim, h);
  RealClicks(sim, h, snapButton, expected);
  Snapshot(sim, snap, snapButton, expected);
  check.ExpectLines(sim.Transcript(), expected, "the user menu recorded nothing");

  // Tavik's panic deletes icon 0 of the main window: it must be there once, and only once.
  NOTIFYICONDATAA nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = sim.mainWindow();
  nid.uID = 0;
  check.Expect(Shell_NotifyIconA(NIM_DELETE, &nid) != FALSE,
               "tray icon 0 of the main window exists");
  check.Expect(Shell_NotifyIconA(NIM_DELETE, &nid) == FALSE, "and is gone after one delete");
  check.Expect(sim.Close() == 0, "closing the main window ends roomsim with exit code 0");
}

void MicScenarios() {
  const std::pair<std::string, std::string> rows[] = {
      {"--mic Q", "Q"}, {"", ""}, {"--mic \"Big Al\"", "Big Al"}};
  for (const auto& [args, want] : rows) {
    SimProcess sim;
    if (!StartOrFail(sim, args)) continue;
    std::vector<HWND> rooms = RoomWindows(sim.pid());
    if (!check.Expect(rooms.size() == 1, "one room for " + args)) continue;
    check.ExpectEq(Text(NthDescendant(rooms[0], 26)), want, "26th descendant with '" + args + "'");
  }
}

void NeverEmpty() {
  SimProcess sim;
  if (!StartOrFail(sim, "--never-empty --no-snapshot")) return;
  check.Expect(TopLevelByTitle(sim.pid(), "Camfrog Snapshot") == nullptr,
               "--no-snapshot opens no snapshot window");
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 1, "one room (never-empty)")) return;
  RoomHandles h = Handles(rooms[0]);
  SetText(h.box, "/ban bob");
  check.Expect(!PressSend(h.box, h.send, 5), "the box does not empty with --never-empty");
  check.Expect(sim.WaitForEvents("Lobby refused", 5), "each of the five presses was refused");
  check.ExpectEq(Text(h.box), "/ban bob", "the box keeps its text");
  check.ExpectLines(sim.Transcript(), {}, "nothing is recorded");
}

void EmptyDelay() {
  SimProcess sim;
  if (!StartOrFail(sim, "--empty-delay 1500")) return;
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 1, "one room (empty-delay)")) return;
  RoomHandles h = Handles(rooms[0]);
  SetText(h.box, "/punish bob 5 5");
  check.Expect(PressSend(h.box, h.send, 5000), "the box empties after the delay");
  check.ExpectLines(sim.Transcript(), {"/punish bob 5 5"},
                    "presses while the box is still full take nothing more");
  check.Expect(sim.WaitForEvents("Lobby emptied", 1), "the timer emptied the box");

  // A different text typed before the timer fires stays for the next press.
  SetText(h.box, "first");
  PostClick(h.send, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  check.Expect(sim.WaitForEvents("Lobby taken", 2), "the first line is taken");
  SetText(h.box, "second");
  check.Expect(sim.WaitForEvents("Lobby kept new text", 1), "the timer leaves new text alone");
  check.ExpectEq(Text(h.box), "second", "the box holds the new text");
  check.Expect(PressSend(h.box, h.send, 5000), "the new text is sent");
  check.ExpectLines(sim.Transcript(), {"/punish bob 5 5", "first", "second"},
                    "each text is taken once");
}

void SeveralRooms() {
  // Room Three's marker starts after the 57th caption character, so a caption search skips it.
  const std::string late = std::string(50, 'x') + "-Three: Video Chat Room";
  SimProcess sim;
  if (!StartOrFail(sim, "--room One --room Two --topic \"hi there\" --room Three --caption \"" +
                            late + "\"")) {
    return;
  }
  check.Expect(TopLevelByTitle(sim.pid(), late) != nullptr, "--caption is used verbatim");
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 2, "two room windows are found by caption")) return;
  check.ExpectEq(Text(rooms[0]), "One: Video Chat Room", "the first room is on top");
  check.ExpectEq(Text(rooms[1]), "Two, Topic: hi there", "the second room has the topic form");
  const char* lines[] = {"hello one", "hello two"};
  for (int i = 0; i < 2; ++i) {
    RoomHandles h = Handles(rooms[static_cast<size_t>(i)]);
    SetText(h.box, lines[i]);
    check.Expect(PressSend(h.box, h.send, 50), std::string("sent in room ") + (i ? "Two" : "One"));
  }
  check.ExpectLines(sim.Transcript(), {"One> hello one", "Two> hello two"},
                    "with several rooms each line carries its room's name");

  PostMessageA(rooms[0], WM_CLOSE, 0, 0);
  check.Expect(sim.WaitForEvents("One closed", 1), "a room window closes on its own");
  // The event is logged while the window is being destroyed; wait until it is gone.
  check.Expect(WaitUntil([&] { return IsWindow(rooms[0]) == FALSE; }, 5000), "room One is gone");
  std::vector<HWND> left = RoomWindows(sim.pid());
  check.Expect(left.size() == 1 && left[0] == rooms[1], "the other room stays open");
  check.Expect(IsWindow(sim.mainWindow()) != FALSE, "the main window stays open");
  check.Expect(sim.Close() == 0, "roomsim still closes cleanly");
}

// --hang-after-show: the first line shown in the box is answered, then roomsim answers nothing
// for the given time; a click posted meanwhile is handled afterwards and sends the line once.
// Later lines do not hang. (The hang is 4 s so that the no-answer probes, made right after the
// line was set, fall well inside it even on a loaded machine.)
void HangAfterShow() {
  SimProcess sim;
  if (!StartOrFail(sim, "--hang-after-show 4000 --no-snapshot")) return;
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 1, "one room (hang-after-show)")) return;
  RoomHandles h = Handles(rooms[0]);
  check.Expect(Answers(h.room, 2000), "before any line roomsim answers");
  check.Expect(SetText(h.box, "/kick bob"), "the WM_SETTEXT of the first line is answered");
  check.Expect(!Answers(h.room, 500), "right after the line shows, the room does not answer");
  check.Expect(!Answers(sim.mainWindow(), 500), "nor does the main window (one UI thread)");
  PostClick(h.send, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  check.Expect(sim.WaitForEvents("Lobby hang over", 1), "the hang ends");
  check.Expect(WaitUntil([&] { return sim.Transcript().size() == 1; }, 10000),
               "the click posted during the hang is handled afterwards");
  check.ExpectLines(sim.Transcript(), {"/kick bob"}, "it sends the line once");
  check.ExpectLines(sim.Events(),
                    {"Lobby hang 4000", "Lobby hang over", "Lobby down 9,9", "Lobby up 9,9",
                     "Lobby click", "Lobby taken"},
                    "the hang is logged around it, before the click");
  check.ExpectEq(Text(h.box), "", "the box is empty again");

  check.Expect(SetText(h.box, "second"), "the next line is set");
  check.Expect(Answers(h.room, 2000), "the next line does not hang again");
  check.Expect(PressSend(h.box, h.send, 50), "and is sent");
  check.ExpectLines(sim.Transcript(), {"/kick bob", "second"}, "each line once");
  check.Expect(sim.Close() == 0, "roomsim closes cleanly after a hang");
}

// --close-mid-send on the top room: the first line given to its box closes it before it takes
// anything; the other room stays and takes lines as usual.
void CloseMidSend() {
  SimProcess sim;
  if (!StartOrFail(sim, "--room Top --close-mid-send --room Rest --no-snapshot")) return;
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 2, "two rooms (close-mid-send)")) return;
  check.ExpectEq(Text(rooms[0]), "Top: Video Chat Room", "the room that closes is on top");
  RoomHandles top = Handles(rooms[0]);
  RoomHandles rest = Handles(rooms[1]);
  SetText(top.box, "/kick bob");
  // Destroyed inside the WM_SETTEXT: gone by the time the sender hears back.
  check.Expect(IsWindow(top.room) == FALSE, "the top room is gone once the line was set");
  check.Expect(IsWindow(top.send) == FALSE, "and its Send button with it");
  PostClick(top.send, {WM_LBUTTONDOWN, WM_LBUTTONUP});
  check.ExpectLines(sim.Events(), {"Top closed"}, "the room logged its close and nothing else");
  std::vector<HWND> left = RoomWindows(sim.pid());
  check.Expect(left.size() == 1 && left[0] == rest.room, "the other room stays open");

  SetText(rest.box, "hello rest");
  check.Expect(PressSend(rest.box, rest.send, 50), "the other room takes its first line");
  check.ExpectLines(sim.Transcript(), {"Rest> hello rest"}, "only the other room's line arrived");
  check.Expect(IsWindow(rest.room) != FALSE, "and stays open after it");
  check.Expect(sim.Close() == 0, "roomsim closes cleanly after a room closed");
}

// --unicode: Unicode windows, nicks from a UTF-16 command line in any script, UTF-8 files. The
// nicks are Cyrillic and one with an emoji outside the BMP (two UTF-16 units).
void UnicodeScenario() {
  const std::string boris = "Борис";
  const std::string fox = "🦊fox";
  SimProcess sim;
  if (!StartOrFail(sim, "--unicode --room Lobby --topic \"привет всем\" --users \"alice," + boris +
                            "," + fox + "\"")) {
    return;
  }
  std::vector<HWND> rooms = RoomWindows(sim.pid());
  if (!check.Expect(rooms.size() == 1, "one room (unicode)")) return;
  RoomHandles h = Handles(rooms[0]);
  HWND users = NthDescendant(h.room, 4);
  check.Expect(IsWindowUnicode(h.room) && IsWindowUnicode(h.box) && IsWindowUnicode(users),
               "with --unicode the room, its box and its user list are Unicode windows");
  check.ExpectEq(TextW(h.room), "Lobby, Topic: привет всем", "the caption read as UTF-16");
  const std::string roomLine =
      "room " + std::to_string(reinterpret_cast<UINT_PTR>(h.room)) + " Lobby, Topic: привет всем";
  const std::vector<std::string> ready = sim.ReadyLines();
  check.Expect(std::find(ready.begin(), ready.end(), roomLine) != ready.end(),
               "the ready file names the room in UTF-8");

  check.ExpectEq(ListTextW(users, 0), "alice", "user 1 of the list");
  check.ExpectEq(ListTextW(users, 1), boris, "the Cyrillic nick is in the user list");
  check.ExpectEq(ListTextW(users, 2), fox, "the nick with an emoji is in the user list");
  check.Expect(SendMessageW(users, LB_GETTEXTLEN, 2, 0) == 5,
               "the emoji is one surrogate pair: five UTF-16 units in all");
  check.ExpectEq(TextW(NthDescendant(h.room, 18)), boris, "the second video slot shows the nick");

  HWND menu = OpenUserMenu(sim, h, 1, boris);
  if (!menu) return;
  ClickMenuEntry(sim, menu, "Lobby menuitem " + boris + " 0 &Address ");
  check.Expect(WaitUntil([&] { return WideText(h.box) == L"Борис, "; }, 5000),
               "&Address puts \"Борис, \" into the box as UTF-16");
  check.Expect(WideText(h.box) == L"\u0411\u043e\u0440\u0438\u0441, ",
               "the box holds exactly those UTF-16 units");
  check.Expect(sim.WaitForEvents("Lobby address " + boris, 1), "the events file names the nick");

  const std::string line = "/kick " + fox + " «всё» schön, " + boris;
  check.Expect(SetTextW(h.box, line), "a line is given to the box with WM_SETTEXT (W)");
  check.ExpectEq(TextW(h.box), line, "the box holds the whole line");
  check.Expect(PressSend(h.box, h.send, 50), "the box empties after pressing Send");
  check.ExpectLines(sim.Transcript(), {line}, "the transcript holds the line in UTF-8, exactly");
  check.Expect(sim.Close() == 0, "roomsim --unicode closes cleanly");
}

void ExitCodes() {
  const std::pair<std::string, int> rows[] = {
      {"--bogus", 2},
      {"--empty-delay soon", 2},
      {"--room", 2},
      {"--hang-after-show", 2},
      {"--hang-after-show 1.5", 2},
      {"--close-mid-send --hang-after-show 10 --selfcheck", 0},
      {"--room A --close-mid-send --room B --selfcheck", 0},
      {"--selfcheck", 0},
      {"--room A --topic t --room B --mic Q --users x --selfcheck", 0},
      {"--help", 0},
      {"--unicode --users \"Борис,🦊fox\" --mic Борис --selfcheck", 0},
      {"--unicode --bogus", 2},
  };
  for (const auto& [args, want] : rows) {
    int got = RunToExit(g_exe, args);
    check.Expect(got == want, "roomsim " + args + " exits with " + std::to_string(want) + " (got " +
                                  std::to_string(got) + ")");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: roomsim_check PATH-TO-roomsim.exe\n");
    return 2;
  }
  g_exe = WindowsPath(argv[1]);
  ExitCodes();
  MainScenario();
  MicScenarios();
  NeverEmpty();
  EmptyDelay();
  SeveralRooms();
  HangAfterShow();
  CloseMidSend();
  UnicodeScenario();
  std::printf("%d passed, %d failed\n", check.passes, check.failures);
  return check.failures == 0 ? 0 : 1;
}
