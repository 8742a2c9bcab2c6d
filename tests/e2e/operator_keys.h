// What the cases do in Tavik's own windows the way an operator does it: a button's access
// key, the menu bar's File > Save into the real Save dialog, and typing a nick into the main
// window's nick box.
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

}  // namespace e2e
