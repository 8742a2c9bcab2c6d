// End-to-end cases of Tavik's editor and composer windows, driven through their real windows:
// a reason typed into the reason list editor, saved through the real Save dialog and chosen
// from the "&Kick" pop-up; the editor's question when a new list is closed unsaved; the global
// message window sending to two audiences; and the topic window.
//
// Wine keeps a menu in the process that made it, so another process cannot read a pop-up's
// entries. What the "&Kick" pop-up holds is read off the screen instead: its picture must be
// the picture of a plain pop-up with the expected entries that this program shows itself.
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

using e2e::CountOf;
using e2e::LineAt;
using e2e::PressAccessKey;
using e2e::SaveThroughDialog;
using e2e::Scene;
using e2e::ScratchFile;
using e2e::SettledTranscript;
using e2e::TypeNick;

const std::vector<std::string> kNoListEntries = {"[ADD REASONS]"};
const std::vector<std::string> kFloodEntries = {"Flood", "[CUSTOM KICK]"};
// The same shape with another reason: the picture must tell the entries' texts apart.
const std::vector<std::string> kSpamEntries = {"Spam", "[CUSTOM KICK]"};
const char* const kFloodText = "Flooding the room, stop";

std::string Joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += (out.empty() ? "" : " | ") + row;
  return "[" + out + "]";
}

// Points the reason list setting at a file that is not there: Tavik then has no reason list
// and keeps it so (an empty setting would be filled with the shipped list at start-up).
void NoReasonList() {
  e2e::WriteSetting("Vardex", "Reason", "Lists", e2e::TempFile("no-such-list.r"));
}

void AltF4() {
  e2e::KeyDown(VK_MENU);
  e2e::Tap(VK_F4);
  e2e::KeyUp(VK_MENU);
}

// Clicks into `box` of the top-level `window` and waits for it to have the focus.
bool ClickInto(HWND window, HWND box) {
  if (!e2e::BringToFront(window)) return false;
  e2e::ClickAt(e2e::CenterOf(box));
  return e2e::WaitUntil([&] { return e2e::FocusOf(box) == box; }, 3000);
}

// Presses Tab until the focus is on `target` (or inside it: a combo box's own edit).
bool TabTo(HWND window, HWND target) {
  const auto there = [&] {
    HWND focus = e2e::FocusOf(window);
    return focus && (focus == target || GetParent(focus) == target);
  };
  for (int i = 0; i < 10 && !there(); ++i) {
    e2e::Tap(VK_TAB);
    e2e::WaitUntil(there, 300);
  }
  return there();
}

// A message box of Tavik's ("Tavik" in its caption) showing `message`.
HWND WaitForMessageBox(Scene& scene, const std::string& message, DWORD timeoutMs = 5000) {
  return e2e::WaitForDialog(scene.tavik().Id(), timeoutMs, [&](HWND w) {
    return e2e::TextOf(w) == "Tavik" && e2e::MessageOf(w) == message;
  });
}

// A rectangle of the screen as it shows now, pixel by pixel (0x00RRGGBB, rows top down).
struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> pixels;
  friend bool operator==(const Picture&, const Picture&) = default;
};

Picture CaptureScreen(const RECT& rect) {
  Picture out;
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return out;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY)) {
      GdiFlush();
      const DWORD* first = static_cast<const DWORD*>(bits);
      out.width = width;
      out.height = height;
      out.pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
      for (DWORD& pixel : out.pixels) pixel &= 0x00FFFFFF;
    }
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return out;
}

// The picture of a visible window once two captures in a row agree (it has painted).
std::optional<Picture> SettledPictureOf(HWND window, DWORD timeoutMs = 5000) {
  std::optional<Picture> last;
  std::optional<Picture> settled;
  e2e::WaitUntil(
      [&] {
        Picture now = CaptureScreen(e2e::ScreenRectOf(window));
        if (!now.pixels.empty() && last && *last == now) settled = now;
        last = std::move(now);
        return settled.has_value();
      },
      timeoutMs, 100);
  return settled;
}

