// The renderer's text boxes and lists under the operator's own input (SendInput keys, the
// clipboard and Ctrl+V, Tab and clicks): key and paste handlers that discard or change what
// arrives, select-on-focus, a handler with a message box of its own that unloads its form, and
// a long list that keeps its scroll position while its rows change.
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "driver.h"
#include "ui/control.h"
#include "ui/form.h"
#include "win32/ui/win32_host.h"

namespace {

class InputForm : public ui::Form {
 public:
  InputForm() : ui::Form("frmInput", "Input check", {1200, 1200, 6000, 4800}) {}
  ui::TextBox txtFirst{*this, "txtFirst", {120, 120, 3000, 300}};
  ui::TextBox txtSecond{*this, "txtSecond", {120, 600, 3000, 300}};
  ui::ListBox lstRows{*this, "lstRows", {120, 1080, 3000, 1500}};
  ui::Button cmdGo{*this, "cmdGo", "&Go", {3300, 120, 1200, 375}};
};

// The form's windows, in the order the form makes them.
struct Windows {
  HWND form, first, second, list;
};
Windows WindowsOf(win32::Win32Host& host, const ui::Form& form) {
  HWND hwnd = host.WindowOf(form);
  HWND first = FindWindowExW(hwnd, nullptr, L"Edit", nullptr);
  return {hwnd, first, first ? FindWindowExW(hwnd, first, L"Edit", nullptr) : nullptr,
          FindWindowExW(hwnd, nullptr, L"ListBox", nullptr)};
}

// Runs the host's own message handling until `done` holds or `ms` passed.
bool PumpUntil(win32::Win32Host& host, const std::function<bool()>& done, DWORD ms = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= ms) return false;
    host.DoEvents();
    Sleep(10);
  }
  return true;
}
void Pump(win32::Win32Host& host, DWORD ms = 150) {
  PumpUntil(
      host, [] { return false; }, ms);
}

