// The Windows renderer checked on real windows and its own message loop (run through Wine
// here), with the portable ui model and nothing else of the program: a fault reported or an
// exception thrown by a handler ends the program with exit code 3; the echo rule (the
// operator's change reaches the model once, and what a handler makes of it shows in the
// window); the one release queue; when a form's activation is raised; the monitors' work areas;
// text in other scripts through the windows, the clipboard and the font. The operator's typing,
// pasting and clicks in text boxes and lists (platform_check_ui_input.cpp) and the open and save
// dialogs (platform_check_ui_files.cpp) have files of their own.
// Some cases need a second process (this program started again): one that quits, and one that
// owns a window of another program.
#include <windows.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"
#include "run_self.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "win32/fault.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

namespace ui {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

}  // namespace ui

namespace {

const char* const kForeignCaption = "Tavik check: another program's window";

class PanelForm : public ui::Form {
 public:
  explicit PanelForm(const std::string& name) : ui::Form(name, name, {1200, 1200, 5400, 4200}) {
    onActivate = [this] { ++activations; };
  }
  ui::TextBox txtName{*this, "txtName", {120, 120, 2400, 300}};
  ui::CheckBox chkKeep{*this, "chkKeep", "&Keep", {120, 600, 2400, 300}};
  ui::ListBox lstNames{*this, "lstNames", {120, 1000, 2400, 1200}};
  ui::Button cmdGo{*this, "cmdGo", "&Go", {2700, 120, 1200, 375}};
  ui::MenuItem mnuList{*this, "mnuList", "&List"};
  int activations = 0;
};

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The `nth` child of `parent` of window class `className`.
HWND ChildOfClass(HWND parent, const char* className, int nth = 0) {
  HWND child = nullptr;
  for (int i = 0; i <= nth; ++i) {
    child = FindWindowExA(parent, child, className, nullptr);
    if (!child) return nullptr;
  }
  return child;
}

std::string TextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void Settle(win32::Win32Host& host) {
  for (int i = 0; i < 5; ++i) {
    host.DoEvents();
    Sleep(10);
  }
}

// Child: shows a form, optionally reports a fault, and quits from a handler the way End does:
// the window goes at once, the handler returns, the loop ends and the exit code comes back.
int QuitChild(bool fault) {
  win32::Win32Host host(Instance());
  PanelForm form("frmQuit");
  bool goneInHandler = false;
  form.cmdGo.onClick = [&] {
    HWND window = host.WindowOf(form);
    if (fault) win32::ReportFault("platform_check_ui", "a fault on purpose");
    host.Quit();
    host.Wait(50);  // returns at once: nothing is handled any more
    goneInHandler = !IsWindow(window);
  };
  host.Show(form);
  PostMessageA(ChildOfClass(host.WindowOf(form), "Button", 1), BM_CLICK, 0, 0);
  const int code = host.Run();
  return goneInHandler ? code : 99;
}

// Child: a window of another program, alive until the parent is done with it.
int ForeignChild(const char* doneEvent) {
  HANDLE done = OpenEventA(SYNCHRONIZE, FALSE, doneEvent);
  if (!done) return 2;
  HWND window = CreateWindowExA(0, "STATIC", kForeignCaption, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                nullptr, nullptr, Instance(), nullptr);
  if (!window) return 3;
  SetForegroundWindow(window);
  for (;;) {
    if (MsgWaitForMultipleObjects(1, &done, FALSE, 60000, QS_ALLINPUT) != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  DestroyWindow(window);
  return 0;
}

void CheckFaultsAndExitCode() {
  {
    win32::Win32Host host(Instance());
    CHECK_EQ(host.Run(), 0);
    // Code without a host reports through the hook the host registered.
    win32::ReportFault("platform_check_ui", "a fault on purpose");
    CHECK_EQ(host.Run(), 3);
  }
  {
    win32::Win32Host host(Instance());
    CHECK_EQ(host.Run(), 0);
    host.Report("a fault on purpose");
    CHECK_EQ(host.Run(), 3);
  }
  // The host that went unregistered itself: a fault now reaches only the debugger output.
  win32::ReportFault("platform_check_ui", "reported with no host");
  {
    win32::Win32Host host(Instance());
    CHECK_EQ(host.Run(), 0);
  }
  CHECK_EQ(e2e::RunSelf("--quit-clean"), static_cast<DWORD>(0));
  CHECK_EQ(e2e::RunSelf("--quit-after-fault"), static_cast<DWORD>(3));
}

void CheckThrowingHandler() {
  win32::Win32Host host(Instance());
  PanelForm form("frmThrow");
  int clicks = 0;
  form.cmdGo.onClick = [&] {
    ++clicks;
    throw std::runtime_error("a handler failed on purpose");
  };
  host.Show(form);
  HWND button = ChildOfClass(host.WindowOf(form), "Button", 1);
  REQUIRE(button != nullptr && TextOf(button) == "&Go");
  SendMessageA(button, BM_CLICK, 0, 0);  // the exception must not come out here
  CHECK_EQ(clicks, 1);
  CHECK(host.IsLoaded(form));
  host.Unload(form);
  CHECK_EQ(host.Run(), 3);
}

// The shown panel's window and its edit, check box and list windows.
struct Panel {
  HWND hwnd, edit, check, list;
};
Panel PanelWindows(win32::Win32Host& host, const ui::Form& form) {
  HWND hwnd = host.WindowOf(form);
  return {hwnd, ChildOfClass(hwnd, "Edit"), ChildOfClass(hwnd, "Button", 0),
          ChildOfClass(hwnd, "ListBox")};
}

void CheckEchoes() {
  win32::Win32Host host(Instance());
  PanelForm form("frmEcho");
  int changes = 0;
  form.txtName.onChange = [&] { ++changes; };
  host.Show(form);
  Settle(host);
  const auto [hwnd, edit, check, list] = PanelWindows(host, form);
  REQUIRE(edit && check && list && TextOf(check) == "&Keep");

  // From code to the window, and from the window (the operator's typing) to the model: each
  // change reaches the other side once.
  form.txtName.SetText("alice");
  CHECK_EQ(TextOf(edit), std::string("alice"));
  CHECK_EQ(changes, 1);
  SetWindowTextA(edit, "bob");
  CHECK_EQ(form.txtName.Text(), std::string("bob"));
  CHECK_EQ(changes, 2);
  // A handler that changes what was typed: the window shows what the model kept.
  form.txtName.onChange = [&] {
    ++changes;
    std::string upper = form.txtName.Text();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    form.txtName.SetText(upper);
  };
  SetWindowTextA(edit, "carol");
  CHECK_EQ(form.txtName.Text(), std::string("CAROL"));
  CHECK_EQ(TextOf(edit), std::string("CAROL"));

  // A click on the check box that its handler refuses: the mark follows the model.
  int clicks = 0;
  form.chkKeep.onClick = [&] {
    ++clicks;
    if (form.chkKeep.Value()) form.chkKeep.SetValue(false);
  };
  SendMessageA(check, BM_CLICK, 0, 0);
  CHECK_EQ(clicks, 2);
  CHECK(!form.chkKeep.Value());
  CHECK_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  form.chkKeep.onClick = nullptr;
  SendMessageA(check, BM_CLICK, 0, 0);
  CHECK(form.chkKeep.Value());
  CHECK_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));

  // The operator picks an item and the click handler moves the selection on.
  for (const char* item : {"a", "b", "c"}) form.lstNames.AddItem(item);
  form.lstNames.onClick = [&] {
    if (form.lstNames.ListIndex() == 1) form.lstNames.SetListIndex(2);
  };
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  CHECK_EQ(form.lstNames.ListIndex(), 2);
  CHECK_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LRESULT{2});

