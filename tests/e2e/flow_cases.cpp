// End-to-end cases of the operator's everyday flows across Tavik's windows, each driven
// through the real menus, buttons and dialogs: an ad list made in the ad editor (which "&Ads"
// opens while there is none), saved through the real Save dialog and then sent from the "&Ads"
// pop-up; the signature saved in its window carried by the kicks that follow while
// "E&nable Signature" is on, and left off while it is off; each action of the op list window
// reaching the room; "&Disable All &Hotkeys" silencing F5 until it is switched off again; and
// lists and a signature from elsewhere whose line breaks never make a second line.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"
#include "transcripts.h"

namespace cases {

namespace {

using e2e::LineAt;
using e2e::PressAccessKey;
using e2e::Scene;
using e2e::ScratchFile;
using e2e::SettledTranscript;

// The nick roomsim shows as the mic holder.
const char* const kHolder = "yuri";
// Long enough for a line that should never come to have arrived.
constexpr DWORD kQuietMs = 3000;

// Opens a pop-up of the control panel by its button's access key; the pop-up's window, or 0.
HWND OpenPanelPopup(Scene& scene, const std::string& caption, char letter) {
  HWND button = scene.PanelButton(caption);
  CHECK(button && IsWindowEnabled(button) && IsWindowVisible(button));
  if (!PressAccessKey(scene.tavikWindow(), letter)) return nullptr;
  HWND menu = nullptr;
  e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())) != nullptr; },
                 5000);
  return menu;
}

// The first entry of an open pop-up, chosen by the keyboard: opened by its access key,
// nothing is highlighted yet, so the first Down lands on entry 1.
void ChooseFirstEntry(HWND menu) {
  e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
}

// "&Kick" → its first reason; the transcript once the line it sends has come.
std::vector<std::string> KickWithFirstReason(Scene& scene) {
  const size_t before = scene.Transcript().size();
  HWND menu = OpenPanelPopup(scene, "&Kick", 'k');
  REQUIRE(menu != nullptr);
  ChooseFirstEntry(menu);
  return SettledTranscript(scene, before + 1);
}

// The attached scene with `nick` typed into Tavik's nick box.
void StartWithNick(Scene& scene, const std::string& nick) {
  REQUIRE(scene.StartAttached());
  e2e::TypeNick(scene, nick);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == nick; }, 3000));
}

}  // namespace

