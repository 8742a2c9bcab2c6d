// End-to-end cases of what Tavik refuses to send and what it tells of: every command on a
// nick chosen with the nick box empty (and one with blanks) sends nothing and the status bar
// says "No Nick Entered"; the ban list window refuses "999.1.2" as an address and sends the
// corrected one; and a Cyrillic reason kicked into roomsim's ANSI room goes out as the room
// has it ("?" in place of each letter) while the status bar names the lost characters.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"
#include "status_bar.h"

namespace cases {
namespace {

using e2e::Scene;

constexpr char kNoNick[] = "No Nick Entered";

// A fixed command that the room takes: its outcome replaces the status bar's last word, so
// each refusal after it is seen anew.
void SendFixedLine(Scene& scene, HWND bar, size_t& sent) {
  scene.ChooseFromMenuBar(e2e::kTwoHoursKeys);
  CHECK(scene.WaitForTranscriptLines(++sent));
  CHECK(e2e::WaitUntil([&] { return e2e::PartText(bar, 2) != kNoNick; }, 5000));
}

}  // namespace

void EmptyNick(Scene& scene) {
  REQUIRE(scene.StartAttached());
  HWND bar = e2e::StatusBarOf(scene.tavikWindow());
  REQUIRE(bar != nullptr);
  REQUIRE(e2e::TextOf(scene.NickBox()).empty());
  struct Command {
    const char* name;
    const char* panelButton;  // a reason pop-up's first entry, or
    const char* menuKeys;     // the menu bar's access keys
  };
  const Command commands[] = {
      {"kick", "&Kick", nullptr},       {"punish", "&Punish", nullptr},
      {"ban", "&Ban", nullptr},         {"warn", "&Warn", nullptr},
      {"add op", nullptr, "AA"},        {"add op plus", nullptr, "AD"},
      {"add friend", nullptr, "AF"},    {"demote to user", nullptr, "AU"},
      {"change status", nullptr, "AC"},
  };
  size_t sent = 0;
  for (const Command& c : commands) {
    std::printf("%s with an empty nick box\n", c.name);
    SendFixedLine(scene, bar, sent);
    if (c.panelButton) {
      e2e::ChooseFirstReason(scene, c.panelButton);
    } else {
      scene.ChooseFromMenuBar(c.menuKeys);
    }
    CHECK(e2e::PartShows(bar, 2, kNoNick));
    // Past a follow-up's 1.25 s (2.5 s for a ban of nick and address): still nothing.
    e2e::WaitUntil([&] { return scene.Transcript().size() > sent; }, 3000);
    CHECK_EQ(scene.Transcript().size(), sent);
    CHECK(e2e::TextOf(scene.box()).empty());
  }

  // Blanks are no nick either.
  SendFixedLine(scene, bar, sent);
  e2e::TypeNick(scene, "   ");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == "   "; }, 3000));
  scene.ChooseFromMenuBar("AA");
  CHECK(e2e::PartShows(bar, 2, kNoNick));
  e2e::WaitUntil([&] { return scene.Transcript().size() > sent; }, 1500);
  CHECK_EQ(scene.Transcript().size(), sent);
  for (const std::string& line : scene.Transcript())
    CHECK_EQ(line, std::string(e2e::kTwoHoursLine));
}

void BadAddress(Scene& scene) {
  REQUIRE(scene.StartAttached());
  HWND bar = e2e::StatusBarOf(scene.tavikWindow());
  REQUIRE(bar != nullptr);
  const e2e::BanListWindow ban = e2e::OpenBanList(scene, "CBI");
  HWND window = ban.window, edit = ban.edit, ok = ban.ok;
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(edit) == edit; }, 5000));
  e2e::TypeText("999.1.2");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(edit) == "999.1.2"; }, 3000));
  e2e::ClickAt(e2e::CenterOf(ok));
  CHECK(e2e::PartShows(bar, 2,
                       "Ban Ip: the Ban List box holds \"999.1.2\", not an IPv4 address (four "
                       "numbers 0 to 255 with dots, as 10.1.2.3); nothing sent"));
  e2e::WaitUntil([&] { return !scene.Transcript().empty(); }, 1500);
  CHECK(scene.Transcript().empty());
  CHECK(IsWindow(window));
  // The wrong text is selected in the box: typing replaces it.
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(edit) == edit; }, 5000));
  e2e::TypeText("10.1.2.3");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(edit) == "10.1.2.3"; }, 3000));
  e2e::ClickAt(e2e::CenterOf(ok));
  CHECK(scene.WaitForTranscriptLines(1));
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines.front(),
           std::string("/banlist add deny ip 10.1.2.3 255.255.255.0 no-expire"));
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
}

void LostCharacters(Scene& scene) {
  // roomsim as it starts by default: an ANSI program, its box in Windows-1252.
  REQUIRE(scene.StartRoomsim());
  const std::string path = e2e::TempFile("cyrillic.r");
  REQUIRE(e2e::WriteFileBytes(path, "\"Спам ok\",\"Спам\"\r\n"));
  e2e::WriteSettingUtf16("Vardex", "Reason", "Lists", e2e::Utf8(e2e::AnsiToUtf16(path)));
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  HWND bar = e2e::StatusBarOf(scene.tavikWindow());
  REQUIRE(bar != nullptr);
  e2e::TypeNick(scene, "carol");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.NickBox()) == "carol"; }, 3000));
  e2e::ChooseFirstReason(scene, "&Kick");
  CHECK(scene.WaitForTranscriptLines(1));
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.empty() ? std::string() : lines.front(), std::string("/kick carol ???? ok"));
  CHECK(e2e::PartShows(
      bar, 2, "Kick carol: taken, but the room's window cannot show Cyrillic; lost: С п а м"));
  REQUIRE(scene.CloseTavik());
  DeleteFileA(path.c_str());
}

}  // namespace cases
