// Creating a form's windows and mirroring the form's own properties onto them. The outer
// bounds are the model's twips at the screen's DPI; the operator's moves and resizes flow
// back into the model, and our own SetWindowPos calls do not (the echo rule).
#include "win32/ui/form_window.h"

#include "ui/menu.h"
#include "ui/timer.h"
#include "win32/text.h"
#include "win32/ui/pictures.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

namespace win32 {
namespace {

DWORD FrameStyle(const ui::Form& form) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
  const DWORD boxes = (form.minButton ? WS_MINIMIZEBOX : 0) | (form.maxButton ? WS_MAXIMIZEBOX : 0);
  switch (form.border) {
    case ui::BorderStyle::Sizable:
      return style | WS_THICKFRAME | boxes;
    case ui::BorderStyle::FixedSingle:
    case ui::BorderStyle::FixedDialog:
      return style | boxes;
    case ui::BorderStyle::FixedToolWindow:
      return style;
  }
  return style;
}

DWORD FrameExStyle(const ui::Form& form) {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (form.showInTaskbar) ex |= WS_EX_APPWINDOW;
  if (form.border == ui::BorderStyle::FixedDialog) ex |= WS_EX_DLGMODALFRAME;
  if (form.border == ui::BorderStyle::FixedToolWindow) ex |= WS_EX_TOOLWINDOW;
  if (form.Topmost()) ex |= WS_EX_TOPMOST;
  return ex;
}

}  // namespace

FormWindow::FormWindow(Win32Host& host, ui::Form& form) : host_(host), form_(&form) {}

FormWindow::~FormWindow() { Destroy(); }

bool FormWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = ProgramIcon("app", false);
  wc.hIconSm = ProgramIcon("app", true);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool FormWindow::Create(HWND hiddenOwner) {
  const RECT r = ToPixels(form_->Bounds());
  HWND owner = form_->showInTaskbar ? nullptr : hiddenOwner;
  hwnd_ = CreateWindowExW(FrameExStyle(*form_), kClassName, Wide(form_->Caption()).c_str(),
                          FrameStyle(*form_), r.left, r.top, r.right - r.left, r.bottom - r.top,
                          owner, nullptr, ResourceInstance(), this);
  if (!hwnd_) {
    host_.Report("the window of form " + form_->Name() + " was not created");
    return false;
  }
  if (HICON big = ProgramIcon(form_->icon, false)) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  }
  if (HICON little = ProgramIcon(form_->icon, true)) {
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
  }
  form_->SetPeer(this);
  CreateControls(*form_);
  RebuildMenuBar();
  UINT_PTR id = 1;
  for (ui::Timer* timer : form_->Timers()) {
    auto peer = std::make_unique<TimerPeer>(hwnd_, *timer, id);
    peer->Apply();
    timers_.emplace(id++, std::move(peer));
  }
  created_ = true;
  return true;
}

void FormWindow::CreateControls(const ui::Container& container) {
  const ui::Control* previousInContainer = nullptr;
  for (ui::Control* control : container.Controls()) {
    // A run of option buttons in one container is one arrow-key group; everything else
    // stands alone.
    const bool continuesOptions = control->Kind() == ui::ControlKind::OptionButton &&
                                  previousInContainer &&
                                  previousInContainer->Kind() == ui::ControlKind::OptionButton &&
                                  previousControl_ == previousInContainer;
    auto peer = MakeControlPeer(*this, *control);
    if (!peer) continue;
    peer->Create(nextControlId_++, !continuesOptions);
    controls_.push_back(std::move(peer));
    previousInContainer = control;
    previousControl_ = control;
    if (auto* frame = dynamic_cast<const ui::Frame*>(control)) CreateControls(*frame);
  }
}

