// The host's forms and loops: loading, showing (modeless and modal), unloading, the message
// loop, one DoEvents pass, Quit and the fault report. Everything released while a handler may
// still run in it (the window of an unloaded form, a menu entry's peer, the model's own forms)
// goes through one queue, freed when no window procedure is on the stack.
#include "win32/ui/win32_host.h"

#include <algorithm>

// clang-format off
#include <commctrl.h>  // needs <windows.h>, which win32_host.h includes
// clang-format on

#include "win32/fault.h"
#include "win32/text.h"
#include "win32/ui/form_window.h"
#include "win32/ui/pictures.h"

namespace win32 {

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance), menus_(*this, [this](ui::Form& form) {
        if (FormWindow* window = WindowFor(form)) window->ScheduleMenuRebuild();
      }) {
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
}

Win32Host::~Win32Host() {
  for (auto& entry : windows_) entry.second->Destroy();
  windows_.clear();
  ReleaseQueued();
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
  while (!quitSeen_ && WindowFor(form) && form.Visible()) {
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
  if (!object) return;
  // One wake-up frees the whole queue: a menu of 32,767 entries released at once posts one
  // message, not one for each entry.
  const bool first = releaseQueue_.empty();
  releaseQueue_.push_back(std::move(object));
  if (first) Wake();  // the loop's next turn frees it
}

void Win32Host::ReleaseQueued() {
  // Freeing one object may queue others (a form takes its window and menu peers with it).
  while (dispatchDepth_ == 0 && !releaseQueue_.empty()) {
    std::vector<std::shared_ptr<void>> batch;
    batch.swap(releaseQueue_);
    batch.clear();
  }
}

void Win32Host::Report(const std::string& what) {
  OutputDebugStringW(Wide("tavik: " + what).c_str());
  faulted_ = true;
}

void Win32Host::FormActivated(FormWindow& window) { activeForm_ = window.Model(); }

void Win32Host::Wake() const { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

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
    ReleaseQueued();
    if (quitSeen_ || windows_.empty()) break;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      exitCode_ = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) break;
    Dispatch(msg);
  }
  ReleaseQueued();
  return faulted_ ? 3 : exitCode_;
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

// Between passes the thread sleeps in MsgWaitForMultipleObjectsEx until a message of any kind
// arrives (input, posted, sent, a timer, a paint) or the time is up, so a wait costs nothing
// while nothing happens.
void Win32Host::Wait(unsigned ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DoEvents();
    if (quitting_ || quitSeen_) return;
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (elapsed >= ms) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms - elapsed), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void Win32Host::Quit() {
  quitting_ = true;
  for (auto& entry : windows_) entry.second->Destroy();
  menus_.DetachAll();
  ExitProcess(faulted_ ? 3 : 0);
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
