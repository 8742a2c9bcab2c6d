// Poses the demo's picture: run inside a Wine virtual desktop by scripts/demo.sh, it starts
// roomsim with its room, stores a start-up position that puts Tavik to the right of the room
// window, starts Tavik, waits until Tavik has attached (its line appears in the room's box and
// is cleared again), takes alice's nick from the room's user menu and punishes her with the
// first reason, so the picture shows Tavik at work. Then it writes OUTDIR/posed ("posed" or
// "failed: " and why) and waits for OUTDIR/done (two minutes at most) or, with --until-closed, for
// Tavik to be closed by hand; it copies the room's transcript to OUTDIR/transcript.txt and
// ends both programs.
// With --logs LOGFILE it poses a log search instead: the stand-in log server, started by
// demo.sh on 127.0.0.1 with the login below and answering with LOGFILE's bytes, is searched
// for the nick typed into Tavik's nick box, through the login and "Retrieve Logs" windows,
// until the log box holds the whole log; then the log window goes beside the room.
// With --journal it writes a month of made-up journal records first, poses the punish, then
// opens "&Journal…" from "&AdvCmds" and places the journal window over the room.
// Run as "demo_scene TAVIK_EXE ROOMSIM_EXE OUTDIR [--logs LOGFILE | --journal] [--until-closed]".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver.h"
#include "journal/record.h"
#include "session.h"

namespace {

using e2e::Scene;

// What demo.sh starts logserver with.
constexpr char kLogServer[] = "127.0.0.1";
constexpr char kLogUser[] = "demo";
constexpr char kLogPassword[] = "demo-pass";
constexpr char kLogNick[] = "bob";

// Tries `step` up to three times. In a fresh Wine virtual desktop a mouse click now and then
// does not arrive (the tests, outside a desktop, never see this), so the demo clicks again
// where a person would; each miss is logged.
bool Retried(const char* what, const std::function<bool()>& step) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (step()) return true;
    std::fprintf(stderr, "demo_scene: %s missed (attempt %d)\n", what, attempt);
    e2e::Tap(VK_ESCAPE);
  }
  return false;
}

// Sets the scene up; "" when done, otherwise what went wrong.
std::string Pose(Scene& scene) {
  if (!scene.StartRoomsim()) return "roomsim did not start";
  // Twips, 15 to a pixel at the 96 dpi Wine uses.
  const RECT room = e2e::ScreenRectOf(scene.room());
  e2e::WriteSetting("Vardex", "StartUpPosition", "Left", std::to_string((room.right + 10) * 15));
  e2e::WriteSetting("Vardex", "StartUpPosition", "Top", std::to_string(room.top * 15));
  if (!scene.StartTavik()) return "Tavik did not start";
  if (!scene.WaitUntilAttached()) return "Tavik did not attach to the room";
  const bool taken = Retried("the user menu", [&] {
    return scene.ChooseFromUserMenu("alice", "&Address") &&
           e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == "alice"; }, 5000);
  });
  if (!taken) return "Tavik did not take the nick";
  HWND punish = scene.PanelButton("&Punish");
  if (!punish) return "no Punish button";
  const bool opened = Retried("the Punish button", [&] {
    if (!e2e::BringToFront(scene.tavikWindow())) return false;
    e2e::ClickAt(e2e::CenterOf(punish));
    return e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) != nullptr; },
                          3000);
  });
  if (!opened) return "no reason menu";
  e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  // The punish line, then the follow-up kick.
  if (!scene.WaitForTranscriptLines(2)) return "the punish lines did not arrive";
  e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000);
  if (!e2e::BringToFront(scene.tavikWindow())) return "Tavik did not come to the front";
  return "";
}

// Clicks `control` in the front window `form` until `done` holds.
bool ClickUntil(const char* what, HWND form, HWND control, const std::function<bool()>& done,
                DWORD timeoutMs = 3000) {
  return Retried(what, [&] {
    if (!e2e::BringToFront(form)) return false;
    const POINT at = e2e::CenterOf(control);
    e2e::ClickAt(at);
    if (e2e::WaitUntil(done, timeoutMs)) return true;
    std::fprintf(stderr, "demo_scene: clicked %ld,%ld; the focus is in a %s\n", at.x, at.y,
                 e2e::ClassOf(e2e::FocusOf(form)).c_str());
    return false;
  });
}

// Puts the focus in the empty text box `box` of `form` (with Tab when `byTab` and Tab takes it
// there, otherwise with a click) and types `text` there.
bool TypeInto(const char* what, HWND form, HWND box, const std::string& text, bool byTab = false) {
  const auto focused = [&] { return e2e::FocusOf(form) == box; };
  if (byTab) e2e::Tap(VK_TAB);
  if (!(byTab && e2e::WaitUntil(focused, 2000)) && !ClickUntil(what, form, box, focused)) {
    return false;
  }
  e2e::TypeText(text);
  if (e2e::WaitUntil([&] { return e2e::TextOf(box) == text; }, 5000)) return true;
  std::fprintf(stderr, "demo_scene: %s holds \"%s\"\n", what, e2e::TextOf(box).c_str());
  return false;
}