  // The operator moves the form; then code moves it.
  RECT r{};
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, nullptr, r.left + 30, r.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetWindowRect(hwnd, &r);
  CHECK_EQ(form.Bounds(), win32::ToTwips(r));
  form.Move(2400, 1800);
  GetWindowRect(hwnd, &r);
  const RECT wanted = win32::ToPixels(form.Bounds());
  CHECK_EQ(r.left, wanted.left);
  CHECK_EQ(r.top, wanted.top);
  host.Unload(form);
  CHECK_EQ(host.Run(), 0);
}

void CheckReleaseQueue() {
  win32::Win32Host host(Instance());
  bool freed = false;
  host.ReleaseLater(std::shared_ptr<void>(&freed, [](bool* flag) { *flag = true; }));
  CHECK(!freed);
  CHECK_EQ(host.Run(), 0);  // no form is loaded: the loop turns once and frees the queue
  CHECK(freed);

  // Released inside a handler that unloads its own form: kept while the handler runs (even
  // across a DoEvents), freed once the loop turns.
  PanelForm form("frmQueue");
  bool freedInHandler = false;
  bool aliveInHandler = false;
  form.cmdGo.onClick = [&] {
    host.ReleaseLater(std::shared_ptr<void>(&freedInHandler, [](bool* flag) { *flag = true; }));
    host.DoEvents();
    aliveInHandler = !freedInHandler;
    host.Unload(form);
    aliveInHandler = aliveInHandler && !freedInHandler;
  };
  host.Show(form);
  HWND hwnd = host.WindowOf(form);
  PostMessageA(ChildOfClass(hwnd, "Button", 1), BM_CLICK, 0, 0);
  CHECK_EQ(host.Run(), 0);
  CHECK(aliveInHandler);
  CHECK(freedInHandler);
  CHECK(!IsWindow(hwnd));

  // A menu entry loaded and unloaded at run time: its peer goes through the queue, and the
  // bar is rebuilt without it.
  PanelForm menus("frmMenus");
  menus.mnuList.Load("mnuEntry", "Entry &1", 1);
  host.Show(menus);
  Settle(host);
  HWND menuWindow = host.WindowOf(menus);
  HMENU sub = GetSubMenu(GetMenu(menuWindow), 0);
  CHECK(sub != nullptr && GetMenuItemCount(sub) == 1);
  menus.mnuList.RemoveLoaded();
  Settle(host);
  CHECK(GetSubMenu(GetMenu(menuWindow), 0) != nullptr);  // not before the loop turns
  // The rebuild is later work queued before this one, so it has run when this runs.
  ui::LaterOwner checking;
  bool rebuilt = false;
  host.Later(checking, [&] {
    rebuilt = GetSubMenu(GetMenu(menuWindow), 0) == nullptr;
    host.Unload(menus);
  });
  CHECK_EQ(host.Run(), 0);
  CHECK(rebuilt);

  // The model releases a form that is still loaded (a window slot does): its window goes too,
  // once the loop turns.
  auto gone = std::make_shared<PanelForm>("frmGone");
  host.Show(*gone);
  HWND goneWindow = host.WindowOf(*gone);
  host.ReleaseLater(gone);
  gone.reset();
  CHECK(IsWindow(goneWindow));
  CHECK_EQ(host.Run(), 0);
  CHECK(!IsWindow(goneWindow));
}