std::wstring WindowTextW(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 99;
  DWORD end = 99;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void ClipboardHolds(const std::wstring* text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (text) {
    const size_t bytes = (text->size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (void* data = memory ? GlobalLock(memory) : nullptr) {
      memcpy(data, text->c_str(), bytes);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void CtrlKey(WORD key) {
  e2e::KeyDown(VK_CONTROL);
  e2e::Tap(key);
  e2e::KeyUp(VK_CONTROL);
}

// The form in front, so that injected input reaches it.
bool InFront(win32::Win32Host& host, HWND form) {
  return PumpUntil(host, [&] {
    if (GetForegroundWindow() != form) SetForegroundWindow(form);
    return GetForegroundWindow() == form;
  });
}

struct TypingCase {
  const char* what;
  std::function<void(char32_t&)> onKeyPress;  // none: the box has no handler
  std::function<void()> keys;
  std::string expected;  // in the model, as UTF-8
  std::wstring shown;    // in the window
};

void CheckTyping(win32::Win32Host& host, InputForm& form, const Windows& w) {
  const auto noQuote = [](char32_t& key) {
    if (key == U'"') key = 0;
  };
  const std::vector<TypingCase> cases = {
      {"a discarded quote", noQuote, [] { e2e::TypeText("a\"b"); }, "ab", L"ab"},
      {"no handler keeps the quote", nullptr, [] { e2e::TypeText("a\"b"); }, "a\"b", L"a\"b"},
      {"Backspace past a handler", noQuote,
       [] {
         e2e::TypeText("xy\"z");
         e2e::Tap(VK_BACK);
       },
       "xy", L"xy"},
      {"a changed key",
       [](char32_t& key) {
         if (key == U'a') key = U'A';
       },
       [] { e2e::TypeText("banana"); }, "bAnAnA", L"bAnAnA"},
      {"changed into a pair",
       [](char32_t& key) {
         if (key == U'*') key = U'\U0001F600';
       },
       [] { e2e::TypeText("a*b"); },
       "a\xF0\x9F\x98\x80"
       "b",
       L"a\xD83D\xDE00"
       L"b"},
      {"a key in another script",
       [](char32_t& key) {
         if (key == U'\u044A') key = 0;
       },
       [] { e2e::TypeUnicode("\xD0\xB6\xD1\x8A\xD1\x83\xD0\xBA"); },  // "жъук"
       "\xD0\xB6\xD1\x83\xD0\xBA", L"\u0436\u0443\u043A"},
      {"a pair passes unjudged", [](char32_t& key) { key = 0; },
       [] {
         e2e::TypeText("ab");
         e2e::TypeUnicode("\xF0\x9F\x8E\x89");
       },
       "\xF0\x9F\x8E\x89", L"\xD83C\xDF89"},
  };
  for (const TypingCase& row : cases) {
    form.txtFirst.SetText("");
    form.txtFirst.onKeyPress = row.onKeyPress;
    form.txtFirst.SetFocus();
    Pump(host, 50);
    row.keys();
    PumpUntil(host, [&] { return WindowTextW(w.first) == row.shown; });
    Pump(host);
    check::Record(WindowTextW(w.first) == row.shown, __FILE__, __LINE__,
                  std::string(row.what) + ": the window's text");
    check::RecordEqual(form.txtFirst.Text(), row.expected, __FILE__, __LINE__, row.what,
                       "the model's text");
  }
  form.txtFirst.onKeyPress = nullptr;
}

struct PasteCase {
  const char* what;
  std::function<void(std::string&)> onPaste;  // none: the box has no handler
  std::wstring clipboard;
  std::string handed;  // what the handler is given, as UTF-8
  std::string expected;
  std::wstring shown;
};

void CheckPasting(win32::Win32Host& host, InputForm& form, const Windows& w) {
  const auto keep = [](std::string&) {};
  const std::vector<PasteCase> cases = {
      {"quotes taken out", [](std::string& text) { std::erase(text, '"'); }, L"x\"y", "x\"y", "xy",
       L"xy"},
      {"another script, exactly", keep, L"\u0416\u0443\u043A \u4F60\u597D \xD83D\xDE00",
       "\xD0\x96\xD1\x83\xD0\xBA \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80",
       "\xD0\x96\xD1\x83\xD0\xBA \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80",
       L"\u0416\u0443\u043A \u4F60\u597D \xD83D\xDE00"},
      {"no handler", nullptr, L"x\"y", "", "x\"y", L"x\"y"},
      {"lines made one",
       [](std::string& text) {
         for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
       },
       L"one\r\ntwo", "one\r\ntwo", "one two", L"one two"},
      {"a single line takes the first line", keep, L"one\r\ntwo", "one\r\ntwo", "one", L"one"},
      {"the handler pastes nothing", [](std::string& text) { text.clear(); }, L"gone", "gone", "",
       L""},
  };
  for (const PasteCase& row : cases) {
    std::string handed;
    form.txtFirst.SetText("");
    form.txtFirst.onPaste = nullptr;
    if (row.onPaste) {
      form.txtFirst.onPaste = [&](std::string& text) {
        handed = text;
        row.onPaste(text);
      };
    }
    ClipboardHolds(&row.clipboard);
    form.txtFirst.SetFocus();
    Pump(host, 50);
    CtrlKey('V');
    PumpUntil(host, [&] { return WindowTextW(w.first) == row.shown; });
    Pump(host);
    check::Record(WindowTextW(w.first) == row.shown, __FILE__, __LINE__,
                  std::string(row.what) + ": the window's text");
    check::RecordEqual(form.txtFirst.Text(), row.expected, __FILE__, __LINE__, row.what,
                       "the model's text");
    check::RecordEqual(handed, row.handed, __FILE__, __LINE__, row.what, "what the handler got");
  }

  // The filtered paste is one step of undo, as a plain paste is.
  form.txtFirst.onPaste = [](std::string& text) { std::erase(text, '"'); };
  form.txtFirst.SetText("ab");
  SendMessageW(w.first, EM_SETSEL, 2, 2);
  SendMessageW(w.first, EM_EMPTYUNDOBUFFER, 0, 0);
  const std::wstring quoted = L"x\"y";
  ClipboardHolds(&quoted);
  CtrlKey('V');
  CHECK(PumpUntil(host, [&] { return WindowTextW(w.first) == L"abxy"; }));
  CtrlKey('Z');
  CHECK(PumpUntil(host, [&] { return WindowTextW(w.first) == L"ab"; }));
  CHECK_EQ(form.txtFirst.Text(), std::string("ab"));

  // Nothing to paste: the handler is not asked and the text stays.
  int asked = 0;
  form.txtFirst.onPaste = [&](std::string&) { ++asked; };
  ClipboardHolds(nullptr);
  CtrlKey('V');
  Pump(host, 300);
  CHECK_EQ(asked, 0);
  CHECK(WindowTextW(w.first) == L"ab");
  // A read-only box takes no paste, and its handler is not asked either.
  form.txtFirst.readOnly = true;
  form.txtFirst.SetText("locked");
  ClipboardHolds(&quoted);
  CtrlKey('V');
  Pump(host, 300);
  CHECK_EQ(asked, 0);
  CHECK(WindowTextW(w.first) == L"locked");
  form.txtFirst.readOnly = false;
  form.txtFirst.SetText("");
  form.txtFirst.onPaste = nullptr;
}

void CheckSelectOnFocus(win32::Win32Host& host, InputForm& form, const Windows& w) {
  form.txtSecond.SetText("hello");
  form.txtSecond.selectOnFocus = true;
  form.txtFirst.SetFocus();
  SendMessageW(w.second, EM_SETSEL, 1, 1);
  Pump(host, 50);
  e2e::Tap(VK_TAB);
  CHECK(PumpUntil(host, [&] { return GetFocus() == w.second; }));
  CHECK(SelectionOf(w.second) == std::make_pair(DWORD{0}, DWORD{5}));

  // A click into the box: the caret goes where the click was, unless the box selects all.
  RECT r{};
  GetWindowRect(w.second, &r);
  for (const bool selects : {true, false}) {
    form.txtSecond.selectOnFocus = selects;
    form.txtFirst.SetFocus();
    SendMessageW(w.second, EM_SETSEL, 1, 1);
    Pump(host, 50);
    // Apart from the last click in place and time, so that it is no double click.
    const int x = selects ? (2 * r.left + r.right) / 3 : (r.left + 2 * r.right) / 3;
    e2e::ClickAt(POINT{x, (r.top + r.bottom) / 2});
    CHECK(PumpUntil(host, [&] { return GetFocus() == w.second; }));
    Pump(host);
    const auto [start, end] = SelectionOf(w.second);
    if (selects) {
      CHECK(start == 0 && end == 5);
    } else {
      CHECK(start == end);
    }
  }
  form.txtSecond.selectOnFocus = false;
}

// The handler shows a message box (answered by the operator's Enter, from another thread here)
// and unloads its own form before the key comes back to the box.
void CheckHandlerThatUnloads() {
  win32::Win32Host host(GetModuleHandleW(nullptr));
  InputForm form;
  ui::MsgResult answer = ui::MsgResult::Cancel;
  form.txtFirst.onKeyPress = [&](char32_t& key) {
    answer = host.MsgBox("No quotes, please", ui::MsgButtons::Ok, ui::MsgIcon::Exclamation,
                         "Input check");
    host.Unload(form);
    key = U'!';
  };
  host.Show(form);
  const Windows w = WindowsOf(host, form);
  REQUIRE(w.first && InFront(host, w.form));
  form.txtFirst.SetFocus();
  std::thread answering([] {
    HWND box = nullptr;
    e2e::WaitUntil(
        [&] {
          for (HWND dialog : e2e::TopLevelsOf(GetCurrentProcessId(), "#32770")) {
            if (IsWindowVisible(dialog)) box = dialog;
          }
          return box != nullptr;
        },
        10000);
    if (!box) return;
    e2e::BringToFront(box);
    e2e::Tap(VK_RETURN);
    // Should Enter not have reached it, the box must still go, or the check would hang.
    if (!e2e::WaitUntil([&] { return !IsWindow(box); }, 5000)) {
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  });
  Pump(host, 50);
  e2e::TypeText("\"");
  PumpUntil(
      host, [&] { return !host.IsLoaded(form); }, 15000);
  answering.join();
  CHECK(answer == ui::MsgResult::Ok);
  CHECK(!host.IsLoaded(form));
  CHECK(!IsWindow(w.first));
  CHECK_EQ(form.txtFirst.Text(), std::string());
  CHECK_EQ(host.Run(), 0);  // no fault on the way

  InputForm pasting;
  bool pasted = false;
  pasting.txtSecond.onPaste = [&](std::string& text) {
    pasted = true;
    host.Unload(pasting);
    text = "after";
  };
  host.Show(pasting);
  const Windows p = WindowsOf(host, pasting);
  REQUIRE(p.second && InFront(host, p.form));
  pasting.txtSecond.SetFocus();
  const std::wstring text = L"before";
  ClipboardHolds(&text);
  Pump(host, 50);
  CtrlKey('V');
  PumpUntil(host, [&] { return !host.IsLoaded(pasting); });
  CHECK(pasted);
  CHECK(!host.IsLoaded(pasting));
  CHECK_EQ(pasting.txtSecond.Text(), std::string());
  CHECK_EQ(host.Run(), 0);
}

void CheckListScroll(win32::Win32Host& host, InputForm& form, const Windows& w) {
  for (int i = 0; i < 200; ++i) form.lstRows.AddItem("row " + std::to_string(i));
  form.lstRows.SetFocus();
  Pump(host, 50);
  // The operator goes to the end, then a few pages back up. (With nothing selected yet, Wine's
  // list takes End to the first row: Home comes first.)
  e2e::Tap(VK_HOME);
  e2e::Tap(VK_END);
  for (int i = 0; i < 3; ++i) e2e::Tap(VK_PRIOR);
  PumpUntil(host, [&] { return form.lstRows.ListIndex() > 0 && form.lstRows.ListIndex() < 199; });
  Pump(host);
  const LRESULT top = SendMessageW(w.list, LB_GETTOPINDEX, 0, 0);
  const int selected = form.lstRows.ListIndex();
  REQUIRE(top > 100 && selected > 100);
  CHECK_EQ(SendMessageW(w.list, LB_GETCURSEL, 0, 0), LRESULT{selected});

  form.lstRows.ReplaceItem(selected, "row edited");
  CHECK_EQ(SendMessageW(w.list, LB_GETTOPINDEX, 0, 0), top);
  CHECK_EQ(SendMessageW(w.list, LB_GETCURSEL, 0, 0), LRESULT{selected});
  wchar_t item[32] = {};
  SendMessageW(w.list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(item));
  CHECK(std::wstring(item) == L"row edited");
  form.lstRows.ReplaceItem(3, "far above");
  CHECK_EQ(SendMessageW(w.list, LB_GETTOPINDEX, 0, 0), top);
  form.lstRows.AddItem("one more");
  CHECK_EQ(SendMessageW(w.list, LB_GETTOPINDEX, 0, 0), top);
  CHECK_EQ(SendMessageW(w.list, LB_GETCOUNT, 0, 0), LRESULT{201});
  // Emptied and filled again from code, a list starts at its top.
  form.lstRows.Clear();
  form.lstRows.AddItem("only");
  CHECK_EQ(SendMessageW(w.list, LB_GETTOPINDEX, 0, 0), LRESULT{0});
}

}  // namespace

void CheckTextInput() {
  {
    win32::Win32Host host(GetModuleHandleW(nullptr));
    InputForm form;
    host.Show(form);
    const Windows w = WindowsOf(host, form);
    REQUIRE(w.form && w.first && w.second && w.list);
    REQUIRE(InFront(host, w.form));
    CheckTyping(host, form, w);
    CheckPasting(host, form, w);
    CheckSelectOnFocus(host, form, w);
    CheckListScroll(host, form, w);
    host.Unload(form);
    CHECK_EQ(host.Run(), 0);
  }
  CheckHandlerThatUnloads();
}