// Shoots this program's own pop-up from a timer that runs inside the menu's loop, then ends
// the menu.
struct PopupShot {
  std::optional<Picture> last;
  std::optional<Picture> settled;
  int ticks = 0;
};
PopupShot* g_shot = nullptr;

void CALLBACK ShootPopup(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_shot) return;
  PopupShot& shot = *g_shot;
  if (HWND menu = e2e::VisiblePopupMenu(GetCurrentProcessId())) {
    Picture now = CaptureScreen(e2e::ScreenRectOf(menu));
    if (!now.pixels.empty() && shot.last && *shot.last == now) shot.settled = now;
    shot.last = std::move(now);
  }
  if (shot.settled || ++shot.ticks > 100) EndMenu();
}

// The picture of a plain pop-up menu with these entries (text only, nothing highlighted),
// as this program's own menu shows it near the screen's top-left corner.
std::optional<Picture> PlainPopupPicture(const std::vector<std::string>& entries) {
  HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"tavik_e2e menu", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HMENU menu = CreatePopupMenu();
  UINT id = 1;
  for (const std::string& entry : entries) {
    AppendMenuW(menu, MF_STRING, id++, e2e::Utf16(entry).c_str());
  }
  PopupShot shot;
  g_shot = &shot;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ShootPopup);
  TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, 40, 40, owner,
                   nullptr);
  KillTimer(nullptr, timer);
  g_shot = nullptr;
  DestroyMenu(menu);
  DestroyWindow(owner);
  return shot.settled;
}

// A pop-up that opens under the pointer may highlight the entry there; the pointer waits in
// the screen's bottom-right corner, away from every pop-up of these cases.
void ParkPointer() {
  e2e::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
}

// Presses "&Kick" by its access key and waits for its pop-up; the pop-up's window, or 0.
HWND OpenKickPopup(Scene& scene) {
  HWND button = scene.PanelButton("&Kick");
  CHECK(button != nullptr);
  CHECK(button && IsWindowEnabled(button) && IsWindowVisible(button));
  ParkPointer();
  if (!PressAccessKey(scene.tavikWindow(), 'k')) return nullptr;
  HWND menu = nullptr;
  e2e::WaitUntil([&] { return (menu = e2e::VisiblePopupMenu(scene.tavik().Id())) != nullptr; },
                 5000);
  return menu;
}

// The open pop-up `menu` looks exactly like `expected` and unlike each of `others`.
void CheckPopupShows(HWND menu, const Picture& expected, const std::vector<std::string>& entries,
                     const std::vector<const Picture*>& others) {
  const std::optional<Picture> seen = SettledPictureOf(menu);
  REQUIRE(seen.has_value());
  std::printf("pop-up %ldx%ld, a pop-up of %s is %ldx%ld\n", seen->width, seen->height,
              Joined(entries).c_str(), expected.width, expected.height);
  CHECK(*seen == expected);
  for (const Picture* other : others) CHECK(!(*seen == *other));
}

}  // namespace

