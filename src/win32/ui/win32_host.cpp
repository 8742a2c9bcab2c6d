// The host's forms and loops: loading, showing (modeless and modal), unloading, the message
// loop, one DoEvents pass, the later queue, the session's end, Quit and the fault report.
// Everything released while a handler may still run in it (the window of an unloaded form, a
// menu entry's peer, the model's own forms) goes through the later queue, freed when no window
// procedure is on the stack.
#include "win32/ui/win32_host.h"

#include <algorithm>

// clang-format off
#include <commctrl.h>  // needs <windows.h>, which win32_host.h includes
// clang-format on

#include "win32/fault.h"
#include "win32/text.h"
#include "win32/ui/form_window.h"
#include "win32/ui/pictures.h"
#include "win32/ui/sleeping_wait.h"

namespace win32 {
namespace {

// The host's own message window: "the loop has work for later".
constexpr UINT kWakeMessage = WM_APP + 0x102;

}  // namespace

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance),
      menus_(*this,
             [this](ui::Form& form) {
               if (FormWindow* window = WindowFor(form)) window->ScheduleMenuRebuild();
             }),
      window_("Win32Host", L"Tavik host", MessageWindow::Kind::Hidden, this,
              &Win32Host::HandleOwnMessage) {
  SetFaultReporter([this](const std::string& what) { Report(what); });
  SetResourceInstance(instance);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  if (!FormWindow::RegisterWindowClass(instance))
    Report("the forms' window class was not registered");
  // Owner of the forms kept out of the taskbar: an owned window gets no taskbar button.
  hiddenOwner_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"Tavik", WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, instance, nullptr);
  if (!hiddenOwner_) Report("the forms' hidden owner window was not created");
  window_.Prepare();  // reported by Prepare
}

Win32Host::~Win32Host() {
  for (auto& entry : windows_) entry.second->Destroy();
  windows_.clear();
  later_.Clear();
  menus_.DetachAll();
  if (hiddenOwner_) DestroyWindow(hiddenOwner_);
  SetFaultReporter(nullptr);
}

FormWindow* Win32Host::WindowFor(const ui::Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

HWND Win32Host::WindowOf(const ui::Form& form) const {
  FormWindow* window = WindowFor(form);
  return window ? window->Hwnd() : nullptr;
}

bool Win32Host::IsLoaded(const ui::Form& form) const { return WindowFor(form) != nullptr; }

void Win32Host::Load(ui::Form& form) {
  if (quitting_ || IsLoaded(form)) return;
  auto window = std::make_unique<FormWindow>(*this, form);
  FormWindow* raw = window.get();
  windows_.emplace(&form, std::move(window));
  if (!raw->Create(hiddenOwner_)) {  // reported by Create
    Release(form);
    return;
  }
  form.RaiseLoad();
  // A form made visible before its window existed shows now.
  if (WindowFor(form) == raw && form.Visible()) raw->ShowAndActivate();
}

void Win32Host::Show(ui::Form& form, bool modal) {
  if (quitting_) return;
  Load(form);
  FormWindow* window = WindowFor(form);
  if (!window) return;
  if (!modal) {
    form.SetVisible(true);
    window->ShowAndActivate();
    return;
  }
  Modal record{&form, DisableOthers(window->Hwnd())};
  modals_.push_back(&record);
  form.SetVisible(true);
  window->ShowAndActivate();
  MSG msg;
  while (!quitting_ && !quitSeen_ && WindowFor(form) && form.Visible()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      quitSeen_ = true;
      exitCode_ = got == 0 ? static_cast<int>(msg.wParam) : 0;
      PostQuitMessage(exitCode_);  // the outer loop ends too
      break;
    }
    Dispatch(msg);
  }
  if (!record.released) Enable(record.disabled);
  modals_.erase(std::find(modals_.begin(), modals_.end(), &record));
}

void Win32Host::ReleaseModal(const ui::Form& form) {
  for (Modal* modal : modals_) {
    if (modal->form != &form || modal->released) continue;
    Enable(modal->disabled);
    modal->released = true;
    Wake();
  }
}

void Win32Host::Unload(ui::Form& form) {
  if (quitting_) return;  // every window went with Quit, and no handler runs any more
  FormWindow* window = WindowFor(form);
  if (!window || window->Unloading()) return;
  window->SetUnloading();
  form.RaiseUnload();
  if (!WindowFor(form)) return;
  Release(form);
  form.SetVisible(false);  // detached already: the model only records it
}