void FormWindow::Destroy() {
  if (!hwnd_ && !form_) return;
  for (auto& peer : controls_) peer->Detach();
  for (auto& timer : timers_) timer.second->Detach();
  if (form_) {
    host_.Menus().DetachForm(*form_);
    if (form_->GetPeer() == this) form_->SetPeer(nullptr);
  }
  form_ = nullptr;
  tips_.Destroy();
  if (hwnd_) {
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    SetMenu(hwnd, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  if (bar_) host_.Menus().Destroy(bar_);
  bar_ = nullptr;
}

void FormWindow::OnModelDestroyed() {
  // The Form object itself is going away (its members already have): forget it at once.
  const ui::Form* form = form_;
  form_ = nullptr;
  if (form) host_.Release(*form);
}

void FormWindow::OnModelChanged(ui::Change what) {
  // The echo of the operator's move or resize: the window is there already.
  if (!form_ || !hwnd_ || echo_.Passing(what)) return;
  switch (what) {
    case ui::Change::Caption:
      SetWindowTextW(hwnd_, Wide(form_->Caption()).c_str());
      break;
    case ui::Change::Bounds:
      ApplyBounds();
      break;
    case ui::Change::Visible:
      ApplyVisible();
      break;
    case ui::Change::WindowState:
      ApplyState();
      break;
    case ui::Change::Topmost:
      ApplyTopmost();
      break;
    case ui::Change::Colors:
      InvalidateRect(hwnd_, nullptr, TRUE);
      for (auto& peer : controls_) peer->Refresh();
      break;
    case ui::Change::Menu:
      ScheduleMenuRebuild();
      break;
    default:
      break;
  }
}

void FormWindow::ShowAndActivate() {
  if (!hwnd_ || !form_) return;
  ApplyVisible();
  if (form_->Visible()) SetForegroundWindow(hwnd_);
}

void FormWindow::ApplyVisible() {
  EchoGuard writing(echo_);
  if (!form_->Visible()) {
    host_.ReleaseModal(*form_);  // re-enable the others first, so activation goes to them
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  // Set before ShowWindow, which activates the window before it returns.
  if (!IsWindowVisible(hwnd_)) shownSinceActivation_ = true;
  if (form_->GetWindowState() == ui::WindowState::Minimized) {
    ShowWindow(hwnd_, IsIconic(hwnd_) && IsWindowVisible(hwnd_) ? SW_SHOWNA : SW_SHOWMINNOACTIVE);
  } else if (!IsWindowVisible(hwnd_)) {
    ShowWindow(hwnd_, SW_SHOW);
  }
}

void FormWindow::ApplyBounds() {
  EchoGuard writing(echo_);
  const RECT r = ToPixels(form_->Bounds());
  if (IsIconic(hwnd_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    placement.rcNormalPosition = r;
    SetWindowPlacement(hwnd_, &placement);
    return;
  }
  RECT now{};
  GetWindowRect(hwnd_, &now);
  if (EqualRect(&now, &r)) return;
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::ApplyState() {
  EchoGuard writing(echo_);
  if (!IsWindowVisible(hwnd_)) return;  // shown in that state when it becomes visible
  const bool minimized = form_->GetWindowState() == ui::WindowState::Minimized;
  if (minimized && !IsIconic(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
  if (!minimized && IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
}

void FormWindow::ApplyTopmost() {
  SetWindowPos(hwnd_, form_->Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::ScheduleMenuRebuild() {
  if (!hwnd_ || menuRebuildPending_) return;
  menuRebuildPending_ = true;
  // Rebuilding inside a menu's own loop would pull the menu from under the operator.
  if (!inMenuLoop_) PostMessageW(hwnd_, Win32Host::kRebuildMenuMessage, 0, 0);
}

void FormWindow::RebuildMenuBar() {
  menuRebuildPending_ = false;
  if (!form_ || !hwnd_) return;
  HMENU old = bar_;
  bar_ = host_.Menus().BuildBar(*form_);
  SetMenu(hwnd_, bar_);
  if (old) host_.Menus().Destroy(old);
  DrawMenuBar(hwnd_);
}

void FormWindow::OnMovedOrSized(WPARAM sizeKind, bool isSize) {
  if (!created_ || echo_.Writing() || !form_) return;
  EchoGuard passing(echo_, {ui::Change::Bounds, ui::Change::WindowState});
  if (isSize && sizeKind == SIZE_MINIMIZED) {
    if (form_->GetWindowState() != ui::WindowState::Minimized) {
      form_->SetWindowState(ui::WindowState::Minimized);
    }
    return;
  }
  if (isSize && sizeKind == SIZE_RESTORED &&
      form_->GetWindowState() == ui::WindowState::Minimized) {
    form_->SetWindowState(ui::WindowState::Normal);
  }
  if (!form_ || !hwnd_ || IsIconic(hwnd_)) return;
  RECT r{};
  GetWindowRect(hwnd_, &r);
  const RECT known = ToPixels(form_->Bounds());
  if (!EqualRect(&known, &r)) form_->SetBounds(ToTwips(r));
}

}  // namespace win32
