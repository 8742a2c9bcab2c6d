// What the cases do in Tavik's own windows the way an operator does it: a button's access
// key, the menu bar's File > Save into the real Save dialog, typing a nick into the main
// window's nick box, an entry near the bottom of "&Prefs", a choice in a drop-down list by
// the arrow keys, and a key pressed the way a finger presses it.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "check.h"
#include "driver.h"
#include "session.h"

namespace e2e {

inline bool InMenuMode(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
         (info.flags & GUI_INMENUMODE) != 0;
}

// Alt+letter in `window`: a button's access key. The Alt taps of BringToFront may have left
// the menu bar in keyboard mode, where the letter would go to the menu bar instead.
inline bool PressAccessKey(HWND window, char letter) {
  if (!BringToFront(window)) return false;
  if (InMenuMode(window)) Tap(VK_ESCAPE);
  WaitUntil([&] { return !InMenuMode(window); }, 2000);
  AltLetter(letter);
  return true;
}

// A common dialog of Tavik's with a name box (the open and save dialogs).
inline HWND WaitForFileDialog(Scene& scene) {
  return WaitForDialog(scene.tavik().Id(), 10000, [](HWND w) {
    return FindDescendant(w, [](HWND c) { return ClassOf(c) == "Edit"; }) != nullptr;
  });
}

// "&File" → "&Save..." of `window` (its entry's letter `entry`), `typed` into the Save
// dialog's name box, Enter. True once the dialog has closed.
inline bool SaveThroughDialog(Scene& scene, HWND window, char entry, const std::string& typed) {
  if (!CHECK(PressAccessKey(window, 'f'))) return false;
  CHECK(WaitUntil([&] { return VisiblePopupMenu(scene.tavik().Id()) != nullptr; }, 3000));
  Letter(entry);
  HWND dialog = WaitForFileDialog(scene);
  if (!CHECK(dialog != nullptr)) return false;
  std::printf("the save dialog: \"%s\"\n", TextOf(dialog).c_str());
  HWND nameBox = nullptr;
  CHECK(WaitUntil(
      [&] {
        nameBox = FocusOf(dialog);
        return nameBox && ClassOf(nameBox) == "Edit" && IsChild(dialog, nameBox);
      },
      5000));
  if (!CHECK(nameBox != nullptr)) return false;
  TypeText(typed);
  CHECK(WaitUntil([&] { return TextOf(nameBox) == typed; }, 5000));
  Tap(VK_RETURN);
  return CHECK(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
}

// Clicks into Tavik's nick box and types `nick` there.
inline void TypeNick(Scene& scene, const std::string& nick) {
  HWND nickBox = scene.NickBox();
  REQUIRE(nickBox != nullptr);
  REQUIRE(BringToFront(scene.tavikWindow()));
  ClickAt(CenterOf(nickBox));
  CHECK(WaitUntil([&] { return FocusOf(nickBox) == nickBox; }, 3000));
  TypeText(nick);
}

// Presses the panel button and picks its first reason.
inline void ChooseFirstReason(Scene& scene, const std::string& button) {
  HWND panel = scene.PanelButton(button);
  REQUIRE(panel != nullptr);
  REQUIRE(BringToFront(scene.tavikWindow()));
  ClickAt(CenterOf(panel));
  HWND menu = nullptr;
  REQUIRE(WaitUntil([&] { return (menu = VisiblePopupMenu(scene.tavik().Id())); }, 5000));
  Tap(VK_DOWN);
  Tap(VK_RETURN);
  CHECK(WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));
}

// The ban list window opened from the menu bar by `accessKeys`, with its box and Ok button;
// the case ends when any of them is missing.
struct BanListWindow {
  HWND window = nullptr;
  HWND edit = nullptr;
  HWND ok = nullptr;
};
inline BanListWindow OpenBanList(Scene& scene, const std::string& accessKeys) {
  scene.ChooseFromMenuBar(accessKeys);
  BanListWindow ban;
  ban.window = scene.WaitForBanList();
  REQUIRE(ban.window != nullptr);
  ban.edit = FindDescendant(ban.window, [](HWND w) { return ClassOf(w) == "Edit"; });
  ban.ok = FindDescendant(ban.window,
                          [](HWND w) { return ClassOf(w) == "Button" && TextOf(w) == "&Ok"; });
  REQUIRE(ban.edit != nullptr);
  REQUIRE(ban.ok != nullptr);
  return ban;
}

// A key pressed the way a finger does: down for `holdMs`, then up.
inline void Press(WORD virtualKey, DWORD holdMs = 80) {
  KeyDown(virtualKey);
  Sleep(holdMs);
  KeyUp(virtualKey);
  Sleep(60);
}

// Waits until Tavik's window thread has handled everything before now. Under Wine without a
// window manager, taking a window of Tavik's off the screen holds that thread for about two
// seconds; the press that follows is to find it handling input again.
inline bool WaitUntilTavikIdle(const Scene& scene) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(scene.tavikWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
}

// "&Prefs" by its access key, then the entry `upsFromEnd` above the menu's last one, by the
// arrow keys: "&Set HotKeys" shares its letter with "&Set Punish Time" above it, and Wine
// chooses the first entry of a letter at once. From the bottom: "Personnel &Caption" (0),
// "&Disable All &Hotkeys" (1), "&Set HotKeys" (2).
inline void ChooseFromPrefsBottom(Scene& scene, int upsFromEnd) {
  scene.ChooseFromMenuBar("P");
  CHECK(WaitUntil([&] { return VisiblePopupMenu(scene.tavik().Id()) != nullptr; }, 3000));
  Tap(VK_END);
  for (int i = 0; i < upsFromEnd; ++i) Tap(VK_UP);
  Tap(VK_RETURN);
}

// Clicks into the text part of the drop-down `list` of `window` and moves its choice with the
// arrow key `arrow` until it shows `choice` (at most a dozen presses). True once it does.
inline bool ChooseInList(HWND window, HWND list, const std::string& choice, WORD arrow) {
  if (!BringToFront(window)) return false;
  HWND text = FindChild(list, "Edit", nullptr);
  ClickAt(CenterOf(text ? text : list));
  if (!WaitUntil([&] { return FocusOf(list) == (text ? text : list); }, 3000)) {
    std::fprintf(stderr, "the list did not take the focus\n");
    return false;
  }
  for (int i = 0; i < 12 && TextOf(list) != choice; ++i) Tap(arrow);
  return WaitUntil([&] { return TextOf(list) == choice; }, 2000);
}

}  // namespace e2e
