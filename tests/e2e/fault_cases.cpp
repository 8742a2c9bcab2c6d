// End-to-end cases of Tavik facing what goes wrong on a real desktop: a chat client that stops
// answering right after a line shows in its box (roomsim --hang-after-show), a room that
// closes while a line is being typed into it (roomsim --close-mid-send), and the operator
// leaving the ban list window for another program and coming back to it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "transcripts.h"

namespace cases {

namespace {

using e2e::CountOf;

using e2e::Scene;

// Two lines, each sent at once.
const char* const kFirstKeys = e2e::kTwoHoursKeys;
const char* const kFirstLine = e2e::kTwoHoursLine;
const char* const kNextKeys = e2e::kSixHoursKeys;
const char* const kNextLine = e2e::kSixHoursLine;

// Long enough for several responsiveness probes, each of which may wait up to two seconds.
constexpr int kHangMs = 6000;

bool Logged(const Scene& scene, const std::string& event) {
  return CountOf(scene.Events(), event) > 0;
}

// Chooses `accessKeys` from Tavik's menu bar until `happened` holds. Until Tavik has attached
// a choice types nothing anywhere, so it is chosen again; each choice is given a few seconds,
// so that a second one never lands while Tavik is still busy with the first.
bool ChooseUntil(Scene& scene, const std::string& accessKeys, const std::function<bool()>& happened,
                 DWORD timeoutMs = 30000) {
  const DWORD start = GetTickCount();
  int attempts = 0;
  while (GetTickCount() - start < timeoutMs) {
    ++attempts;
    scene.ChooseFromMenuBar(accessKeys);
    if (e2e::WaitUntil(happened, 3000)) {
      std::printf("%s took effect after %d menu choice(s)\n", accessKeys.c_str(), attempts);
      return true;
    }
  }
  return false;
}

// Chooses `accessKeys` once and checks that `line` arrives in the transcript exactly once and
// the box is emptied.
void SendsOnce(Scene& scene, const std::string& accessKeys, const std::string& line) {
  scene.ChooseFromMenuBar(accessKeys);
  CHECK(e2e::WaitUntil([&] { return CountOf(scene.Transcript(), line) >= 1; }, 10000));
  // Give a second press, if any were coming, time to arrive before counting.
  e2e::WaitUntil([&] { return CountOf(scene.Transcript(), line) > 1; }, 2000);
  CHECK_EQ(CountOf(scene.Transcript(), line), static_cast<size_t>(1));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// Activates the top-level window `top` the way an operator does, with a left click on
// `target` (`top` itself or one of its controls) where nothing covers it. True once `top` is
// the foreground window.
bool ClickToActivate(HWND target, HWND top) {
  const std::optional<POINT> at = e2e::UncoveredPointOf(target);
  if (!at) {
    std::fprintf(stderr, "no uncovered point of \"%s\" (%s) to click\n",
                 e2e::TextOf(target).c_str(), e2e::ClassOf(target).c_str());
    return false;
  }
  e2e::ClickAt(*at);
  return e2e::WaitUntil([&] { return GetForegroundWindow() == top; }, 5000);
}

// Selects the whole line of the focused input (End, Shift+Home) and types `text` over it.
void TypeOver(HWND edit, const std::string& text) {
  e2e::Tap(VK_END);
  e2e::KeyDown(VK_SHIFT);
  e2e::Tap(VK_HOME);
  e2e::KeyUp(VK_SHIFT);
  e2e::TypeText(text);
  REQUIRE(e2e::WaitUntil([&] { return e2e::TextOf(edit) == text; }, 3000));
}

bool IsGroupBox(HWND window) {
  return e2e::ClassOf(window) == "Button" &&
         (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

// The client hangs for six seconds right after Tavik's line shows in its box. Tavik's window
// keeps answering all the while, the line reaches the room at most once (a line Tavik gave up
// on stays in the box), and once the client is back the next line goes through exactly once.
void Hang(Scene& scene) {
  REQUIRE(scene.StartRoomsim("--hang-after-show " + std::to_string(kHangMs)));
  REQUIRE(scene.StartTavik() != nullptr);
  const std::string hangEvent = scene.roomName() + " hang " + std::to_string(kHangMs);
  const std::string overEvent = scene.roomName() + " hang over";
  REQUIRE(ChooseUntil(scene, kFirstKeys, [&] { return Logged(scene, hangEvent); }));
  // The fault is live: the client does not answer now.
  CHECK(!e2e::WaitUntilResponsive(scene.room(), 500));

  // Probed again and again until roomsim says the hang is over (bounded well past its end).
  int probes = 0;
  int unanswered = 0;
  e2e::WaitUntil(
      [&] {
        ++probes;
        if (!e2e::WaitUntilResponsive(scene.tavikWindow(), 2000)) {
          ++unanswered;
          std::fprintf(stderr, "probe %d: Tavik did not answer within 2 s\n", probes);
        }
        return Logged(scene, overEvent);
      },
      kHangMs + 15000, 200);
  std::printf("%d probe(s) of Tavik's window during the hang, %d unanswered\n", probes, unanswered);
  REQUIRE(Logged(scene, overEvent));
  CHECK_EQ(unanswered, 0);
  CHECK(probes >= 3);
  CHECK(scene.tavik().Running());

  // What the room saw of the first line, once a late press, if any were coming, had time to
  // arrive: taken once (and gone from the box), or not at all (and left in the box).
  e2e::WaitUntil([&] { return CountOf(scene.Transcript(), kFirstLine) > 1; }, 3000);
  const size_t firstTaken = CountOf(scene.Transcript(), kFirstLine);
  const std::string left = e2e::TextOf(scene.box());
  std::printf("the first line: taken %zu time(s); the box holds \"%s\"\n", firstTaken,
              left.c_str());
  CHECK(firstTaken <= 1);
  CHECK((firstTaken == 1 && left.empty()) || (firstTaken == 0 && left == kFirstLine));
  CHECK_EQ(CountOf(scene.Events(), hangEvent), static_cast<size_t>(1));

  // The client answers again: the next line from the menu goes through once.
  SendsOnce(scene, kNextKeys, kNextLine);
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), firstTaken + 1);
}

// Two rooms; the top one (the scene's room, Lobby) closes as soon as Tavik's line is set into
// its box. Tavik keeps answering, the line reaches no room, and once Tavik's room search has
// found the remaining room the next line arrives there exactly once.
void CloseMidSend(Scene& scene) {
  // --close-mid-send applies to the latest room, Lobby; Rest opens below it and stays.
  REQUIRE(scene.StartRoomsim("--close-mid-send --room Rest"));
  REQUIRE(scene.Rooms().size() == 2);
  HWND top = scene.room();
  REQUIRE(scene.StartTavik() != nullptr);
  const std::string closedEvent = scene.roomName() + " closed";
  REQUIRE(ChooseUntil(scene, kFirstKeys, [&] { return Logged(scene, closedEvent); }));
  CHECK(e2e::WaitUntil([&] { return !IsWindow(top); }, 5000));

  // Tavik answers throughout the next few seconds, while it finds its room gone.
  int unanswered = 0;
  for (int probe = 0; probe < 6; ++probe) {
    if (!e2e::WaitUntilResponsive(scene.tavikWindow(), 2000)) ++unanswered;
    Sleep(500);
  }
  CHECK_EQ(unanswered, 0);
  CHECK(scene.tavik().Running());
  // The room closed before it took anything, and nothing went to the other room instead.
  CHECK(scene.Transcript().empty());

  // Re-attached: "&Set Connections" types its line into the remaining room's box.
  REQUIRE(scene.UseRoom(1));
  REQUIRE(scene.WaitUntilAttached());
  CHECK(scene.Transcript().empty());
  SendsOnce(scene, kNextKeys, scene.roomName() + "> " + kNextLine);
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK(IsWindow(scene.room()));
}

// "&Prefs" → "Personnel &Caption" opens the ban list window with the panel's caption in its
// input. A new caption typed there survives a trip to the room window (another program) and
// back; a trip to Tavik's own main window and back puts the panel's caption in it again.
void BanActivate(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  HWND main = scene.StartTavik();
  REQUIRE(main != nullptr);
  HWND panel = e2e::FindDescendant(main, IsGroupBox);
  REQUIRE(panel != nullptr);
  const std::string caption = e2e::TextOf(panel);
  std::printf("the panel's caption: \"%s\"\n", caption.c_str());
  REQUIRE(!caption.empty());

  scene.ChooseFromMenuBar("PC");
  HWND window = scene.WaitForBanList();
  REQUIRE(window != nullptr);
  HWND edit = e2e::FindDescendant(window, [](HWND w) { return e2e::ClassOf(w) == "Edit"; });
  REQUIRE(edit != nullptr);
  CHECK(e2e::WaitUntil([&] { return GetForegroundWindow() == window; }, 5000));
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(edit) == edit; }, 5000));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(edit) == caption; }, 5000));

  // The operator's new caption.
  const std::string typed = "Night Shift";
  TypeOver(edit, typed);

  // To the room window, a click into its room text, and back with a click into the input.
  HWND roomText = e2e::FindChild(scene.room(), "ListBox", nullptr);
  REQUIRE(roomText != nullptr);
  REQUIRE(ClickToActivate(roomText, scene.room()));
  REQUIRE(ClickToActivate(edit, window));
  CHECK(e2e::WaitUntilResponsive(window, 5000));
  // Give a refill, if one were coming, time to happen before looking.
  e2e::WaitUntil([&] { return e2e::TextOf(edit) != typed; }, 1500);
  CHECK_EQ(e2e::TextOf(edit), typed);

  // Typed again (whatever the trip above did to it), then to Tavik's main window, a click on
  // its background, and back: that is an activation from another window of Tavik's, which
  // fills the input from the panel's caption again.
  TypeOver(edit, typed);
  REQUIRE(ClickToActivate(main, main));
  REQUIRE(ClickToActivate(edit, window));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(edit) == caption; }, 5000));
  CHECK_EQ(e2e::TextOf(edit), caption);
  // Nothing of this reached the room.
  CHECK(scene.Transcript().empty());
}

}  // namespace cases
