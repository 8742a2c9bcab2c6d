// Subclass procedure of the press buttons (Send, Snap); see press_button.h.
#include "press_button.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

struct PressState {
  bool armed = false;
  bool captured = false;  // we took the capture for a real mouse press
  std::function<void(const std::string&)> onEvent;
};

constexpr UINT_PTR kSubclassId = 0x5053;  // "PS"

void Log(PressState& s, const std::string& what) {
  if (s.onEvent) s.onEvent(what);
}

std::string PointText(LPARAM lp) {
  return std::to_string(GET_X_LPARAM(lp)) + "," + std::to_string(GET_Y_LPARAM(lp));
}

void Fire(HWND button) {
  SendMessageA(GetParent(button), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

LRESULT CALLBACK PressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  PressState& s = *reinterpret_cast<PressState*>(ref);
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Log(s, "down " + PointText(lp));
      s.armed = true;
      SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
      // Only a real press (button flag set) takes the capture; a posted down carries no flags,
      // and a capture left behind by a down that never gets its up would swallow later clicks.
      if ((wp & MK_LBUTTON) && GetCapture() != hwnd) {
        SetCapture(hwnd);
        s.captured = true;
      }
      return 0;
    case WM_LBUTTONUP: {
      Log(s, "up " + PointText(lp));
      bool wasArmed = s.armed;
      s.armed = false;
      if (s.captured) {
        s.captured = false;
        ReleaseCapture();
      }
      SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      RECT rc;
      GetClientRect(hwnd, &rc);
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (wasArmed && PtInRect(&rc, pt)) {
        Log(s, "click");
        Fire(hwnd);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s.captured && reinterpret_cast<HWND>(lp) != hwnd) {
        s.captured = false;
        s.armed = false;
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        Log(s, "click");
        Fire(hwnd);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, PressProc, kSubclassId);
      delete &s;
      return DefSubclassProc(hwnd, msg, wp, lp);
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

void MakePressButton(HWND button, std::function<void(const std::string&)> onEvent) {
  auto* state = new PressState;
  state->onEvent = std::move(onEvent);
  SetWindowSubclass(button, PressProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state));
}