std::string WithoutTrailingLineEnds(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

// Moves a window of any program, keeping its size and its place in the Z order.
void MoveTo(HWND window, int left, int top) {
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A month of a room's moderation, as the journal keeps it: in the current month's file, the
// newest records today.
bool WriteSampleJournal() {
  const std::string folder = e2e::JournalFolder();
  if (folder.empty()) return false;
  CreateDirectoryA(folder.substr(0, folder.rfind('\\')).c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  e2e::ClearJournal();
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const std::int64_t now =
      static_cast<std::int64_t>(
          (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000000ULL) -
      11644473600LL;
  const char* nicks[] = {"rita", "sam", "demo", "bob", "carol"};
  const char* reasons[] = {"Please do not spam the room", "Flooding the text chat",
                           "Hogging the mic", "Rude to other users", "Advertising another room"};
  const journal::Action actions[] = {journal::Action::Warn,   journal::Action::Warn,
                                     journal::Action::Kick,   journal::Action::Kick,
                                     journal::Action::Punish, journal::Action::Ban};
  std::map<std::string, std::string> files;
  std::uint32_t seed = 7;
  const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<journal::Record> records;
  for (int day = 29; day >= 0; --day) {
    const int count = 1 + static_cast<int>(next() % 11);
    for (int k = 0; k < count; ++k) {
      journal::Record r;
      r.time = now - day * 86400 - static_cast<std::int64_t>(next() % 80000) - 600;
      r.room = "Lobby";
      r.action = actions[next() % 6];
      r.nick = nicks[next() % 5];
      r.reason = reasons[next() % 5];
      r.outcome = next() % 23 == 0 ? journal::Outcome::LeftInBox : journal::Outcome::Taken;
      r.line = r.action == journal::Action::Warn
                   ? "(st)" + r.nick + "(st), " + r.reason
                   : "/" + std::string(journal::ActionWord(r.action)) + " " + r.nick;
      records.push_back(r);
    }
  }
  std::sort(records.begin(), records.end(),
            [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const journal::Record& r : records) {
    std::string& file = files[journal::MonthFile(r.time)];
    if (file.empty()) file = std::string(journal::kHeader) + "\n";
    file += journal::FormatLine(r);
  }
  for (const auto& [name, bytes] : files) {
    if (!e2e::WriteFileBytes(folder + "\\" + name, bytes)) return false;
  }
  return true;
}

// The punish posed, then the journal window from the menu bar, over the room.
std::string PoseJournal(Scene& scene) {
  if (!WriteSampleJournal()) return "the journal could not be written";
  const std::string trouble = Pose(scene);
  if (!trouble.empty()) return trouble;
  HWND window = nullptr;
  const bool opened = Retried("the journal entry", [&] {
    scene.ChooseFromMenuBar("AJ");
    return (window = scene.WaitForWindow("Journal", 5000)) != nullptr;
  });
  if (!opened) return "no journal window";
  const RECT room = e2e::ScreenRectOf(scene.room());
  MoveTo(window, room.left + 20, room.top + 40);
  e2e::BringToFront(window);
  e2e::WaitUntilResponsive(window, 5000);
  return "";
}

// Sets the log search up; "" when done, otherwise what went wrong.
std::string PoseLogs(Scene& scene, const std::string& log) {
  if (!scene.StartRoomsim()) return "roomsim did not start";
  // The log window goes to the right of the room in the end: the room moves to the left edge.
  MoveTo(scene.room(), 5, 5);
  e2e::WaitUntil([&] { return e2e::ScreenRectOf(scene.room()).left == 5; }, 3000);
  // A login kept from an earlier run would stand in the boxes the scene types into.
  e2e::ClearSettings("Tavik");
  // Tavik right of the room, so the login and log windows, centred over it, open on screen.
  const RECT room = e2e::ScreenRectOf(scene.room());
  e2e::WriteSetting("Vardex", "StartUpPosition", "Left", std::to_string((room.right + 10) * 15));
  e2e::WriteSetting("Vardex", "StartUpPosition", "Top", std::to_string(room.top * 15));
  if (!scene.StartTavik()) return "Tavik did not start";
  if (!scene.WaitUntilAttached()) return "Tavik did not attach to the room";
  HWND nick = scene.NickBox();
  if (!nick || !TypeInto("the nick box", scene.tavikWindow(), nick, kLogNick)) {
    return "the nick was not typed";
  }

  HWND login = nullptr;
  const bool menu = Retried("the Connect To Quibbet entry", [&] {
    scene.ChooseFromMenuBar("AO");
    login = scene.WaitForWindow("Connect To Quibbet", 5000);
    return login != nullptr;
  });
  if (!menu) return "no Connect To Quibbet window";
  const std::vector<HWND> boxes = e2e::EditsOf(login);
  HWND connect = e2e::ButtonOf(login, "&Connect");
  if (boxes.size() != 3 || !connect) return "the login window lacks its boxes";
  if (!TypeInto("the address box", login, boxes[0], kLogServer) ||
      !TypeInto("the user name box", login, boxes[1], kLogUser, true) ||
      !TypeInto("the password box", login, boxes[2], kLogPassword, true)) {
    return "the login was not typed";
  }

  HWND access = nullptr;
  std::vector<HWND> fields;
  // Shown once the server accepted the login, with both dates filled in.
  const auto searchReady = [&] {
    access = e2e::FindTopLevel("Retrieve Logs", scene.tavik().Id());
    if (!access || !IsWindowVisible(access)) return false;
    fields = e2e::EditsOf(access);
    return fields.size() == 4 && !e2e::TextOf(fields[0]).empty() && !e2e::TextOf(fields[1]).empty();
  };
  if (!ClickUntil("the Connect button", login, connect, searchReady, 10000)) {
    std::fprintf(stderr, "demo_scene: the login window says \"%s\"\n",
                 e2e::TextOf(e2e::FindDescendant(login, [](HWND w) {
                   return e2e::TextOf(w).rfind("Status:", 0) == 0;
                 })).c_str());
    return "no Retrieve Logs window";
  }
  if (e2e::TextOf(fields[2]) != kLogNick) return "the log window did not take the nick";
  HWND logBox = fields[3];
  const std::string expected = WithoutTrailingLineEnds(log);
  const auto arrived = [&] { return WithoutTrailingLineEnds(e2e::TextOf(logBox)) == expected; };
  // The date boxes take the focus back whenever they lose it, so a click on this window's
  // buttons and options does not register; Enter presses Search, the default button, with
  // the default match (From User, All).
  const bool searched = Retried("Enter for Search", [&] {
    if (!e2e::BringToFront(access)) return false;
    e2e::Tap(VK_RETURN);
    return e2e::WaitUntil(arrived, 10000);
  });
  if (!searched) {
    std::fprintf(stderr, "demo_scene: the log box holds %zu of %zu characters\n",
                 e2e::TextOf(logBox).size(), expected.size());
    return "the log did not arrive";
  }

  // The log window beside the room; Tavik whole in the room's lower left corner, above the
  // taskbar, its nick box in view.
  const RECT placed = e2e::ScreenRectOf(scene.room());
  MoveTo(access, placed.right + 5, placed.top);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  if (HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr)) {
    work.bottom = std::min(work.bottom, e2e::ScreenRectOf(taskbar).top);
  }
  const RECT tavik = e2e::ScreenRectOf(scene.tavikWindow());
  MoveTo(scene.tavikWindow(), placed.left, work.bottom - (tavik.bottom - tavik.top) - 5);
  if (!e2e::BringToFront(scene.room()) || !e2e::BringToFront(scene.tavikWindow()) ||
      !e2e::BringToFront(access)) {
    return "the windows did not come to the front";
  }
  e2e::WaitUntilResponsive(access, 5000);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  bool untilClosed = false;
  bool journalPose = false;
  std::string logFile;
  bool usage = argc < 4;
  for (int i = 4; i < argc && !usage; ++i) {
    const std::string argument = argv[i];
    if (argument == "--until-closed") {
      untilClosed = true;
    } else if (argument == "--journal") {
      journalPose = true;
    } else if (argument == "--logs" && i + 1 < argc) {
      logFile = argv[++i];
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(
        stderr,
        "usage: demo_scene TAVIK ROOMSIM OUTDIR [--logs LOGFILE | --journal] [--until-closed]\n");
    return 2;
  }
  const std::string out = e2e::WindowsPath(argv[3]);
  // A program started in a Wine desktop may have no console to write to: what goes wrong is
  // kept beside the picture.
  if (!std::freopen((out + "\\scene.log").c_str(), "w", stderr)) return 1;
  Scene scene(argv[1], argv[2]);
  std::string trouble;
  if (journalPose) {
    trouble = PoseJournal(scene);
  } else if (logFile.empty()) {
    trouble = Pose(scene);
  } else {
    const std::string log = e2e::ReadWholeFile(e2e::WindowsPath(logFile));
    trouble = log.empty() ? "no log file " + logFile : PoseLogs(scene, log);
  }
  const bool posed = trouble.empty();
  std::FILE* file = std::fopen((out + "\\posed").c_str(), "wb");
  if (file) {
    std::fprintf(file, "%s\n", posed ? "posed" : ("failed: " + trouble).c_str());
    std::fclose(file);
  }
  const auto finished = [&] {
    if (untilClosed) return !scene.tavik().Running();
    return GetFileAttributesA((out + "\\done").c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  e2e::WaitUntil(finished, untilClosed ? INFINITE : 120000, 100);
  std::FILE* transcript = std::fopen((out + "\\transcript.txt").c_str(), "wb");
  if (transcript) {
    for (const std::string& line : scene.Transcript())
      std::fprintf(transcript, "%s\n", line.c_str());
    std::fclose(transcript);
  }
  return posed ? 0 : 1;
}
