// End-to-end cases of Tavik with text in any script, against roomsim --unicode (Unicode
// windows, a UTF-8 transcript): a Cyrillic nick taken from the room's user menu, an Arabic nick
// and one with an emoji typed on the keyboard, each sent through "&AdvCmds" → "&Add Op"; and
// reasons from list files in UTF-8 (no byte-order mark, as Notepad saves) and in the old
// Windows-1252 bytes, chosen from the "&Kick" pop-up. What arrives must be the text exactly.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "transcripts.h"

namespace cases {

namespace {

using e2e::LineAt;
using e2e::SettledTranscript;

using e2e::Scene;

const std::vector<std::string> kPlainUsers(std::begin(e2e::kRoomUsers), std::end(e2e::kRoomUsers));

// Clicks into Tavik's nick box and empties it with the keyboard; the box, or 0.
HWND FocusEmptyNickBox(Scene& scene) {
  HWND nickBox = scene.NickBox();
  if (!nickBox || !e2e::BringToFront(scene.tavikWindow())) return nullptr;
  e2e::ClickAt(e2e::CenterOf(nickBox));
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(nickBox) == nickBox; }, 3000));
  e2e::Tap(VK_END);
  e2e::KeyDown(VK_SHIFT);
  e2e::Tap(VK_HOME);
  e2e::KeyUp(VK_SHIFT);
  e2e::Tap(VK_DELETE);
  CHECK(e2e::WaitUntil([&] { return e2e::WideTextOf(nickBox).empty(); }, 3000));
  return nickBox;
}

// Entry `row` (1-based) of the pop-up that "&Kick" opens at the middle of Tavik's window.
void KickWithReason(Scene& scene, int row) {
  HWND button = scene.PanelButton("&Kick");
  REQUIRE(button != nullptr);
  REQUIRE(e2e::BringToFront(scene.tavikWindow()));
  e2e::ClickAt(e2e::CenterOf(button));
  HWND menu = nullptr;
  CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())); }, 5000));
  REQUIRE(menu != nullptr);
  // Opened by the mouse, nothing is highlighted yet: the first Down lands on entry 1.
  for (int i = 0; i < row; ++i) e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
}

struct ListCase {
  const char* name;
  std::string bytes;                 // the file as it lies on disk
  std::vector<std::string> reasons;  // the full texts, in UTF-8, in the file's order
};

}  // namespace

// "&Address" on a Cyrillic nick in the room's user menu: the nick arrives in Tavik's nick box
// as it is, and "&Add Op" sends it back to the room unchanged.
void UnicodeCapture(Scene& scene) {
  const std::string boris = "Борис";
  REQUIRE(scene.StartUnicodeRoomsim({"alice", boris, "carol"}));
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  HWND nickBox = scene.NickBox();
  REQUIRE(nickBox != nullptr);
  CHECK_EQ(e2e::UnicodeTextOf(nickBox), std::string());

  REQUIRE(scene.ChooseFromUserMenu(boris, "&Address"));
  CHECK(e2e::WaitUntil([&] { return e2e::UnicodeTextOf(nickBox) == boris; }, 5000));
  CHECK(e2e::WaitUntil([&] { return e2e::WideTextOf(scene.box()).empty(); }, 5000));
  CHECK_EQ(e2e::UnicodeTextOf(nickBox), boris);
  CHECK(e2e::WideTextOf(nickBox) == L"\u0411\u043e\u0440\u0438\u0441");
  CHECK(scene.Transcript().empty());

  scene.ChooseFromMenuBar("AA");
  const auto lines = SettledTranscript(scene, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), "/oplist add " + boris);
  CHECK(e2e::WaitUntil([&] { return e2e::WideTextOf(scene.box()).empty(); }, 5000));
}

// Nicks typed with real keyboard input in scripts the ANSI code page cannot hold: Arabic, and
// an emoji outside the BMP (two UTF-16 units). Each reaches the room exactly through "&Add Op".
void UnicodeTyped(Scene& scene) {
  const std::vector<std::string> nicks = {"سامي", "Lily🦊"};
  REQUIRE(scene.StartUnicodeRoomsim(kPlainUsers));
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  CHECK(scene.Transcript().empty());

  for (size_t i = 0; i < nicks.size(); ++i) {
    HWND nickBox = FocusEmptyNickBox(scene);
    REQUIRE(nickBox != nullptr);
    e2e::TypeUnicode(nicks[i]);
    CHECK(e2e::WaitUntil([&] { return e2e::UnicodeTextOf(nickBox) == nicks[i]; }, 3000));
    CHECK_EQ(e2e::UnicodeTextOf(nickBox), nicks[i]);
    scene.ChooseFromMenuBar("AA");
    const auto lines = SettledTranscript(scene, i + 1);
    CHECK_EQ(lines.size(), i + 1);
    CHECK_EQ(LineAt(lines, i), "/oplist add " + nicks[i]);
  }
  CHECK(e2e::WaitUntil([&] { return e2e::WideTextOf(scene.box()).empty(); }, 5000));
}

// Reason lists in two encodings, each set up in the settings before Tavik starts: UTF-8
// without a byte-order mark (Cyrillic, "schön"), and an old list in Windows-1252 bytes
// ("café", "über"). Each reason chosen from the "&Kick" pop-up reaches the room exactly.
void UnicodeLists(Scene& scene) {
  const std::vector<ListCase> files = {
      {"utf8.r",
       "\"Спам в чате\",\"Спам\"\r\n\"Bitte schön ruhig bleiben\",\"schön\"\r\n",
       {"Спам в чате", "Bitte schön ruhig bleiben"}},
      {"cp1252.r",
       "\"Pas de caf\xE9 ici\",\"caf\xE9\"\r\n\"Nicht \xFC"
       "ber die Regeln\",\"\xFC"
       "ber\"\r\n",
       {"Pas de café ici", "Nicht über die Regeln"}},
  };
  REQUIRE(scene.StartUnicodeRoomsim(kPlainUsers));
  size_t sent = 0;
  for (const ListCase& file : files) {
    std::printf("reason list %s\n", file.name);
    const std::string path = e2e::TempFile(file.name);
    REQUIRE(e2e::WriteFileBytes(path, file.bytes));
    e2e::WriteSettingUtf16("Vardex", "Reason", "Lists", e2e::Utf8(e2e::AnsiToUtf16(path)));
    REQUIRE(scene.StartTavik() != nullptr);
    REQUIRE(scene.WaitUntilAttached());

    HWND nickBox = FocusEmptyNickBox(scene);
    REQUIRE(nickBox != nullptr);
    e2e::TypeText("bob");
    CHECK(e2e::WaitUntil([&] { return e2e::TextOf(nickBox) == "bob"; }, 3000));
    for (size_t i = 0; i < file.reasons.size(); ++i) {
      KickWithReason(scene, static_cast<int>(i) + 1);
      const auto lines = SettledTranscript(scene, ++sent);
      CHECK_EQ(lines.size(), sent);
      CHECK_EQ(LineAt(lines, sent - 1), "/kick bob " + file.reasons[i]);
    }
    REQUIRE(scene.CloseTavik());
    DeleteFileA(path.c_str());
  }
}

}  // namespace cases