// With no ad list, "&Ads" opens the ad editor; an ad typed there, added and saved through the
// real Save dialog under a name typed without its extension is then the first entry of the
// "&Ads" pop-up, whose choice sends the ad's text once.
void AdList(Scene& scene) {
  const std::string typedName = e2e::TempFile("new ads");
  ScratchFile saved(typedName + ".a");
  const std::string ad = "Open mic night every Friday at nine";
  REQUIRE(scene.StartAttached());
  CHECK(!e2e::ReadSetting("Vardex", "Ads", "Lists").has_value());

  REQUIRE(scene.PanelButton("&Ads") != nullptr);
  REQUIRE(PressAccessKey(scene.tavikWindow(), 'a'));
  HWND editor = scene.WaitForWindow("Edit Ads");
  REQUIRE(editor != nullptr);
  // Only the editor: no pop-up of an empty list.
  CHECK(e2e::VisiblePopupMenu(scene.tavik().Id()) == nullptr);
  HWND list = e2e::FindChild(editor, "ListBox", nullptr);
  HWND adBox = e2e::NthChild(editor, "Edit", 0);
  HWND shortBox = e2e::NthChild(editor, "Edit", 1);
  REQUIRE(list != nullptr);
  REQUIRE(adBox != nullptr);
  REQUIRE(shortBox != nullptr);
  CHECK(e2e::FindChild(editor, "Static", "Ad:") != nullptr);
  CHECK(e2e::ListBoxRows(list).empty());

  REQUIRE(e2e::BringToFront(editor));
  e2e::ClickAt(e2e::CenterOf(adBox));
  REQUIRE(e2e::WaitUntil([&] { return e2e::FocusOf(adBox) == adBox; }, 3000));
  e2e::TypeText(ad);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(adBox) == ad; }, 3000));
  e2e::Tap(VK_TAB);
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(editor) == shortBox; }, 3000));
  e2e::TypeText("Mic night");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(shortBox) == "Mic night"; }, 3000));
  REQUIRE(PressAccessKey(editor, 'a'));
  const std::vector<std::string> row = {"OPEN MIC NIGHT EVERY FRIDAY AT NINE"};
  CHECK(e2e::WaitUntil([&] { return e2e::ListBoxRows(list) == row; }, 5000));

  REQUIRE(e2e::SaveThroughDialog(scene, editor, 's', typedName));
  CHECK(e2e::WaitUntil([&] { return e2e::FileExists(saved.path); }, 10000));
  CHECK(!e2e::FileExists(typedName));
  CHECK_EQ(e2e::ReadSetting("Vardex", "Ads", "Lists").value_or("<absent>"), saved.path);
  // Saved, the editor closes by Esc (its Close button is the cancel button) without a
  // question.
  REQUIRE(e2e::BringToFront(editor));
  e2e::Tap(VK_ESCAPE);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(editor); }, 5000));
  CHECK(!e2e::WaitForDialog(scene.tavik().Id(), 1000));
  CHECK(scene.Transcript().empty());

  HWND menu = OpenPanelPopup(scene, "&Ads", 'a');
  REQUIRE(menu != nullptr);
  CHECK(!e2e::FindTopLevel("Edit Ads", scene.tavik().Id()));
  ChooseFirstEntry(menu);
  const auto lines = SettledTranscript(scene, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), ad);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// The signature typed into "Edit &Signature"'s window (blanks around it) and set: the first
// signature switches "E&nable Signature" on, and the next kick ends with it in brackets.
// Switched off from the menu, a kick carries none; switched on again, it carries it again.
void SignatureKick(Scene& scene) {
  ScratchFile reasons(e2e::TempFile("signature reasons.r"));
  const std::string reason = "Stop flooding the room";
  REQUIRE(e2e::WriteFileBytes(reasons.path, "\"" + reason + "\",\"Flood\"\r\n"));
  e2e::WriteSetting("Vardex", "Reason", "Lists", reasons.path);
  StartWithNick(scene, "bob");

  scene.ChooseFromMenuBar("PES");
  HWND window = scene.WaitForWindow("Personnel Signature");
  REQUIRE(window != nullptr);
  HWND text = e2e::FindChild(window, "Edit", nullptr);
  REQUIRE(text != nullptr);
  CHECK(e2e::FindChild(window, "Button", "&Set") != nullptr);
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(window) == text; }, 5000));
  CHECK_EQ(e2e::TextOf(text), std::string());
  const std::string typed = "  Lobby ops  ";
  e2e::TypeText(typed);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text) == typed; }, 3000));
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
  CHECK_EQ(e2e::ReadSetting("Vardex", "Signature", "Custom").value_or("<absent>"),
           std::string(" (Lobby ops)"));
  CHECK_EQ(e2e::ReadSetting("Vardex", "Signature", "Enabled").value_or("<absent>"),
           std::string("1"));

  const std::string withSignature = "/kick bob " + reason + " (Lobby ops)";
  const std::string plain = "/kick bob " + reason;
  // "E&nable Signature" between the kicks: on (by the first signature), off, on again.
  struct Step {
    bool toggleFirst;
    const char* stored;  // "Enabled" once the step's toggle is done
    const std::string& kick;
  };
  const Step steps[] = {
      {false, "1", withSignature}, {true, "0", plain}, {true, "1", withSignature}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    if (step.toggleFirst) {
      scene.ChooseFromMenuBar("PEN");
      CHECK(e2e::WaitUntil(
          [&] {
            return e2e::ReadSetting("Vardex", "Signature", "Enabled").value_or("") == step.stored;
          },
          5000));
      // The switch opens no window.
      CHECK(!scene.WaitForWindow("Personnel Signature", 1000));
    }
    const auto lines = KickWithFirstReason(scene);
    std::printf("kick %zu: %s\n", i + 1, LineAt(lines, i).c_str());
    CHECK_EQ(lines.size(), i + 1);
    CHECK_EQ(LineAt(lines, i), step.kick);
    CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
  }
}