void Win32Host::Release(const ui::Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  ReleaseModal(form);
  it->second->Destroy();
  std::shared_ptr<FormWindow> window = std::move(it->second);
  windows_.erase(it);
  if (activeForm_ == &form) activeForm_ = nullptr;
  ReleaseLater(std::move(window));
}

void Win32Host::ReleaseLater(std::shared_ptr<void> object) {
  // Freed when the work that holds it is, after it ran; freeing one object may queue others (a
  // form takes its window and menu peers with it), which the same turn frees.
  if (object) Later(releases_, [object = std::move(object)] {});
}

void Win32Host::Later(const ui::LaterOwner& owner, std::function<void()> work) {
  // Queued even once the program quit: the loop's end drops it then, and frees what it holds
  // only when no handler is on the stack any more. One wake-up serves the whole queue: a menu
  // of 32,767 entries released at once posts one message, not one for each entry.
  if (later_.Add(owner, std::move(work))) Wake();
}

void Win32Host::RunLater() {
  if (dispatchDepth_ == 0 && !quitting_) later_.RunAll();
}

std::optional<LRESULT> Win32Host::HandleOwnMessage(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case kWakeMessage:
      return 0;  // the loop's turn after this message runs the queue
    case WM_QUERYENDSESSION:
      // Only asked: another program may still cancel the end. What a close stores is stored,
      // and the answer is yes.
      if (!quitting_ && onSessionEndAsked) onSessionEndAsked();
      return TRUE;
    case WM_ENDSESSION:
      // Windows may end the process at any time once this is answered, so the program's own
      // ending runs here, inside the message; the loop and WinMain's end follow if there is time.
      if (wParam && !quitting_ && onSessionEnds) onSessionEnds();
      return 0;
    default:
      return std::nullopt;
  }
}

void Win32Host::Report(const std::string& what) {
  OutputDebugStringW(Wide("tavik: " + what).c_str());
  faulted_ = true;
}

void Win32Host::FormActivated(FormWindow& window) { activeForm_ = window.Model(); }

void Win32Host::Wake() const {
  // To a window, not to the thread: a modal loop drops a thread's messages, as no window takes
  // them.
  if (window_.Hwnd()) PostMessageW(window_.Hwnd(), kWakeMessage, 0, 0);
}

void Win32Host::Dispatch(MSG& msg) {
  // Tab, arrow keys, Enter, Esc and access keys work in every form as in a dialog.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root) {
    for (const auto& entry : windows_) {
      if (entry.second->Hwnd() == root) {
        if (IsDialogMessageW(root, &msg)) return;
        break;
      }
    }
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int Win32Host::Run() {
  MSG msg;
  for (;;) {
    // Between two messages no handler of the program is on the stack.
    RunLater();
    if (quitting_ || quitSeen_ || windows_.empty()) break;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      exitCode_ = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) break;
    Dispatch(msg);
  }
  // The loop is over: what is still queued is dropped, and what the releases held is freed.
  later_.Clear();
  return ExitCode();
}

void Win32Host::DoEvents() {
  MSG msg;
  while (!quitting_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitSeen_ = true;
      exitCode_ = static_cast<int>(msg.wParam);
      PostQuitMessage(exitCode_);  // still there for the loop that owns the program
      return;
    }
    Dispatch(msg);
  }
}

void Win32Host::Wait(unsigned ms) {
  SleepingWait(ms, [this] {
    DoEvents();
    return !quitting_ && !quitSeen_;
  });
}

void Win32Host::Quit() {
  if (quitting_) return;
  quitting_ = true;
  for (auto& entry : windows_) entry.second->Destroy();
  menus_.DetachAll();
  // For the loops of the system's own that may be on the stack (a message box, a menu): each
  // ends at WM_QUIT and posts it again for the loop outside it.
  PostQuitMessage(0);
}

std::vector<HWND> Win32Host::DisableOthers(HWND keep) {
  std::vector<HWND> disabled;
  for (const auto& entry : windows_) {
    HWND hwnd = entry.second->Hwnd();
    if (hwnd && hwnd != keep && IsWindowEnabled(hwnd)) {
      EnableWindow(hwnd, FALSE);
      disabled.push_back(hwnd);
    }
  }
  return disabled;
}

void Win32Host::Enable(const std::vector<HWND>& windows) {
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
  }
}

HWND Win32Host::OwnerForDialogs() const {
  HWND active = GetActiveWindow();
  for (const auto& entry : windows_) {
    if (entry.second->Hwnd() == active && active) return active;
  }
  if (activeForm_) {
    HWND hwnd = WindowOf(*activeForm_);
    if (hwnd && IsWindowVisible(hwnd)) return hwnd;
  }
  return nullptr;
}

}  // namespace win32
