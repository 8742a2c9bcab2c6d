// End-to-end cases of Tavik's system-wide hotkeys, pressed with SendInput while another
// program (the chat client's room) has the focus: F5 blocks the mic holder's mic and F6 lifts
// it again, and neither does anything while Ctrl is held; F9 (panic) ends the chat client and
// Tavik and keeps Tavik's window position; F3 counts down in the snapshot window's title and
// then presses its Snap button; and the hot key editor, reached by the keyboard, gives Block
// Mic another key at once and refuses a key another action holds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"
#include "transcripts.h"

namespace cases {

namespace {

using e2e::ChooseFromPrefsBottom;
using e2e::kMicHolder;
using e2e::Press;
using e2e::Scene;
using e2e::SettledTranscript;
using e2e::WaitUntilTavikIdle;

const std::string kBlockLine = std::string("/blockmic ") + kMicHolder;
const std::string kUnblockLine = std::string("/unblockmic ") + kMicHolder;

const char* const kSnapshotCaption = "Camfrog Snapshot";
const char* const kSnapLine = "[snap]";
const char* const kEditorCaption = "Hot Key Editor";

// Long enough for a second line, or one that should never come, to have arrived.
constexpr DWORD kQuietMs = 3000;

// "&Prefs" → "&Set HotKeys" (second from the bottom, above "&Disable All &Hotkeys" and
// "Personnel &Caption"); the editor once it shows.
HWND OpenHotKeyEditor(Scene& scene) {
  ChooseFromPrefsBottom(scene, 2);
  return scene.WaitForWindow(kEditorCaption);
}

// The key list inside the editor's group box captioned `frame`.
HWND ListInFrame(HWND editor, const std::string& frame) {
  HWND box = e2e::FindDescendant(
      editor, [&](HWND w) { return e2e::ClassOf(w) == "Button" && e2e::TextOf(w) == frame; });
  if (!box) return nullptr;
  const RECT outer = e2e::ScreenRectOf(box);
  return e2e::FindDescendant(editor, [&](HWND w) {
    if (e2e::ClassOf(w) != "ComboBox") return false;
    const RECT r = e2e::ScreenRectOf(w);
    return r.left >= outer.left && r.right <= outer.right && r.top >= outer.top &&
           r.bottom <= outer.bottom;
  });
}

std::string Twips(LONG pixels, int dpi) { return std::to_string(pixels * 1440 / dpi); }

}  // namespace

// F5 with the room focused blocks the mic holder's mic, once; Ctrl+F6 does nothing, even
// after Ctrl is let go; F6 then lifts the block of the nick blocked last.
void HotkeyBlock(Scene& scene) {
  REQUIRE(scene.StartAttached(std::string("--mic ") + kMicHolder));
  CHECK(scene.Transcript().empty());

  REQUIRE(scene.FocusRoom());
  Press(VK_F5);
  std::vector<std::string> lines = SettledTranscript(scene, 1, kQuietMs);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines[0], kBlockLine);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));

  REQUIRE(scene.FocusRoom());
  e2e::KeyDown(VK_CONTROL);
  Press(VK_F6);
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, kQuietMs);
  CHECK_EQ(scene.Transcript().size(), static_cast<size_t>(1));
  e2e::KeyUp(VK_CONTROL);
  // Nothing of the press made under Ctrl is acted on later either.
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, kQuietMs);
  lines = scene.Transcript();
  if (!CHECK_EQ(lines.size(), static_cast<size_t>(1))) {
    for (size_t i = 1; i < lines.size(); ++i) {
      std::fprintf(stderr, "after Ctrl was let go: %s\n", lines[i].c_str());
    }
  }

  // Counted from here, so that a line the steps above should not have caused is not counted
  // against this one.
  const size_t before = scene.Transcript().size();
  REQUIRE(scene.FocusRoom());
  Press(VK_F6);
  lines = SettledTranscript(scene, before + 1, kQuietMs);
  CHECK_EQ(lines.size(), before + 1);
  CHECK_EQ(lines.size() > before ? lines[before] : std::string(), kUnblockLine);
  CHECK_EQ(std::count(lines.begin(), lines.end(), kBlockLine), 1);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// F9 ends the chat client and Tavik (exit code 0), and keeps where Tavik's window was last
// moved to, in twips. (Whether Tavik takes the client's tray icon away cannot be seen here:
// under Wine the icon goes with the ended process anyway.)
void Panic(Scene& scene) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  REQUIRE(dpi > 0);

  REQUIRE(scene.StartAttached());
  HWND window = scene.tavikWindow();
  HWND client = e2e::FindTopLevel("Camfrog Video Chat", scene.roomsim().Id());
  REQUIRE(client != nullptr);

  // Moved from outside, as a drag by the operator moves it.
  const LONG left = 212;
  const LONG top = 137;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK(e2e::WaitUntil(
      [&] {
        const RECT at = e2e::ScreenRectOf(window);
        return at.left == left && at.top == top;
      },
      5000));
  CHECK(!e2e::ReadSetting("Vardex", "StartUpPosition", "Left").has_value());
  CHECK(!e2e::ReadSetting("Vardex", "StartUpPosition", "Top").has_value());

  REQUIRE(scene.FocusRoom());
  Press(VK_F9);

  const std::optional<DWORD> clientCode = scene.roomsim().WaitExit(15000);
  CHECK(clientCode.has_value());
  std::printf("roomsim ended with exit code %lu\n", clientCode.value_or(static_cast<DWORD>(-1)));
  const std::optional<DWORD> tavikCode = scene.WaitForTavikEnd(15000);
  REQUIRE(tavikCode.has_value());
  CHECK_EQ(*tavikCode, static_cast<DWORD>(0));
  CHECK(!IsWindow(client));
  CHECK(!IsWindow(window));

  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Left").value_or("<absent>"),
           Twips(left, dpi));
  CHECK_EQ(e2e::ReadSetting("Vardex", "StartUpPosition", "Top").value_or("<absent>"),
           Twips(top, dpi));
}

