// End-to-end tests of tavik.exe against the stand-in chat client, with real input injected
// the way an operator works: menus by their access keys, the room's user menu by the mouse.
// Run as "tavik_e2e CASE TAVIK_EXE ROOMSIM_EXE [LOGSERVER_EXE]" (the log cases need the stand-in
// log server); each case is its own ctest, and each ends by closing Tavik and checking that it
// ended with exit code 0. The upgrade cases take "--web WEBSERVER_EXE BROWSER_RECORDER_EXE" at
// the end as well: the stand-in web site and browser.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "session.h"
#include "transcripts.h"

namespace {

using e2e::CountOf;

using e2e::Scene;

using e2e::kTwoHoursKeys;
using e2e::kTwoHoursLine;

// A line chosen from Tavik's menu arrives in the room: Tavik found the room by itself.
void Attach(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  REQUIRE(scene.StartTavik() != nullptr);
  int attempts = 0;
  const bool arrived = e2e::WaitUntil(
      [&] {
        ++attempts;
        scene.ChooseFromMenuBar(kTwoHoursKeys);
        return scene.WaitForTranscriptLines(1, 1000);
      },
      30000, 0);
  CHECK(arrived);
  std::printf("the line arrived after %d menu choice(s)\n", attempts);
  // Whatever was sent is the line exactly, nothing else.
  const auto lines = scene.Transcript();
  CHECK(!lines.empty());
  CHECK_EQ(CountOf(lines, kTwoHoursLine), lines.size());
}

// "&AdvCmds" → "&Punish Timeout" → "&2 Hrs" sends its line once, exactly; "&Set Connections"
// only types its line and leaves it in the box.
void Catalogue(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  CHECK(scene.Transcript().empty());

  scene.ChooseFromMenuBar(kTwoHoursKeys);
  CHECK(scene.WaitForTranscriptLines(1));
  // Give a second press, if any were coming, time to arrive before counting.
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, 2000);
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines.front(), std::string(kTwoHoursLine));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));

  scene.ChooseFromMenuBar("AS");
  CHECK(e2e::WaitUntil(
      [&] { return e2e::TextOf(scene.box()) == std::string(e2e::kSetConnectionsLine); }, 5000));
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, 1500);
  CHECK_EQ(scene.Transcript().size(), static_cast<size_t>(1));
  CHECK_EQ(e2e::TextOf(scene.box()), std::string(e2e::kSetConnectionsLine));
}

// The user menu's "&Address" puts "alice, " in the room's box; Tavik takes the nick into its
// nick box and empties the room's box. The entry is clicked with the button held `holdMs`: a
// hand's click, or one that goes down and up at once, as an automation tool's does.
void NickCapture(Scene& scene, DWORD holdMs) {
  REQUIRE(scene.StartRoomsim());
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  HWND nickBox = scene.NickBox();
  REQUIRE(nickBox != nullptr);
  CHECK_EQ(e2e::TextOf(nickBox), std::string());

  // The user menu of alice in the room's user list, "&Address" clicked with the mouse.
  REQUIRE(scene.ChooseFromUserMenu("alice", "&Address", holdMs));

  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(nickBox) == "alice"; }, 5000));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
  CHECK_EQ(e2e::TextOf(nickBox), std::string("alice"));
  CHECK_EQ(e2e::TextOf(scene.box()), std::string());
  CHECK(scene.Transcript().empty());
}

// A second copy says so in a message box and ends once it is dismissed; the first runs on.
void SecondInstance(Scene& scene) {
  HWND first = scene.StartTavik();
  REQUIRE(first != nullptr);
  e2e::Process second;
  REQUIRE(second.Start(e2e::Quote(scene.tavikExe())));
  HWND box = nullptr;
  CHECK(e2e::WaitUntil(
      [&] {
        for (HWND w : e2e::TopLevelsOf(second.Id(), "#32770")) {
          if (IsWindowVisible(w) && e2e::TextOf(w) == "Tavik") box = w;
        }
        return box != nullptr;
      },
      30000));
  REQUIRE(box != nullptr);
  std::string message;
  for (HWND w : e2e::Descendants(box)) {
    if (e2e::ClassOf(w) == "Static" && !e2e::TextOf(w).empty()) message = e2e::TextOf(w);
  }
  CHECK_EQ(message, std::string("Another instance of Tavik is already running.\r\n"
                                "Check your system tray for Tavik."));
  // Only an OK button.
  CHECK(e2e::FindChild(box, "Button", "OK") != nullptr);
  CHECK(e2e::FindChild(box, "Button", "Cancel") == nullptr);
  CHECK(!e2e::FindTopLevel(e2e::kTavikCaption, second.Id()));

  CHECK(e2e::BringToFront(box));
  e2e::Tap(VK_RETURN);
  const auto code = second.WaitExit(15000);
  CHECK(code.has_value());
  // Ending because another copy runs is no fault.
  CHECK_EQ(code.value_or(static_cast<DWORD>(-1)), static_cast<DWORD>(0));
  CHECK(scene.tavik().Running());
  CHECK(IsWindow(first) && IsWindowVisible(first));
}

std::string Twips(int pixels) { return std::to_string(pixels * 15); }

