// Creating a form's windows and mirroring the form's own properties onto them. The outer
// bounds are the model's twips: the left and top at the system DPI, the size at the window's
// (twips.h); the operator's moves and resizes flow back into the model, and our own
// SetWindowPos calls do not (the echo rule). A move to a monitor of another DPI lays the
// window out again from the same twips.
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

// Tells the form its client area's size (twips at `dpi`), when it asks to know.
void RaiseResize(HWND hwnd, int dpi, ui::Form& form) {
  if (!form.onResize || IsIconic(hwnd)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  form.onResize(PixelsToTwips(client.right, dpi), PixelsToTwips(client.bottom, dpi));
}

}  // namespace

FormWindow::FormWindow(Win32Host& host, ui::Form& form)
    : host_(host), form_(&form), dpi_(SystemDpi()) {}

FormWindow::~FormWindow() { Destroy(); }

bool FormWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = ProgramIcon("app", false, SystemDpi());
  wc.hIconSm = ProgramIcon("app", true, SystemDpi());
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool FormWindow::Create(HWND hiddenOwner) {
  // Made hidden, at the system DPI: only the window itself can tell the DPI of the monitor it
  // lands on, and it takes its size there before anything inside it is made.
  const RECT r = WindowRectOf(form_->Bounds(), dpi_);
  HWND owner = form_->showInTaskbar ? nullptr : hiddenOwner;
  hwnd_ = CreateWindowExW(FrameExStyle(*form_), kClassName, Wide(form_->Caption()).c_str(),
                          FrameStyle(*form_), r.left, r.top, r.right - r.left, r.bottom - r.top,
                          owner, nullptr, ResourceInstance(), this);
  if (!hwnd_) {
    host_.Report("the window of form " + form_->Name() + " was not created");
    return false;
  }
  dpi_ = WindowDpi(hwnd_);
  if (dpi_ != SystemDpi()) ApplyBounds();
  ApplyIcons();
  tips_.SetDpi(dpi_);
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
  // With its menu bar the client area has its final size.
  RaiseResize(hwnd_, dpi_, *form_);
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
      for (auto& peer : controls_) peer->Repaint();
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
  // Should the move take the window to a monitor of another DPI, WM_DPICHANGED comes inside
  // SetWindowPos and sizes it for that DPI, at the position set here.
  EchoGuard writing(echo_);
  const RECT r = WindowRectOf(form_->Bounds(), dpi_);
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

void FormWindow::ApplyIcons() {
  if (HICON big = ProgramIcon(form_->icon, false, dpi_)) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  }
  if (HICON little = ProgramIcon(form_->icon, true, dpi_)) {
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
  }
}

void FormWindow::ApplyTopmost() {
  SetWindowPos(hwnd_, form_->Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::ScheduleMenuRebuild() {
  host_.Menus().ModelChanged();
  if (!hwnd_ || menuRebuildPending_) return;
  menuRebuildPending_ = true;
  // Rebuilding inside a menu's own loop would pull the menu from under the operator: the
  // menu loop's end queues it then.
  if (!inMenuLoop_) QueueMenuRebuild();
}

void FormWindow::QueueMenuRebuild() {
  // Once the handler that changed the menu has returned: many changes, one rebuild.
  host_.Later(later_, [this] {
    if (!inMenuLoop_) RebuildMenuBar();
  });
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
  if (!created_ || !form_) return;
  // Our own sizing too: the client area follows the model's bounds, the layout the client area.
  if (isSize) RaiseResize(hwnd_, dpi_, *form_);
  if (echo_.Writing() || !form_) return;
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
  const ui::Rect bounds = BoundsOf(r, dpi_, form_->Bounds());
  if (bounds != form_->Bounds()) form_->SetBounds(bounds);
}

void FormWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  // Inside our own SetWindowPos (ApplyBounds) the model's position stands: the code put the
  // window there. Otherwise the operator dragged it to the other monitor, or changed that
  // monitor's scale: it goes where Windows suggests, and the model hears of the move. Either
  // way the size is the model's twips at the new DPI, which is what WM_GETDPISCALEDSIZE told
  // Windows to suggest; taken from the twips, a window crossing back and forth never drifts
  // by a pixel of rounding.
  const bool ours = echo_.Writing();
  dpi_ = dpi;
  if (!ours && !IsIconic(hwnd_)) {
    RECT moved = WindowRectOf(form_->Bounds(), dpi_);
    OffsetRect(&moved, suggested.left - moved.left, suggested.top - moved.top);
    const ui::Rect bounds = BoundsOf(moved, dpi_, form_->Bounds());
    if (bounds != form_->Bounds()) {
      EchoGuard passing(echo_, {ui::Change::Bounds});
      form_->SetBounds(bounds);
    }
  }
  ApplyBounds();
  ApplyIcons();
  tips_.SetDpi(dpi_);
  for (auto& peer : controls_) peer->OnDpiChanged();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

bool FormWindow::OnGetDpiScaledSize(int dpi, SIZE& size) const {
  const RECT r = WindowRectOf(form_->Bounds(), dpi);
  size = SIZE{r.right - r.left, r.bottom - r.top};
  return true;
}

}  // namespace win32