// A new reason list made in the editor: typed with a refused double quote on the way, added,
// saved through the real Save dialog under a name typed without its extension, and then the
// reason's short name in the "&Kick" pop-up, whose choice kicks with the reason's text.
void ReasonEditor(Scene& scene) {
  ParkPointer();
  const std::optional<Picture> noListPicture = PlainPopupPicture(kNoListEntries);
  const std::optional<Picture> floodPicture = PlainPopupPicture(kFloodEntries);
  const std::optional<Picture> spamPicture = PlainPopupPicture(kSpamEntries);
  REQUIRE(noListPicture.has_value());
  REQUIRE(floodPicture.has_value());
  REQUIRE(spamPicture.has_value());
  // The comparison can tell them apart at all.
  REQUIRE(!(*noListPicture == *floodPicture));
  REQUIRE(!(*spamPicture == *floodPicture));

  const std::string typedName = e2e::TempFile("new reasons");
  ScratchFile saved(typedName + ".r");
  NoReasonList();
  REQUIRE(scene.StartAttached());
  TypeNick(scene, "bob");

  // No reason list yet: the pop-up holds only its way to the editor.
  HWND menu = OpenKickPopup(scene);
  REQUIRE(menu != nullptr);
  CheckPopupShows(menu, *noListPicture, kNoListEntries, {&*floodPicture});
  e2e::Tap(VK_ESCAPE);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));

  scene.ChooseFromMenuBar("PER");
  HWND editor = scene.WaitForWindow("Edit Reasons");
  REQUIRE(editor != nullptr);
  HWND list = e2e::FindChild(editor, "ListBox", nullptr);
  HWND reasonBox = e2e::NthChild(editor, "Edit", 0);
  HWND shortBox = e2e::NthChild(editor, "Edit", 1);
  REQUIRE(list != nullptr);
  REQUIRE(reasonBox != nullptr);
  REQUIRE(shortBox != nullptr);
  // txtReason is the one beside "Reason:", above txtShortName.
  CHECK(e2e::ScreenRectOf(reasonBox).top < e2e::ScreenRectOf(shortBox).top);
  CHECK(e2e::FindChild(editor, "Static", "Reason:") != nullptr);
  CHECK(e2e::FindChild(editor, "Static", "Short Name:") != nullptr);
  CHECK(e2e::ListBoxRows(list).empty());

  REQUIRE(ClickInto(editor, reasonBox));
  e2e::TypeText(kFloodText);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(reasonBox) == kFloodText; }, 3000));

  // A double quote is refused with a message, and the box keeps what it had.
  e2e::TypeText("\"");
  HWND refusal = WaitForMessageBox(scene, "Tavik cannot accept this character");
  CHECK(refusal != nullptr);
  if (refusal) {
    CHECK(e2e::FindChild(refusal, "Button", "OK") != nullptr);
    e2e::Tap(VK_RETURN);
    CHECK(e2e::WaitUntil([&] { return !IsWindow(refusal) || !IsWindowVisible(refusal); }, 5000));
  }
  CHECK_EQ(e2e::TextOf(reasonBox), std::string(kFloodText));
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(editor) == reasonBox; }, 3000));

  e2e::Tap(VK_TAB);
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(editor) == shortBox; }, 3000));
  e2e::TypeText("Flood");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(shortBox) == "Flood"; }, 3000));

  REQUIRE(PressAccessKey(editor, 'a'));
  const std::vector<std::string> row = {"FLOODING THE ROOM, STOP"};
  CHECK(e2e::WaitUntil([&] { return e2e::ListBoxRows(list) == row; }, 5000));
  std::printf("the editor's rows: %s\n", Joined(e2e::ListBoxRows(list)).c_str());
  CHECK(e2e::TextOf(reasonBox).empty());
  CHECK(e2e::TextOf(shortBox).empty());

  // "&File" → "&Save": the real Save dialog, a full path typed without the extension.
  REQUIRE(SaveThroughDialog(scene, editor, 's', typedName));
  CHECK(e2e::WaitUntil([&] { return e2e::FileExists(saved.path); }, 10000));
  CHECK(!e2e::FileExists(typedName));
  // A new list whose characters all fit the code page is written in it, as earlier versions
  // wrote every list: no UTF-8 mark.
  CHECK_EQ(e2e::ReadWholeFile(saved.path),
           std::string("\"Flooding the room, stop\",\"Flood\"\r\n"));
  CHECK_EQ(e2e::ReadSetting("Vardex", "Reason", "Lists").value_or("<absent>"), saved.path);

  // Esc presses "C&lose", the window's cancel button; saved, the list closes without a
  // question.
  REQUIRE(e2e::BringToFront(editor));
  e2e::Tap(VK_ESCAPE);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(editor); }, 5000));
  CHECK(!e2e::FindTopLevel("Edit Reasons", scene.tavik().Id()));
  CHECK(!WaitForMessageBox(scene, "Do you want to save the new list?", 1000));
  CHECK(scene.Transcript().empty());

  // The next opening of the pop-up shows the new list.
  menu = OpenKickPopup(scene);
  REQUIRE(menu != nullptr);
  CheckPopupShows(menu, *floodPicture, kFloodEntries, {&*noListPicture, &*spamPicture});
  // Opened by the keyboard, nothing is highlighted yet: the first Down lands on entry 1.
  e2e::Tap(VK_DOWN);
  e2e::Tap(VK_RETURN);
  CHECK(e2e::WaitUntil([&] { return !IsWindowVisible(menu); }, 5000));

  const std::string kick = std::string("/kick bob ") + kFloodText;
  const auto lines = SettledTranscript(scene, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), kick);
  CHECK_EQ(CountOf(lines, kick), static_cast<size_t>(1));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// A new list with a row added by Enter, closed by the frame: the editor asks whether to save it.