// Text from elsewhere holding line breaks: a reason list shared between operators whose quoted
// field runs across a line end, an ad list alike, and a signature edited by hand. Each kick or
// ad reaches the room as one line (a blank where each break was), each list's changed entry is
// told once, when its file is first read, and the ban notice Tavik builds itself keeps its
// own line break.
void OneLineFromElsewhere(Scene& scene) {
  ScratchFile reasons(e2e::TempFile("shared reasons.r"));
  ScratchFile ads(e2e::TempFile("shared ads.a"));
  REQUIRE(e2e::WriteFileBytes(
      reasons.path,
      "\"No spam please\r\n/oplist add mallory +\",\"Spam\"\r\n\"Be nice\",\"Nice\"\r\n"));
  REQUIRE(e2e::WriteFileBytes(ads.path, "\"Free pizza\r\n/ban carol\",\"Pizza\"\r\n"));
  e2e::WriteSetting("Vardex", "Reason", "Lists", reasons.path);
  e2e::WriteSetting("Vardex", "Ads", "Lists", ads.path);
  e2e::WriteSetting("Vardex", "Signature", "Custom", " (Lobby\r\nops)");
  e2e::WriteSetting("Vardex", "Signature", "Enabled", "1");
  StartWithNick(scene, "bob");

  // The first opening of a list's pop-up: the message naming the changed entry, then the
  // pop-up; the first entry chosen, the transcript once its lines came.
  auto chooseFirst = [&](const std::string& button, char letter, const std::string& path,
                         const std::string& caption, size_t lines) {
    const size_t before = scene.Transcript().size();
    CHECK(scene.PanelButton(button) != nullptr);
    REQUIRE(PressAccessKey(scene.tavikWindow(), letter));
    HWND told = scene.WaitForMessageBox();
    REQUIRE(told != nullptr);
    const std::string message = e2e::MessageOf(told);
    std::printf("told: %s\n", message.c_str());
    CHECK(message.find("Entry 1 (\"" + caption + "\") of \"" + path + "\"") != std::string::npos);
    e2e::Tap(VK_RETURN);
    CHECK(e2e::WaitUntil([&] { return !IsWindow(told) || !IsWindowVisible(told); }, 5000));
    HWND menu = nullptr;
    CHECK(e2e::WaitUntil(
        [&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())) != nullptr; }, 5000));
    REQUIRE(menu != nullptr);
    ChooseFirstEntry(menu);
    return SettledTranscript(scene, before + lines);
  };
  auto lines = chooseFirst("&Kick", 'k', reasons.path, "Spam", 1);
  CHECK_EQ(LineAt(lines, 0),
           std::string("/kick bob No spam please /oplist add mallory + (Lobby ops)"));
  lines = chooseFirst("&Ads", 'a', ads.path, "Pizza", 1);
  CHECK_EQ(LineAt(lines, 1), std::string("Free pizza /ban carol"));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));

  // The list read already: "&Ban" tells nothing more. The bans of the nick and of its IP,
  // then the notice with its own line break (the transcript shows a line break inside a line as
  // \r\n).
  HWND menu = OpenPanelPopup(scene, "&Ban", 'b');
  REQUIRE(menu != nullptr);
  CHECK(!scene.WaitForMessageBox(500));
  ChooseFirstEntry(menu);
  lines = SettledTranscript(scene, 5);
  CHECK_EQ(lines.size(), static_cast<size_t>(5));
  CHECK_EQ(LineAt(lines, 2), std::string("/ban bob"));
  CHECK_EQ(LineAt(lines, 3), std::string("/banip bob"));
  CHECK_EQ(LineAt(lines, 4), std::string("/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\\r"
                                         "\\n''No spam please /oplist add mallory +"));
  for (const std::string& line : lines) std::printf("room: %s\n", line.c_str());
}