// The position stored at shutdown is where the next start puts the window.
void Position(Scene& scene) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  REQUIRE(dpi == 96);  // 15 twips a pixel below

  HWND window = scene.StartTavik();
  REQUIRE(window != nullptr);
  // No stored position: the window is centred, and closing stores where it was.
  const RECT centred = e2e::ScreenRectOf(window);
  const LONG screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const LONG screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Centred in twips, so a pixel either way is rounding.
  CHECK(std::abs(centred.left - (screenWidth - (centred.right - centred.left)) / 2) <= 1);
  CHECK(std::abs(centred.top - (screenHeight - (centred.bottom - centred.top)) / 2) <= 1);
  REQUIRE(scene.CloseTavik());
  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Left").value_or("<absent>"),
           Twips(centred.left));
  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Top").value_or("<absent>"),
           Twips(centred.top));

  // Moved, closed, started again: back where it was moved to.
  window = scene.StartTavik();
  REQUIRE(window != nullptr);
  const RECT before = e2e::ScreenRectOf(window);
  CHECK_EQ(before.left, centred.left);
  CHECK_EQ(before.top, centred.top);
  SetWindowPos(window, nullptr, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK(e2e::WaitUntil([&] { return e2e::ScreenRectOf(window).left == 140; }, 5000));
  REQUIRE(scene.CloseTavik());
  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Left").value_or("<absent>"), Twips(140));
  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Top").value_or("<absent>"), Twips(90));

  window = scene.StartTavik();
  REQUIRE(window != nullptr);
  const RECT after = e2e::ScreenRectOf(window);
  CHECK_EQ(after.left, static_cast<LONG>(140));
  CHECK_EQ(after.top, static_cast<LONG>(90));
}

}  // namespace

int main(int argc, char** argv) {
  struct Case {
    const char* name;
    void (*run)(Scene&);
  };
  static const Case kCases[] = {
      {"attach", Attach},
      {"catalogue", Catalogue},
      {"nick", [](Scene& scene) { NickCapture(scene, 60); }},
      {"nickatonce", [](Scene& scene) { NickCapture(scene, 0); }},
      {"instance", SecondInstance},
      {"position", Position},
      {"punish", cases::Punish},
      {"doubleclick", cases::DoubleClick},
      {"windowsplaced", cases::WindowsPlaced},
      {"banlist", cases::BanList},
      {"tray", cases::TrayRestore},
      {"traynick", cases::TrayNick},
      {"runatlogon", cases::RunAtLogon},
      {"hang", cases::Hang},
      {"closemidsend", cases::CloseMidSend},
      {"banactivate", cases::BanActivate},
      {"unicode_capture", cases::UnicodeCapture},
      {"unicode_typed", cases::UnicodeTyped},
      {"unicode_lists", cases::UnicodeLists},
      {"reasoneditor", cases::ReasonEditor},
      {"editorclose", cases::EditorClose},
      {"globalmsg", cases::GlobalMessage},
      {"topic", cases::Topic},
      {"hotkeyblock", cases::HotkeyBlock},
      {"panic", cases::Panic},
      {"panicimpostor", cases::PanicImpostor},
      {"panicroomimpostor", cases::PanicRoomImpostor},
      {"snapshot", cases::Snapshot},
      {"hotkeyedit", cases::HotkeyEdit},
      {"hotkeytaps0", cases::HotkeyTapsAtOnce},
      {"hotkeytaps15", cases::HotkeyTaps15},
      {"hotkeyctrl", cases::HotkeyUnderCtrl},
      {"hotkeyheld", cases::HotkeyHeld},
      {"refusedqueue", cases::QueueBehindRefused},
      {"logrefused", cases::LogRefused},
      {"logsearch", cases::LogSearch},
      {"logbig", cases::LogBig},
      {"logbytewise", cases::LogBytewise},
      {"logsilent", cases::LogSilent},
      {"logclose", cases::LogClose},
      {"logtimeout", cases::LogTimeout},
      {"logpassword", cases::LogPassword},
      {"logwindowplaced", cases::LogWindowPlaced},
      {"upgradenewer", cases::UpgradeNewer},
      {"upgradesilent", cases::UpgradeSilent},
      {"upgradegetnow", cases::UpgradeGetNow},
      {"upgradeoff", cases::UpgradeOff},
      {"upgradenothingnewer", cases::UpgradeNothingNewer},
      {"aboutdonation", cases::AboutDonation},
      {"adlist", cases::AdList},
      {"signature", cases::SignatureKick},
      {"oneline", cases::OneLineFromElsewhere},
      {"oplist", cases::OpList},
      {"emptynick", cases::EmptyNick},
      {"badaddress", cases::BadAddress},
      {"lostchars", cases::LostCharacters},
      {"hotkeysoff", cases::HotkeysOff},
      {"sessionend", cases::SessionEnd},
      {"journal", cases::JournalRecords},
      {"journalrefused", cases::JournalRefused},
  };
  if (argc == 2 && std::string(argv[1]) == "--impostor") return cases::RunImpostor(false);
  if (argc == 2 && std::string(argv[1]) == "--impostor-room") return cases::RunImpostor(true);
  // The web tools come last, after "--web".
  if (argc >= 7 && std::string(argv[argc - 3]) == "--web") {
    cases::SetWebTools(argv[argc - 2], argv[argc - 1]);
    argc -= 3;
  }
  const std::string which = argc == 4 || argc == 5 ? argv[1] : "";
  void (*run)(Scene&) = nullptr;
  for (const Case& c : kCases) {
    if (which == c.name) run = c.run;
  }
  if (!run) {
    std::fprintf(stderr,
                 "usage: tavik_e2e CASE TAVIK ROOMSIM [LOGSERVER] [--web WEBSERVER RECORDER], "
                 "CASE one of:");
    for (const Case& c : kCases) std::fprintf(stderr, " %s", c.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  Scene scene(argv[2], argv[3], argc == 5 ? argv[4] : "");
  try {
    run(scene);
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  // However the case ended, Tavik is closed the way an operator closes it and must end with
  // exit code 0: any other code means it reported an internal fault on the way.
  scene.EndTavik();
  return check::Summary(("tavik_e2e " + which).c_str());
}
