// End-to-end cases of what Tavik sees of the desktop, driven from another process the way a
// macro pad or an automation tool drives it, with the room's box holding the focus: ten F5
// taps held 0 ms (down and up in one SendInput call), and ten held 15 ms, each well past the
// latch, each give one block line; F5 pressed under Ctrl gives nothing, whether Ctrl is let go
// after F5 or before it; F5 held two seconds, never repeated, fires at once and again each time
// the latch ends. And a room that refuses every line (roomsim --never-empty): a line asked for
// while the first is being pressed is not typed over it, and one message names both.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"
#include "transcripts.h"

namespace cases {

namespace {

using e2e::CountOf;
using e2e::KeyStroke;
using e2e::kMicHolder;
using e2e::Scene;
using e2e::SettledTranscript;

const std::string kBlockLine = std::string("/blockmic ") + kMicHolder;

// Long enough for a line that should never come to have arrived.
constexpr DWORD kQuietMs = 3000;
constexpr size_t kTaps = 10;
// Well past the latch (510 ms after the action that fired): every tap is a press of its own.
constexpr DWORD kTapSpacingMs = 800;
constexpr DWORD kHeldMs = 2000;

// Lets `ms` pass, this thread's messages handled meanwhile.
void Pass(DWORD ms) {
  e2e::WaitUntil([] { return false; }, ms);
}

// Ten F5 taps, one every kTapSpacingMs, each held `holdMs` (0: down and up in one call): ten
// block lines, one a tap, and the room still has the focus.
void TenTaps(Scene& scene, DWORD holdMs) {
  REQUIRE(scene.StartAttached(std::string("--mic ") + kMicHolder));
  CHECK(scene.Transcript().empty());
  REQUIRE(scene.FocusRoom());

  std::string counts;
  for (size_t tap = 0; tap < kTaps; ++tap) {
    const DWORD start = GetTickCount();
    if (holdMs == 0) {
      e2e::TapAtOnce(VK_F5);
    } else {
      e2e::Press(VK_F5, holdMs);
    }
    const DWORD spent = GetTickCount() - start;
    Pass(spent < kTapSpacingMs ? kTapSpacingMs - spent : 0);
    counts += " " + std::to_string(scene.Transcript().size());
  }
  std::printf("F5 held %lu ms: lines after each tap:%s\n", holdMs, counts.c_str());

  const std::vector<std::string> lines = SettledTranscript(scene, kTaps, kQuietMs);
  CHECK_EQ(lines.size(), kTaps);
  CHECK_EQ(CountOf(lines, kBlockLine), kTaps);
  // The keys went to the chat client: Tavik took none of them away.
  CHECK(GetForegroundWindow() == scene.room());
  CHECK(e2e::FocusOf(scene.box()) == scene.box());
}

// Each step is one SendInput call, then `thenMs` pass.
struct Step {
  std::vector<KeyStroke> strokes;
  DWORD thenMs;
};

struct CtrlCase {
  const char* name;
  std::vector<Step> steps;
};

const KeyStroke kCtrlDown{VK_CONTROL, false}, kCtrlUp{VK_CONTROL, true};
const KeyStroke kF5Down{VK_F5, false}, kF5Up{VK_F5, true};

}  // namespace

void HotkeyTapsAtOnce(Scene& scene) { TenTaps(scene, 0); }

void HotkeyTaps15(Scene& scene) { TenTaps(scene, 15); }

// F5 pressed while Ctrl is down never fires: not with Ctrl let go after it, nor with Ctrl let
// go first, whether F5 comes up at once then or stays down past the latch. A plain press at
// the end, held as a finger holds it, fires: the silence above was Ctrl's doing.
void HotkeyUnderCtrl(Scene& scene) {
  const CtrlCase kCases[] = {
      {"Ctrl let go after a 0 ms F5", {{{kCtrlDown}, 50}, {{kF5Down, kF5Up}, 50}, {{kCtrlUp}, 0}}},
      {"Ctrl let go before F5, all in one call", {{{kCtrlDown, kF5Down, kCtrlUp, kF5Up}, 0}}},
      {"Ctrl let go before F5, F5 held on past the latch",
       {{{kCtrlDown}, 50}, {{kF5Down}, 50}, {{kCtrlUp}, 1500}, {{kF5Up}, 0}}},
  };
  REQUIRE(scene.StartAttached(std::string("--mic ") + kMicHolder));
  CHECK(scene.Transcript().empty());
  REQUIRE(scene.FocusRoom());

  for (const CtrlCase& c : kCases) {
    const size_t before = scene.Transcript().size();
    for (const Step& step : c.steps) {
      e2e::SendKeys(step.strokes);
      Pass(step.thenMs);
    }
    // The whole quiet time, a line or not: the next press must not fall in a latch.
    Pass(kQuietMs);
    const std::vector<std::string> lines = scene.Transcript();
    if (!CHECK_EQ(lines.size(), before)) {
      std::fprintf(stderr, "%s: %zu line(s) came\n", c.name, lines.size() - before);
    }
  }

  const size_t before = scene.Transcript().size();
  e2e::Press(VK_F5);
  const std::vector<std::string> lines = SettledTranscript(scene, before + 1, kQuietMs);
  CHECK_EQ(lines.size(), before + 1);
  CHECK_EQ(e2e::LineAt(lines, before), kBlockLine);
}

// F5 held kHeldMs without a repeat (injected keys do not repeat): it fires at the key-down,
// then each time the latch ends while it is still down. The latch is 510 ms counted from the
// end of the action that fired (here a line sent into the room), so in 2 s there is room for
// four fires: at the press, after about 510, 1020 and 1530 ms, each a send later; five would
// need the key-up to reach Tavik half a second late. Three allows for sends slow enough to
// push the fourth past the key-up. One would be a held key that never fires again; more than
// five, fires inside the latch.
void HotkeyHeld(Scene& scene) {
  REQUIRE(scene.StartAttached(std::string("--mic ") + kMicHolder));
  CHECK(scene.Transcript().empty());
  REQUIRE(scene.FocusRoom());

  e2e::KeyDown(VK_F5);
  Pass(kHeldMs);
  const size_t whileHeld = scene.Transcript().size();
  e2e::KeyUp(VK_F5);
  // Settled: the quiet time passed without a further line (or there are too many to wait on).
  size_t count = scene.Transcript().size();
  while (count <= 5 &&
         e2e::WaitUntil([&] { return scene.Transcript().size() > count; }, kQuietMs)) {
    count = scene.Transcript().size();
  }
  const std::vector<std::string> lines = scene.Transcript();
  std::printf("F5 held %lu ms: %zu line(s) by the key-up, %zu in all\n", kHeldMs, whileHeld,
              lines.size());
  CHECK_EQ(CountOf(lines, kBlockLine), lines.size());
  CHECK(lines.size() >= 3);
  CHECK(lines.size() <= 5);
}

// A room that refuses every line: "&2 Hrs" is typed and pressed in vain, "&6 Hrs" is chosen
// while it is. The first line stays in the room's box and the second is never typed over it;
// once the send has given up, one message box of Tavik's names both lines, and after it is
// dismissed with Enter no other comes.
void QueueBehindRefused(Scene& scene) {
  REQUIRE(scene.StartAttached("--never-empty"));
  CHECK(scene.Transcript().empty());
  const std::string refused = scene.roomName() + " refused";

  scene.ChooseFromMenuBar(e2e::kTwoHoursKeys);
  // Being pressed: the line is in the box and the room has refused a press of it.
  REQUIRE(e2e::WaitUntil(
      [&] {
        return e2e::TextOf(scene.box()) == e2e::kTwoHoursLine && CountOf(scene.Events(), refused);
      },
      10000));
  // Asked for inside the press, which goes on for seconds.
  scene.ChooseFromMenuBar(e2e::kSixHoursKeys);

  // Every text the box shows from now on, in order, until Tavik's message and after it.
  std::vector<std::string> shown{e2e::kTwoHoursLine};
  const auto watchBox = [&] {
    const std::string text = e2e::TextOf(scene.box());
    if (shown.back() != text) shown.push_back(text);
  };
  // A message box of Tavik's once one shows within `timeoutMs`, the box watched meanwhile.
  const auto watchForMessage = [&](DWORD timeoutMs) {
    HWND found = nullptr;
    e2e::WaitUntil(
        [&] {
          watchBox();
          found = scene.WaitForMessageBox(0);
          return found != nullptr;
        },
        timeoutMs);
    return found;
  };
  // The press goes on for seconds before the send gives up.
  HWND message = watchForMessage(30000);
  for (const std::string& text : shown) std::printf("the room's box showed \"%s\"\n", text.c_str());
  CHECK(message != nullptr);
  if (message) {
    const std::string said = e2e::MessageOf(message);
    std::printf("Tavik's message: \"%s\"\n", said.c_str());
    const size_t first = said.find(e2e::kTwoHoursLine);
    const size_t next = said.find(e2e::kSixHoursLine);
    CHECK(first != std::string::npos);
    CHECK(next != std::string::npos);
    CHECK(first < next);
    CHECK(e2e::BringToFront(message));
    e2e::Tap(VK_RETURN);
    CHECK(e2e::WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }, 5000));
    // One message for the whole send.
    HWND another = watchForMessage(kQuietMs);
    if (!CHECK(another == nullptr)) {
      std::fprintf(stderr, "another message: \"%s\"\n", e2e::MessageOf(another).c_str());
    }
  }
  CHECK_EQ(shown.size(), static_cast<size_t>(1));
  CHECK_EQ(e2e::TextOf(scene.box()), std::string(e2e::kTwoHoursLine));
  CHECK(scene.Transcript().empty());
}

}  // namespace cases