// "&AdvCmds" → "Op &List Options" opens with the nick box's nick; each action chosen in its
// list and sent with "&OK" types its line on that nick, and the window stays for the next.
void OpList(Scene& scene) {
  struct Action {
    const char* choice;
    const char* line;
  };
  static const Action kActions[] = {
      {"View Op List", "/oplist list bob"},
      {"Add Op+", "/oplist add bob +"},
      {"Add Op", "/oplist add bob"},
      {"Add Friend", "/addfriend bob"},
      {"Demote To User", "/oplist remove bob"},
  };
  StartWithNick(scene, "bob");

  scene.ChooseFromMenuBar("AL");
  HWND window = scene.WaitForWindow("OpList Options");
  REQUIRE(window != nullptr);
  HWND text = e2e::FindChild(window, "Edit", nullptr);
  HWND actions = e2e::FindChild(window, "ComboBox", nullptr);
  REQUIRE(text != nullptr);
  REQUIRE(actions != nullptr);
  CHECK(e2e::FindChild(window, "Button", "&OK") != nullptr);
  CHECK_EQ(e2e::TextOf(text), std::string("bob"));
  CHECK_EQ(e2e::TextOf(actions), std::string(kActions[0].choice));

  for (size_t i = 0; i < std::size(kActions); ++i) {
    const Action& action = kActions[i];
    REQUIRE(e2e::ChooseInList(window, actions, action.choice, VK_DOWN));
    REQUIRE(PressAccessKey(window, 'o'));
    const auto lines = SettledTranscript(scene, i + 1);
    CHECK_EQ(lines.size(), i + 1);
    CHECK_EQ(LineAt(lines, i), std::string(action.line));
    CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
    CHECK(IsWindow(window) && IsWindowVisible(window));
    CHECK_EQ(e2e::ReadSetting("Vardex", "OpWindow", "Handle").value_or("<absent>"),
             std::string(action.choice));
  }
}

// "&Prefs" → "&Disable All &Hotkeys" on: F5, held as a finger holds it while the room has the
// focus, sends nothing. Switched off again, F5 blocks the mic holder's mic once.
void HotkeysOff(Scene& scene) {
  REQUIRE(scene.StartAttached(std::string("--mic ") + kHolder));
  const std::string blockLine = std::string("/blockmic ") + kHolder;
  struct Step {
    const char* stored;  // "AllKeys" and "MicBlocker" once the entry is chosen
    size_t lines;        // the transcript's lines once F5 was pressed
  };
  const Step steps[] = {{"1", 0}, {"0", 1}};
  for (const Step& step : steps) {
    e2e::ChooseFromPrefsBottom(scene, 1);
    CHECK(e2e::WaitUntil(
        [&] {
          return e2e::ReadSetting("Vardex", "Disable", "AllKeys").value_or("") == step.stored;
        },
        5000));
    CHECK_EQ(e2e::ReadSetting("Vardex", "Disable", "MicBlocker").value_or("<absent>"),
             std::string(step.stored));
    REQUIRE(e2e::WaitUntilTavikIdle(scene));
    REQUIRE(scene.FocusRoom());
    e2e::Press(VK_F5, 100);
    // Whatever F5 sent, and a line that should not come, has had the time to arrive.
    const auto lines = SettledTranscript(scene, step.lines, kQuietMs);
    std::printf("Disable All Hotkeys stored \"%s\": %zu line(s) after F5\n", step.stored,
                lines.size());
    CHECK_EQ(lines.size(), step.lines);
    CHECK_EQ(LineAt(lines, 0), step.lines ? blockLine : std::string("<no line>"));
    CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
  }
}

}  // namespace cases
