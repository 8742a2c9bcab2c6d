// End-to-end cases of Tavik's control panel, driven through its real windows: a nick typed
// into the nick box, "&Punish" clicked, a reason chosen from the pop-up with the keyboard, and
// the two lines that follow in the room; and the ban list window opened from "&Cmds", an IP
// typed with blanks around it, "&Ok" clicked, and its one line in the room.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"

namespace cases {

namespace {

using e2e::Scene;

// One record of a reason list: "full text","short name". Only the plain form the shipped
// list uses (no quotes inside a field) is read.
struct Reason {
  std::string text;
  std::string shortName;
};

std::vector<Reason> ReadReasons(const std::string& path) {
  std::vector<Reason> out;
  for (const std::string& line : e2e::ReadLines(path)) {
    std::vector<std::string> fields;
    size_t at = 0;
    while ((at = line.find('"', at)) != std::string::npos) {
      const size_t end = line.find('"', at + 1);
      if (end == std::string::npos) break;
      fields.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    if (fields.size() == 2) out.push_back({fields[0], fields[1]});
  }
  return out;
}

}  // namespace

// "&Punish" with a nick in the box and the fourth reason chosen: "/punish NICK " goes out,
// then, when the follow-up timer fires, "/Kick NICK " with the reason's full text.
void Punish(Scene& scene) {
  const std::vector<Reason> reasons = ReadReasons(scene.TavikFolder() + "\\Default Reasons.r");
  REQUIRE(reasons.size() >= 4);
  const Reason& chosen = reasons[3];
  std::printf("choosing reason 4: %s\n", chosen.shortName.c_str());

  REQUIRE(scene.StartAttached());
  CHECK(scene.Transcript().empty());

  // The nick typed into Tavik's nick box, as an operator would.
  HWND nickBox = scene.NickBox();
  REQUIRE(nickBox != nullptr);
  REQUIRE(e2e::BringToFront(scene.tavikWindow()));
  e2e::ClickAt(e2e::CenterOf(nickBox));
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(nickBox) == nickBox; }, 3000));
  e2e::TypeText("bob");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(nickBox) == "bob"; }, 3000));

  HWND button = scene.PanelButton("&Punish");
  REQUIRE(button != nullptr);
  e2e::ClickAt(e2e::CenterOf(button));
  HWND menu = nullptr;
  CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())); }, 5000));
  REQUIRE(menu != nullptr);
  // Opened by the mouse, nothing is highlighted yet: the first Down lands on entry 1.
  for (int i = 0; i < 4; ++i) e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));

  const std::string punishLine = "/punish bob ";
  const std::string kickLine = "/Kick bob " + chosen.text;
  const DWORD chosenAt = GetTickCount();
  CHECK(scene.WaitForTranscriptLines(1));
  const DWORD firstAt = GetTickCount();
  CHECK(scene.WaitForTranscriptLines(2));
  const DWORD secondAt = GetTickCount();
  std::printf("first line after %lu ms, second %lu ms after the first\n", firstAt - chosenAt,
              secondAt - firstAt);
  // Nothing more comes: a third line would have had time to arrive.
  e2e::WaitUntil([&] { return scene.Transcript().size() > 2; }, 2500);
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), static_cast<size_t>(2));
  CHECK_EQ(lines.size() > 0 ? lines[0] : std::string(), punishLine);
  CHECK_EQ(lines.size() > 1 ? lines[1] : std::string(), kickLine);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// "&Cmds" → "&Ban" → "&Ip" opens the ban list window; the IP typed with blanks around it and
// "&Ok" clicked give one ban line with the IP trimmed, and the window closes.
void BanList(Scene& scene) {
  REQUIRE(scene.StartAttached());
  CHECK(scene.Transcript().empty());

  const e2e::BanListWindow ban = e2e::OpenBanList(scene, "CBI");
  HWND window = ban.window, edit = ban.edit, ok = ban.ok;
  CHECK_EQ(e2e::TextOf(edit), std::string());
  // The window puts the caret in its box when it opens.
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(edit) == edit; }, 5000));

  const std::string typed = "  10.1.2.3  ";
  e2e::TypeText(typed);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(edit) == typed; }, 3000));
  e2e::ClickAt(e2e::CenterOf(ok));

  const std::string expected = "/banlist add deny ip 10.1.2.3 255.255.255.0 no-expire";
  CHECK(scene.WaitForTranscriptLines(1));
  e2e::WaitUntil([&] { return scene.Transcript().size() > 1; }, 2000);
  const auto lines = scene.Transcript();
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(lines.empty() ? std::string() : lines.front(), expected);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
  CHECK(!e2e::FindTopLevel("Ban List", scene.tavik().Id()));
}

}  // namespace cases
