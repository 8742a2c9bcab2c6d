// A Label: a static text control. Access keys (&) show as in any dialog; SS_NOTIFY lets the
// operator click it (link labels), and an underlined label uses the underlined dialog font. Its
// words wrap at its width; a text that needs more lines than its height holds makes it wider.
// A label that is a tab stop (a link) takes the focus from Tab, shows it with a focus rectangle,
// and answers Enter and Space with the notification its click sends, so a key does exactly what
// the click does.
// clang-format off
#include <windows.h>
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/text_fit.h"

namespace win32 {
namespace {

bool IsClickKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(FormWindow& form, ui::Label& label) : ControlPeer(form, label), label_(label) {}

 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override {
    const DWORD tabStop = label_.tabStop ? WS_TABSTOP : 0;
    switch (label_.alignment) {
      case ui::Alignment::Center:
        return tabStop | SS_CENTER | SS_NOTIFY;
      case ui::Alignment::Right:
        return tabStop | SS_RIGHT | SS_NOTIFY;
      case ui::Alignment::Left:
        break;
    }
    return tabStop | SS_LEFT | SS_NOTIFY;
  }
  HFONT Font() const override { return DialogFont(Dpi(), label_.underline); }
  int WidthForCaption(const RECT& r) const override {
    return WrappedWidth(Font(), Wide(label_.Caption()), r.right - r.left, r.bottom - r.top);
  }
  void SyncAll() override {
    if (label_.tabStop) SetWindowSubclass(hwnd_, LinkProc, 1, 0);
  }

 public:
  void OnCommand(int code) override {
    if (code == STN_CLICKED && control_) control_->Click();
  }

 private:
  static LRESULT CALLBACK LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data);

  ui::Label& label_;
};

LRESULT CALLBACK LabelPeer::LinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR) {
  return Guarded("LabelPeer", 0, [&]() -> LRESULT {
    switch (message) {
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, LinkProc, id);
        break;
      case WM_GETDLGCODE: {
        // Enter and Space are the link's own, not the default button's.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
        if (msg && msg->message == WM_KEYDOWN && IsClickKey(msg->wParam)) code |= DLGC_WANTMESSAGE;
        return code;
      }
      case WM_KEYDOWN:
        // One click a press: a held key's repeats do nothing more.
        if (IsClickKey(wParam) && !(lParam & (1 << 30))) {
          SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), STN_CLICKED),
                       reinterpret_cast<LPARAM>(hwnd));
          return 0;
        }
        break;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_UPDATEUISTATE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
      case WM_PAINT: {
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        const bool hidden = (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
        if (GetFocus() == hwnd && !hidden) {
          RECT r{};
          GetClientRect(hwnd, &r);
          if (HDC dc = GetDC(hwnd)) {
            DrawFocusRect(dc, &r);
            ReleaseDC(hwnd, dc);
          }
        }
        return result;
      }
      default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  });
}

}  // namespace

std::unique_ptr<ControlPeer> MakeLabelPeer(FormWindow& form, ui::Label& label) {
  return std::make_unique<LabelPeer>(form, label);
}

}  // namespace win32
