// End-to-end cases of Tavik in the tray: "&Send To Tray" hides the window and a double click on
// the real tray icon brings it back; a nick taken from the room's user menu while in the tray
// pops up the tray menu, whose "'NICK, '" entry types the address into the room unsent; and
// "&Run On Startup" writes and removes Tavik's value in the run-at-log-on list.
//
// Tavik's icon is the one that appears when Tavik goes to the tray (roomsim has an icon of its
// own there; tray_icons.h says how Wine shows them).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "tray_icons.h"

namespace cases {

namespace {

using e2e::Contains;
using e2e::NewIcon;
using e2e::Scene;
using e2e::TrayIcons;
using e2e::Uncover;

// "&File" → "&Send To Tray"; the window hides and Tavik's icon appears. Returns the icon.
HWND SendToTray(Scene& scene) {
  const std::vector<HWND> before = TrayIcons();
  scene.ChooseFromMenuBar("FS");
  HWND icon = nullptr;
  CHECK(e2e::WaitUntil(
      [&] {
        icon = NewIcon(before, TrayIcons());
        return icon && !IsWindowVisible(scene.tavikWindow());
      },
      10000));
  // Without a window manager Wine's X11 driver holds the thread that hides a framed window
  // for up to two seconds, waiting for a window manager to confirm; Tavik polls the room
  // again only after that.
  CHECK(e2e::WaitUntilResponsive(scene.tavikWindow(), 10000));
  return icon;
}

// Tavik's run-at-log-on value, as RegQueryValueExA gives it.
std::optional<std::string> RunValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, e2e::kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char data[2048] = {};
  DWORD size = sizeof(data) - 1;
  DWORD type = 0;
  const LONG result =
      RegQueryValueExA(key, e2e::kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return std::string(data);
}

}  // namespace

// To the tray and back by a double click on the real icon.
void TrayRestore(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  HWND window = scene.StartTavik();
  REQUIRE(window != nullptr);
  // The tray's own window (a hidden top-level message window, which the shell's broadcasts
  // reach; of the program's other message windows only the host's is a top-level, for the
  // session's end) is made with the icon, not at the start.
  const auto trayWindows = [&] {
    size_t count = 0;
    for (HWND w : e2e::TopLevelsOf(scene.tavik().Id(), "Tavik.MessageWindow")) {
      if (e2e::TextOf(w) == "Tavik tray") ++count;
    }
    return count;
  };
  CHECK_EQ(trayWindows(), static_cast<size_t>(0));

  HWND icon = SendToTray(scene);
  REQUIRE(icon != nullptr);
  CHECK_EQ(trayWindows(), static_cast<size_t>(1));
  CHECK(!IsWindowVisible(window));
  const RECT where = e2e::ScreenRectOf(icon);
  std::printf("Tavik's tray icon at %ld,%ld-%ld,%ld\n", where.left, where.top, where.right,
              where.bottom);

  // Nothing but the double click brings the window back: it stays hidden until then.
  e2e::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 1000);
  CHECK(!IsWindowVisible(window));
  REQUIRE(Uncover(icon));
  e2e::DoubleClickAt(e2e::CenterOf(icon));
  CHECK(e2e::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 10000));
  // Restored, Tavik takes its icon away.
  CHECK(e2e::WaitUntil([&] { return !Contains(TrayIcons(), icon); }, 10000));
  CHECK(scene.tavik().Running());
}

// In the tray, "&Address" in the room's user menu pops up Tavik's tray menu at the pointer;
// its "'alice, '" entry puts "alice, " into the room's box and sends nothing.
void TrayNick(Scene& scene) {
  REQUIRE(scene.StartRoomsim());
  HWND window = scene.StartTavik();
  REQUIRE(window != nullptr);
  REQUIRE(scene.WaitUntilAttached());
  REQUIRE(SendToTray(scene) != nullptr);
  // In the tray it stays while nothing happens. (Under Xvfb, without a window manager, input
  // right after the first trip to the tray of a Wine session is lost; this second lets it by.)
  e2e::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 1000);
  CHECK(!IsWindowVisible(window));

  REQUIRE(scene.ChooseFromUserMenu("alice", "&Address"));
  HWND menu = nullptr;
  CHECK(e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())); }, 10000));
  REQUIRE(menu != nullptr);
  // Tavik took the nick: the room's box was emptied before the menu came up.
  CHECK_EQ(e2e::TextOf(scene.box()), std::string());
  POINT pointer{};
  GetCursorPos(&pointer);
  const RECT at = e2e::ScreenRectOf(menu);
  std::printf("pointer %ld,%ld; menu %ld,%ld-%ld,%ld\n", pointer.x, pointer.y, at.left, at.top,
              at.right, at.bottom);
  // At the pointer: one of the menu's corners is there (the system flips a menu that would
  // leave the screen).
  CHECK(pointer.x == at.left || pointer.x == at.right - 1 || pointer.x == at.right);
  CHECK(pointer.y == at.top || pointer.y == at.bottom - 1 || pointer.y == at.bottom);

  // The entries, from the bottom: "&Cancel", "&Show", then the nick's entry (separators are
  // skipped). Nothing is highlighted at first, so the first Up lands on "&Cancel".
  for (int i = 0; i < 3; ++i) e2e::Tap(VK_UP);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()) == "alice, "; }, 5000));
  // Left unsent, and Tavik stays in the tray.
  e2e::WaitUntil([&] { return !scene.Transcript().empty(); }, 2000);
  CHECK(scene.Transcript().empty());
  CHECK_EQ(e2e::TextOf(scene.box()), std::string("alice, "));
  CHECK(!IsWindowVisible(window));
}

// "&Prefs" → "&Run On Startup" writes the quoted path of tavik.exe; choosing it again removes
// it. A later start that finds the value marks the entry, so one choice removes it.
void RunAtLogon(Scene& scene) {
  CHECK(!RunValue().has_value());
  HWND window = scene.StartTavik();
  REQUIRE(window != nullptr);
  const std::string expected = e2e::Quote(scene.tavikExe());

  scene.ChooseFromMenuBar("PR");
  CHECK(e2e::WaitUntil([] { return RunValue().has_value(); }, 10000));
  CHECK_EQ(RunValue().value_or("<absent>"), expected);

  scene.ChooseFromMenuBar("PR");
  CHECK(e2e::WaitUntil([] { return !RunValue().has_value(); }, 10000));

  // On again, then a new start of Tavik: the stored value is what it goes by.
  scene.ChooseFromMenuBar("PR");
  CHECK(e2e::WaitUntil([] { return RunValue().has_value(); }, 10000));
  REQUIRE(scene.CloseTavik());
  CHECK_EQ(RunValue().value_or("<absent>"), expected);
  REQUIRE(scene.StartTavik() != nullptr);
  scene.ChooseFromMenuBar("PR");
  CHECK(e2e::WaitUntil([] { return !RunValue().has_value(); }, 10000));
  // Nothing writes it back behind the operator's back.
  e2e::WaitUntil([] { return RunValue().has_value(); }, 1500);
  CHECK(!RunValue().has_value());
}

}  // namespace cases