// The later queue on real windows: work queued in a handler runs once the handler has returned
// (not in the event passes it makes), in order; the work of an owner that went first is
// dropped.
void CheckLaterQueue() {
  win32::Win32Host host(Instance());
  PanelForm form("frmLater");
  std::vector<std::string> ran;
  auto goes = std::make_unique<ui::LaterOwner>();
  ui::LaterOwner stays;
  bool ranInHandler = true;
  form.cmdGo.onClick = [&] {
    host.Later(stays, [&] { ran.push_back("first"); });
    host.Later(*goes, [&] { ran.push_back("its owner's"); });
    host.Later(stays, [&] {
      ran.push_back("last");
      host.Unload(form);
    });
    goes.reset();
    host.DoEvents();
    Sleep(20);
    host.DoEvents();
    ranInHandler = !ran.empty();
  };
  host.Show(form);
  PostMessageA(ChildOfClass(host.WindowOf(form), "Button", 1), BM_CLICK, 0, 0);
  CHECK_EQ(host.Run(), 0);
  CHECK(!ranInHandler);
  CHECK_EQ(ran.size(), static_cast<size_t>(2));
  CHECK(ran == (std::vector<std::string>{"first", "last"}));
}

void CheckActivation() {
  win32::Win32Host host(Instance());
  PanelForm first("frmFirst");
  PanelForm second("frmSecond");
  host.Show(first);
  Settle(host);
  CHECK_EQ(first.activations, 1);  // shown
  host.Show(second);
  Settle(host);
  CHECK_EQ(second.activations, 1);
  CHECK_EQ(first.activations, 1);
  HWND firstWindow = host.WindowOf(first);
  HWND secondWindow = host.WindowOf(second);
  // From one of our windows to another.
  SetActiveWindow(firstWindow);
  Settle(host);
  CHECK_EQ(GetActiveWindow(), firstWindow);
  CHECK_EQ(first.activations, 2);
  SetActiveWindow(secondWindow);
  Settle(host);
  CHECK_EQ(second.activations, 2);
  CHECK_EQ(first.activations, 2);

  // Another program takes the foreground, and the operator comes back: not an activation.
  const std::string doneName =
      "Local\\TavikCheckForeignDone." + std::to_string(GetCurrentProcessId());
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, doneName.c_str());
  PROCESS_INFORMATION child{};
  REQUIRE(done && e2e::RunSelf("--foreign-window " + doneName, &child) == 0);
  HWND foreign = nullptr;
  for (int i = 0; i < 600 && GetForegroundWindow() != foreign; ++i) {
    if (!foreign) foreign = FindWindowA(nullptr, kForeignCaption);
    Settle(host);
  }
  DWORD foreignProcess = 0;
  if (foreign) GetWindowThreadProcessId(foreign, &foreignProcess);
  REQUIRE(foreign != nullptr && foreignProcess == child.dwProcessId);
  REQUIRE(GetForegroundWindow() == foreign);
  SetForegroundWindow(firstWindow);
  Settle(host);
  CHECK_EQ(GetActiveWindow(), firstWindow);
  CHECK_EQ(first.activations, 2);
  // The same decision as the window that lost the activation tells it, once more with each
  // kind of window: another program's, none at all, and one of ours.
  SendMessageA(firstWindow, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(foreign));
  CHECK_EQ(first.activations, 2);
  SendMessageA(firstWindow, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  CHECK_EQ(first.activations, 2);
  SendMessageA(firstWindow, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(secondWindow));
  CHECK_EQ(first.activations, 3);
  SetEvent(done);
  WaitForSingleObject(child.hProcess, 60000);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  CloseHandle(done);

  // Hidden and shown again: shown is an activation again.
  first.SetVisible(false);
  Settle(host);
  host.Show(first);
  Settle(host);
  CHECK_EQ(first.activations, 4);
  host.Unload(first);
  host.Unload(second);
  CHECK_EQ(host.Run(), 0);
}

