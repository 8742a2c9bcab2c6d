// The window procedure of the forms. It routes: control notifications to the control's peer,
// menu commands to the chosen entry, timers to their timer, close requests to the form's
// query-unload. The session's end is the host's (its own window hears of it), not a close.
// It runs inside the one guard at the boundary with Windows, and once a form is unloaded or
// the program quits its window answers nothing but the defaults.
#include "ui/menu.h"
#include "win32/guarded.h"
#include "win32/ui/form_window.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/pictures.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

namespace win32 {
namespace {

bool IsDefaultButton(const ui::Control& c) {
  return c.Kind() == ui::ControlKind::Button && static_cast<const ui::Button&>(c).isDefault;
}
bool IsCancelButton(const ui::Control& c) {
  return c.Kind() == ui::ControlKind::Button && static_cast<const ui::Button&>(c).isCancel;
}

// Windows 10's (1703), asked before WM_DPICHANGED; the headers name it for newer targets only.
constexpr UINT kGetDpiScaledSize = 0x02E4;

bool IsOurs(HWND hwnd) {
  DWORD process = 0;
  return hwnd && GetWindowThreadProcessId(hwnd, &process) && process == GetCurrentProcessId();
}

}  // namespace

LRESULT CALLBACK FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    auto* self = static_cast<FormWindow*>(create->lpCreateParams);
    if (self) self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || !self->form_ || self->host_.Quitting())
    return DefWindowProcW(hwnd, message, wParam, lParam);
  Win32Host::DispatchScope scope(self->host_);
  return Guarded("FormWindow", 0, [&] { return self->Handle(message, wParam, lParam); });
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (ControlPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = peer->OnCtlColor(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      LRESULT result = 0;
      if (ControlPeer* peer = header ? PeerOf(header->hwndFrom) : nullptr) {
        if (peer->OnNotify(*header, result)) return result;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      ControlPeer* peer = item->CtlType == ODT_MENU ? nullptr : PeerOf(item->hwndItem);
      if (peer && peer->OnDrawItem(*item)) return TRUE;
      break;
    }
    case DM_GETDEFID:
      if (ControlPeer* peer = ButtonWith(IsDefaultButton)) {
        return MAKELRESULT(GetDlgCtrlID(peer->Hwnd()), DC_HASDEFID);
      }
      return 0;
    case WM_INITMENUPOPUP:
      host_.Menus().Refill(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_ENTERMENULOOP:
      inMenuLoop_ = true;
      return 0;
    case WM_ENTERIDLE:
      if (wParam == MSGF_MENU && menuClearOf_) MoveMenuClear(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_EXITMENULOOP:
      inMenuLoop_ = false;
      if (menuRebuildPending_) QueueMenuRebuild();
      return 0;
    case WM_TIMER: {
      auto it = timers_.find(wParam);
      if (it != timers_.end()) it->second->Fire();
      return 0;
    }
    case WM_ACTIVATE:
      return OnActivate(wParam, lParam);
    case WM_SETFOCUS:
      if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) &&
          IsWindowVisible(lastFocus_)) {
        ::SetFocus(lastFocus_);
      } else if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) {
        ::SetFocus(first);
      }
      return 0;
    case WM_CLOSE:
      if (form_->RaiseQueryUnload() && form_) host_.Unload(*form_);
      return 0;
    case WM_MOVE:
      OnMovedOrSized(0, false);
      return 0;
    case WM_SIZE:
      OnMovedOrSized(wParam, true);
      return 0;
    case WM_DPICHANGED:
      // wParam: the new DPI (x and y are the same); lParam: where Windows suggests the window
      // goes, at its size for that DPI.
      if (IsDpi(LOWORD(wParam)) && lParam) {
        OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    case kGetDpiScaledSize:
      if (IsDpi(static_cast<int>(wParam)) && lParam) {
        return OnGetDpiScaledSize(static_cast<int>(wParam), *reinterpret_cast<SIZE*>(lParam));
      }
      return FALSE;
    case WM_SETCURSOR:
      // Every control asks its parent first, so this is also where mouse moves over the
      // controls show up without subclassing each of them.
      if (HIWORD(lParam) == WM_MOUSEMOVE) OnControlMouseMove(reinterpret_cast<HWND>(wParam));
      if (form_ && OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT FormWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int code = HIWORD(wParam);
  const int id = LOWORD(wParam);
  if (lParam) {
    if (ControlPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam))) peer->Command(code);
    return 0;
  }
  // Enter and Esc in the dialog manager arrive as IDOK / IDCANCEL without a window. Esc
  // without a cancel button closes the window as its close box does.
  if (id == IDOK || id == IDCANCEL) {
    ControlPeer* peer = ButtonWith(id == IDOK ? IsDefaultButton : IsCancelButton);
    if (peer && peer->Model()) {
      peer->Model()->Click();
    } else if (id == IDCANCEL && form_->escapeCloses) {
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
    return 0;
  }
  if (code == 0 || code == 1) {
    if (ui::MenuItem* item = host_.Menus().ItemOf(static_cast<UINT>(id))) item->Click();
  }
  return 0;
}

LRESULT FormWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    return DefWindowProcW(hwnd_, WM_ACTIVATE, wParam, lParam);
  }
  host_.FormActivated(*this);
  // The form's activation is its appearing, or the operator coming to it from another window
  // of ours. Coming back from another program (lParam is that program's window, or null) is
  // not: the ban list would refill what the operator had typed before an alt-tab.
  const bool raise = shownSinceActivation_ || IsOurs(reinterpret_cast<HWND>(lParam));
  shownSinceActivation_ = false;
  const LRESULT result = DefWindowProcW(hwnd_, WM_ACTIVATE, wParam, lParam);
  if (raise && form_) form_->RaiseActivate();
  return result;
}