// Cancel keeps it open with its row; No closes it and writes nothing.
void EditorClose(Scene& scene) {
  NoReasonList();
  REQUIRE(scene.StartTavik() != nullptr);
  const std::string folder = scene.TavikFolder();
  const std::vector<std::string> listsBefore = e2e::FilesIn(folder, "*.r");

  scene.ChooseFromMenuBar("PER");
  HWND editor = scene.WaitForWindow("Edit Reasons");
  REQUIRE(editor != nullptr);
  HWND list = e2e::FindChild(editor, "ListBox", nullptr);
  HWND reasonBox = e2e::NthChild(editor, "Edit", 0);
  REQUIRE(list != nullptr);
  REQUIRE(reasonBox != nullptr);
  REQUIRE(ClickInto(editor, reasonBox));
  e2e::TypeText("No spam");
  e2e::Tap(VK_TAB);
  e2e::TypeText("Spam");
  // Enter in the short name's box presses "&Add", the default button: the row is added, both
  // boxes empty, and the window stays.
  HWND shortBox = e2e::NthChild(editor, "Edit", 1);
  REQUIRE(shortBox != nullptr);
  REQUIRE(e2e::WaitUntil([&] { return e2e::TextOf(shortBox) == "Spam"; }, 3000));
  e2e::Tap(VK_RETURN);
  const std::vector<std::string> row = {"NO SPAM"};
  REQUIRE(e2e::WaitUntil([&] { return e2e::ListBoxRows(list) == row; }, 5000));
  CHECK(e2e::TextOf(reasonBox).empty());
  CHECK(e2e::TextOf(shortBox).empty());
  CHECK(IsWindow(editor) && IsWindowVisible(editor));

  const std::string question = "Do you want to save the new list?";
  REQUIRE(e2e::BringToFront(editor));
  AltF4();
  HWND box = WaitForMessageBox(scene, question);
  REQUIRE(box != nullptr);
  CHECK(e2e::FindChild(box, "Button", "&Yes") != nullptr);
  CHECK(e2e::FindChild(box, "Button", "&No") != nullptr);
  CHECK(e2e::FindChild(box, "Button", "Cancel") != nullptr);
  e2e::Tap(VK_ESCAPE);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000));
  // Cancelled: still open, the row still there.
  e2e::WaitUntil([&] { return !IsWindow(editor); }, 1500);
  CHECK(IsWindow(editor) && IsWindowVisible(editor));
  CHECK(e2e::ListBoxRows(list) == row);

  REQUIRE(e2e::BringToFront(editor));
  AltF4();
  box = WaitForMessageBox(scene, question);
  REQUIRE(box != nullptr);
  e2e::Letter('n');
  CHECK(e2e::WaitUntil([&] { return !IsWindow(editor); }, 5000));
  CHECK(!e2e::FindTopLevel("Edit Reasons", scene.tavik().Id()));
  CHECK(!e2e::WaitForDialog(scene.tavik().Id(), 1000));
  // Nothing written: no list file anywhere near, and no list set up.
  CHECK(e2e::FilesIn(folder, "*.r") == listsBefore);
  CHECK(!e2e::ReadSetting("Vardex", "Reason", "Lists").has_value());
}