// F3 counts down from the stored delay in the snapshot window's title, once a second, then
// presses Snap once and puts the title back.
void Snapshot(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  e2e::WriteSetting("Vardex", "SnapShot", "Delay", "5");
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  HWND snapshot = e2e::FindTopLevel(kSnapshotCaption, scene.roomsim().Id());
  REQUIRE(snapshot != nullptr);
  CHECK(scene.Transcript().empty());

  std::vector<std::string> countdown;
  for (int seconds = 5; seconds >= 1; --seconds) {
    countdown.push_back("Snap Shot In " + std::to_string(seconds) + " Secs");
  }

  REQUIRE(scene.FocusRoom());
  Press(VK_F3);
  // Every title seen in order, until the snap is in the transcript and the title is back.
  std::vector<std::string> seen;
  bool snappedDuringCountdown = false;
  const bool done = e2e::WaitUntil(
      [&] {
        const std::string title = e2e::TextOf(snapshot);
        if (seen.empty() || seen.back() != title) seen.push_back(title);
        const bool snapped = !scene.Transcript().empty();
        // The click and the title's return are two messages to roomsim: the snap may be in the
        // transcript a moment before the last countdown title goes. Any earlier is too early.
        if (snapped && title != kSnapshotCaption && title != countdown.back()) {
          snappedDuringCountdown = true;
        }
        return snapped && title == kSnapshotCaption && seen.size() > 1;
      },
      30000, 50);
  CHECK(done);
  for (const std::string& title : seen) std::printf("title: %s\n", title.c_str());

  // The titles between the first and the last are countdown titles, each a second less than
  // the one before, the first of them the whole delay.
  std::vector<std::string> counted;
  for (const std::string& title : seen) {
    if (title != kSnapshotCaption) counted.push_back(title);
  }
  CHECK(counted.size() >= 2);
  CHECK_EQ(counted.empty() ? std::string() : counted.front(), countdown.front());
  size_t next = 0;
  bool inOrder = true;
  for (const std::string& title : counted) {
    const auto at =
        std::find(countdown.begin() + static_cast<std::ptrdiff_t>(next), countdown.end(), title);
    if (at == countdown.end()) {
      std::fprintf(stderr, "unexpected title \"%s\"\n", title.c_str());
      inOrder = false;
      break;
    }
    next = static_cast<size_t>(at - countdown.begin()) + 1;
  }
  CHECK(inOrder);
  CHECK(!snappedDuringCountdown);

  const std::vector<std::string> lines = SettledTranscript(scene, 1, kQuietMs);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines[0], std::string(kSnapLine));
  CHECK_EQ(e2e::TextOf(snapshot), std::string(kSnapshotCaption));
}

// Block Mic moved to F11 in the hot key editor works at once and F5 no longer does; giving it
// Panic's F9 is refused with a message and the editor stays open.
void HotkeyEdit(Scene& scene) {
  REQUIRE(scene.StartAttached(std::string("--mic ") + kMicHolder));

  HWND editor = OpenHotKeyEditor(scene);
  REQUIRE(editor != nullptr);
  HWND blockList = ListInFrame(editor, "Block Mic");
  REQUIRE(blockList != nullptr);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(blockList) == "F5"; }, 5000));
  CHECK(e2e::ChooseInList(editor, blockList, "F11", VK_DOWN));
  e2e::AltLetter('O');
  CHECK(e2e::WaitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }, 5000));
  // Taken without a word.
  CHECK(scene.WaitForMessageBox(1000) == nullptr);
  REQUIRE(WaitUntilTavikIdle(scene));

  REQUIRE(scene.FocusRoom());
  Press(VK_F11);
  std::vector<std::string> lines = SettledTranscript(scene, 1, kQuietMs);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines[0], kBlockLine);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));

  REQUIRE(scene.FocusRoom());
  Press(VK_F5);
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, kQuietMs);
  CHECK_EQ(scene.Transcript().size(), static_cast<size_t>(1));

  // Panic's key for Block Mic: refused, and the editor stays.
  editor = OpenHotKeyEditor(scene);
  REQUIRE(editor != nullptr);
  blockList = ListInFrame(editor, "Block Mic");
  REQUIRE(blockList != nullptr);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(blockList) == "F11"; }, 5000));
  CHECK(e2e::ChooseInList(editor, blockList, "F9", VK_UP));
  e2e::AltLetter('O');
  HWND box = scene.WaitForMessageBox();
  REQUIRE(box != nullptr);
  CHECK_EQ(e2e::MessageOf(box),
           std::string("Cannot Assign Block Mic, Its Already Assigned To Panic"));
  CHECK(e2e::BringToFront(box));
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000));
  CHECK(IsWindow(editor) && IsWindowVisible(editor));
  // The refused list shows its stored key again.
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(blockList) == "F11"; }, 5000));

  // Closed by its close box's key.
  REQUIRE(e2e::BringToFront(editor));
  e2e::KeyDown(VK_MENU);
  e2e::Tap(VK_F4);
  e2e::KeyUp(VK_MENU);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }, 5000));
  CHECK(scene.tavik().Running());
  CHECK_EQ(e2e::ReadSetting("Vardex", "HotKeys", "MicBlock").value_or("<absent>"),
           std::string("&H7A"));
  CHECK_EQ(e2e::ReadSetting("Vardex", "HotKeys", "Panic").value_or("<absent>"),
           std::string("&H78"));
}

}  // namespace cases