void CheckWorkAreas() {
  win32::Win32Host host(Instance());
  const std::vector<ui::Rect> areas = host.WorkAreas();
  CHECK_EQ(areas.size(), static_cast<size_t>(GetSystemMetrics(SM_CMONITORS)));
  RECT primary{};
  REQUIRE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0));
  REQUIRE(!areas.empty());
  CHECK_EQ(areas.front(), win32::ToTwips(primary));
  CHECK(areas.front().width > 0 && areas.front().height > 0);
}

}  // namespace

std::wstring WideTextOf(HWND hwnd) {
  wchar_t text[256] = {};
  const int got = GetWindowTextW(hwnd, text, 256);
  return std::wstring(text, got > 0 ? static_cast<size_t>(got) : 0);
}

// Texts in other scripts reach the windows as UTF-16 and come back as UTF-8, the selection is
// counted in the window's units, the clipboard holds Unicode text and the controls use the
// system's message font. Expected values are written out, not converted by the code under test.
void CheckUnicode() {
  win32::Win32Host host(Instance());
  PanelForm form("frmUnicode");
  form.SetCaption("\xD0\x9F\xD0\xB0\xD0\xBD\xD0\xB5\xD0\xBB\xD1\x8C");   // "Панель"
  form.chkKeep.SetCaption("&\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");  // "&مرحبا"
  host.Show(form);
  Settle(host);
  const auto [hwnd, edit, check, list] = PanelWindows(host, form);
  REQUIRE(hwnd && edit && check && list);
  CHECK(IsWindowUnicode(hwnd) && IsWindowUnicode(edit));
  CHECK(WideTextOf(hwnd) == L"\u041F\u0430\u043D\u0435\u043B\u044C");
  CHECK(WideTextOf(check) == L"&\u0645\u0631\u062D\u0628\u0627");

  form.txtName.SetText("\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80");  // "你好 😀"
  CHECK(WideTextOf(edit) == L"\u4F60\u597D \xD83D\xDE00");
  form.txtName.SelectAll();  // eleven bytes of UTF-8: the whole of the five units
  DWORD start = 9, end = 9;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  CHECK_EQ(start, DWORD{0});
  CHECK_EQ(end, DWORD{5});
  // The operator types Cyrillic: the model holds its UTF-8.
  SetWindowTextW(edit, L"\u0416\u0443\u043A");  // "Жук"
  CHECK_EQ(form.txtName.Text(), std::string("\xD0\x96\xD1\x83\xD0\xBA"));

  form.lstNames.AddItem("\xF0\x9F\x8E\x89 party");  // "🎉 party"
  wchar_t item[64] = {};
  CHECK_EQ(SendMessageW(list, LB_GETTEXTLEN, 0, 0), LRESULT{8});
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
  CHECK(std::wstring(item) == L"\xD83C\xDF89 party");

  host.SetClipboardText("\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80");
  std::wstring clipped;
  if (OpenClipboard(nullptr)) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        clipped = text;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  CHECK(clipped == L"\u0416\u0443\u043A \xD83D\xDE00");

  // The face Windows links other scripts to: the message font's.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  REQUIRE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  LOGFONTW used{};
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  REQUIRE(font && GetObjectW(font, sizeof used, &used) == sizeof used);
  CHECK(std::wstring(used.lfFaceName) == std::wstring(metrics.lfMessageFont.lfFaceName));
  CHECK(std::wstring(used.lfFaceName) != L"MS Shell Dlg");

  host.Unload(form);
  CHECK_EQ(host.Run(), 0);
}

void CheckTextInput();
void CheckFileDialogs();

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--quit-clean") return QuitChild(false);
  if (mode == "--quit-after-fault") return QuitChild(true);
  if (mode == "--foreign-window" && argc == 3) return ForeignChild(argv[2]);
  try {
    CheckFaultsAndExitCode();
    CheckThrowingHandler();
    CheckEchoes();
    CheckReleaseQueue();
    CheckLaterQueue();
    CheckActivation();
    CheckWorkAreas();
    CheckUnicode();
    CheckTextInput();
    CheckFileDialogs();
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  return check::Summary("platform_check_ui");
}