// "&G Msg" opens the global message window; Enter sends the text in capitals to the chosen
// audience and leaves the window open with an empty box, ready for the next.
void GlobalMessage(Scene& scene) {
  REQUIRE(scene.StartAttached());
  REQUIRE(scene.PanelButton("&G Msg") != nullptr);
  REQUIRE(PressAccessKey(scene.tavikWindow(), 'g'));
  HWND window = scene.WaitForWindow("Global Message");
  REQUIRE(window != nullptr);
  HWND text = e2e::FindChild(window, "Edit", nullptr);
  HWND audience = e2e::FindChild(window, "ComboBox", nullptr);
  REQUIRE(text != nullptr);
  REQUIRE(audience != nullptr);
  CHECK(e2e::FindChild(window, "Button", "&Send") != nullptr);
  CHECK_EQ(e2e::TextOf(audience), std::string("Friends/Ops/Owners"));
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(window) == text; }, 5000));

  e2e::TypeText("hello all");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text) == "hello all"; }, 3000));
  e2e::Tap(VK_RETURN);
  const std::string first = "/msg 'opfw' (*)GLOBAL MESSAGE TO FRIENDS, OPS & OWNERS(*): HELLO ALL";
  auto lines = SettledTranscript(scene, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), first);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text).empty(); }, 5000));
  CHECK(IsWindow(window) && IsWindowVisible(window));

  // "Owners", two down from the first audience, chosen in the box with the arrow keys.
  REQUIRE(TabTo(window, audience));
  e2e::Tap(VK_DOWN);
  e2e::Tap(VK_DOWN);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(audience) == "Owners"; }, 3000));
  REQUIRE(TabTo(window, text));
  e2e::TypeText("second");
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text) == "second"; }, 3000));
  e2e::Tap(VK_RETURN);
  lines = SettledTranscript(scene, 2);
  CHECK_EQ(lines.size(), static_cast<size_t>(2));
  CHECK_EQ(LineAt(lines, 1), std::string("/msg 'w' (*)GLOBAL MESSAGE TO OWNERS(*): SECOND"));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text).empty(); }, 5000));
  CHECK(IsWindow(window) && IsWindowVisible(window));
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(scene.box()).empty(); }, 5000));
}

// "&Cmds" → "&Set Topic": the topic typed with blanks around it goes out as typed, and the
// window closes.
void Topic(Scene& scene) {
  REQUIRE(scene.StartAttached());
  scene.ChooseFromMenuBar("CS");
  HWND window = scene.WaitForWindow("New Topic");
  REQUIRE(window != nullptr);
  HWND text = e2e::FindChild(window, "Edit", nullptr);
  REQUIRE(text != nullptr);
  CHECK(e2e::FindChild(window, "Button", "&Set") != nullptr);
  CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(window) == text; }, 5000));

  const std::string typed = "  Welcome  ";
  e2e::TypeText(typed);
  CHECK(e2e::WaitUntil([&] { return e2e::TextOf(text) == typed; }, 3000));
  e2e::Tap(VK_RETURN);
  const auto lines = SettledTranscript(scene, 1);
  CHECK_EQ(lines.size(), static_cast<size_t>(1));
  CHECK_EQ(LineAt(lines, 0), std::string("/Topic ") + typed);
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
  CHECK(!e2e::FindTopLevel("New Topic", scene.tavik().Id()));
}

}  // namespace cases