bool FormWindow::OnSetCursor(HWND target, int hitTest) {
  if (hitTest != HTCLIENT) return false;
  ui::Cursor cursor = form_->MousePointer();
  if (target != hwnd_) {
    ControlPeer* peer = PeerOf(target);
    if (!peer || !peer->Model()) return false;
    cursor = peer->Model()->MousePointer();
  }
  if (cursor != ui::Cursor::Custom) return false;
  SetCursor(CustomCursor());
  return true;
}

void FormWindow::OnControlMouseMove(HWND target) {
  if (target == hwnd_) return;
  ControlPeer* peer = PeerOf(target);
  ui::Control* control = peer ? peer->Model() : nullptr;
  if (control && control->onMouseMove) control->onMouseMove();
}

void FormWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (!form_->onMouseMove) return;
  int buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= 1;
  if (wParam & MK_RBUTTON) buttons |= 2;
  if (wParam & MK_MBUTTON) buttons |= 4;
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  form_->onMouseMove(buttons, PixelsToTwips(x, dpi_), PixelsToTwips(y, dpi_));
}

void FormWindow::PaintBackground(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, BrushFor(form_->BackColor()));
  // Group boxes leave their inside alone; a frame with its own colour is painted here.
  for (const auto& peer : controls_) {
    const ui::Control* control = peer->Model();
    if (!control || control->Kind() != ui::ControlKind::Frame || !control->BackColor()) continue;
    if (!IsWindowVisible(peer->Hwnd())) continue;
    RECT r{};
    GetWindowRect(peer->Hwnd(), &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    FillRect(dc, &r, BrushFor(*control->BackColor()));
  }
}

void FormWindow::MoveMenuClear(HWND menuWindow) const {
  RECT menu{};
  RECT overlap{};
  if (!menuWindow || !GetWindowRect(menuWindow, &menu) ||
      !IntersectRect(&overlap, &menu, &*menuClearOf_)) {
    return;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&*menuClearOf_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const int height = menu.bottom - menu.top;
  const bool roomBelow = menuClearOf_->bottom + height <= monitor.rcWork.bottom;
  const int top = roomBelow ? menuClearOf_->bottom : menuClearOf_->top - height;
  SetWindowPos(menuWindow, nullptr, menu.left, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ControlPeer* FormWindow::PeerOf(HWND hwnd) const {
  // A combo box's edit and list report through the combo box.
  for (int depth = 0; hwnd && hwnd != hwnd_ && depth < 3; ++depth) {
    if (GetParent(hwnd) == hwnd_) return ControlPeer::FromHwnd(hwnd);
    hwnd = GetParent(hwnd);
  }
  return nullptr;
}

ControlPeer* FormWindow::ButtonWith(bool (*test)(const ui::Control&)) const {
  for (const auto& peer : controls_) {
    const ui::Control* control = peer->Model();
    if (control && test(*control) && IsWindowVisible(peer->Hwnd()) &&
        IsWindowEnabled(peer->Hwnd())) {
      return peer.get();
    }
  }
  return nullptr;
}

}  // namespace win32
