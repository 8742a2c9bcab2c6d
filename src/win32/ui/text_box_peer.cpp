// A TextBox: an EDIT control, single-line, multi-line or password. What the operator types
// goes to the model as it happens (EN_CHANGE); text set from code is written only when it
// differs from what the window shows, so the operator's caret stays put. Typed characters and
// pasted text pass the box's handlers first: a box with key or paste handlers, or one that
// selects on focus, has its EDIT subclassed for WM_CHAR, WM_PASTE and the click that focuses it.
// The others keep the EDIT's own procedure, message for message: under Wine even a subclass
// that only passes messages on was seen to change how an Alt tap lands just after another
// program took the foreground.
// clang-format off
#include <windows.h>
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/form_window.h"
#include "win32/ui/win32_host.h"

namespace win32 {
namespace {

bool IsSurrogate(WPARAM unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The clipboard's Unicode text; nothing when it holds none or another program keeps it open.
std::optional<std::wstring> ClipboardText(HWND owner) {
  bool open = OpenClipboard(owner) != FALSE;
  for (int attempt = 0; attempt < 10 && !open; ++attempt) {
    Sleep(10);
    open = OpenClipboard(owner) != FALSE;
  }
  if (!open) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Another program wrote this: the block's size bounds it, not a terminator it may lack.
      const size_t most = GlobalSize(data) / sizeof(wchar_t);
      text.emplace(units, std::find(units, units + most, L'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

class TextBoxPeer : public ControlPeer {
 public:
  TextBoxPeer(FormWindow& form, ui::TextBox& textBox) : ControlPeer(form, textBox), box_(textBox) {}

  void OnCommand(int code) override {
    // Handlers are plain fields, set at any time: the box's notifications pick them up, and
    // the focus always comes before the keys and Ctrl+V.
    Subclass();
    if (code == EN_SETFOCUS && box_.selectOnFocus) {
      SendMessageW(hwnd_, EM_SETSEL, 0, -1);
      // A click places the caret when it ends, over this selection: select again then.
      clickFocus_ = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
      return;
    }
    if (code == EN_KILLFOCUS) {
      clickFocus_ = false;
      // Once the move is complete: the focus is where it went only after this notice.
      if (box_.onLostFocus) {
        form_.Host().Later(later_, [this, hwnd = hwnd_] {
          if (ControlPeer::FromHwnd(hwnd) == this && Attached(hwnd)) OnLostFocus(hwnd);
        });
      }
      return;
    }
    if (code != EN_CHANGE) return;
    FromWindow(ui::Change::Text, [&] { box_.SetText(WindowText(hwnd_)); });
  }
  HBRUSH OnCtlColor(HDC dc) override {
    // Edits keep the system's colours unless the form gives them their own.
    if (!control_ || (!control_->BackColor() && !control_->ForeColor())) return nullptr;
    return ControlPeer::OnCtlColor(dc);
  }

 protected:
  const wchar_t* ClassName() const override { return L"EDIT"; }
  DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
  bool HasCaption() const override { return false; }
  DWORD Style() const override {
    DWORD style = WS_TABSTOP;
    switch (box_.GetStyle()) {
      case ui::TextBox::Style::MultiLine:
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
        break;
      case ui::TextBox::Style::Password:
        style |= ES_PASSWORD | ES_AUTOHSCROLL;
        break;
      case ui::TextBox::Style::SingleLine:
        style |= ES_AUTOHSCROLL;
        break;
    }
    if (box_.readOnly) style |= ES_READONLY;
    return style;
  }
  void SyncAll() override {
    Subclass();
    SendMessageW(hwnd_, EM_SETLIMITTEXT,
                 static_cast<WPARAM>(box_.maxLength > 0 ? box_.maxLength : 0), 0);
    WriteWindowText(box_.Text());
  }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Selection) {
      // The model counts bytes of its UTF-8 text, the window UTF-16 units.
      const std::string_view text = box_.Text();
      const auto start = static_cast<size_t>(std::max(0, box_.SelStart()));
      const auto end = start + static_cast<size_t>(std::max(0, box_.SelLength()));
      SendMessageW(hwnd_, EM_SETSEL, Wide(text.substr(0, std::min(start, text.size()))).size(),
                   static_cast<LPARAM>(Wide(text.substr(0, std::min(end, text.size()))).size()));
      return;
    }
    if (what == ui::Change::TextAppended) {
      // At the end, without rewriting what the window holds: a long log grows linearly. The
      // caret follows the end, as a log window's reader expects.
      const std::wstring added = Wide(box_.Appended());
      const LRESULT end = GetWindowTextLengthW(hwnd_);
      SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(end), end);
      SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
      return;
    }
    if (what != ui::Change::Text) return;
    Subclass();
    // maxLength and readOnly are plain fields: pick up any change with the next text.
    SendMessageW(hwnd_, EM_SETREADONLY, box_.readOnly ? TRUE : FALSE, 0);
    SendMessageW(hwnd_, EM_SETLIMITTEXT,
                 static_cast<WPARAM>(box_.maxLength > 0 ? box_.maxLength : 0), 0);
    WriteWindowText(box_.Text());
  }

 private:
  // Still showing its box: a handler may have unloaded the form (or the model let go of the
  // box) while a message box of its own was up.
  bool Attached(HWND hwnd) const { return control_ && hwnd_ == hwnd && IsWindow(hwnd); }
  void Subclass() {
    if (subclassed_ || !hwnd_ || !(box_.onKeyPress || box_.onPaste || box_.selectOnFocus)) {
      return;
    }
    subclassed_ = SetWindowSubclass(hwnd_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
  }
  LRESULT OnChar(HWND hwnd, WPARAM wParam, LPARAM lParam);
  LRESULT OnPaste(HWND hwnd, WPARAM wParam, LPARAM lParam);
  void OnLostFocus(HWND hwnd);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data);

  ui::TextBox& box_;
  bool clickFocus_ = false;
  bool subclassed_ = false;
  ui::LaterOwner later_;  // the lost-focus step goes with the peer
};

LRESULT TextBoxPeer::OnChar(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Control characters (Backspace, Enter, Ctrl+V, ...) are the EDIT's own keys, and a lone
  // half of a pair is no character to judge.
  if (wParam < 0x20 || wParam > 0xFFFF || IsSurrogate(wParam) || !box_.onKeyPress) {
    return DefSubclassProc(hwnd, WM_CHAR, wParam, lParam);
  }
  // Keeps this peer (and its form's window object) from being freed while we are on the stack.
  Win32Host::DispatchScope scope(form_.Host());
  const char32_t key = box_.RaiseKeyPress(static_cast<char32_t>(wParam));
  if (!Attached(hwnd) || key == 0 || key > 0x10FFFF || IsSurrogate(key)) return 0;
  if (key <= 0xFFFF) return DefSubclassProc(hwnd, WM_CHAR, key, lParam);
  // A character outside the BMP reaches the EDIT as its pair, as a keyboard would send it.
  const char32_t offset = key - 0x10000;
  DefSubclassProc(hwnd, WM_CHAR, 0xD800 + (offset >> 10), lParam);
  if (!Attached(hwnd)) return 0;
  return DefSubclassProc(hwnd, WM_CHAR, 0xDC00 + (offset & 0x3FF), lParam);
}

LRESULT TextBoxPeer::OnPaste(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const bool readOnly = box_.readOnly || (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0;
  if (!box_.onPaste || readOnly) return DefSubclassProc(hwnd, WM_PASTE, wParam, lParam);
  const std::optional<std::wstring> pasted = ClipboardText(hwnd);
  if (!pasted) return 0;
  Win32Host::DispatchScope scope(form_.Host());
  const std::string text = box_.RaisePaste(Utf8(*pasted));
  if (!Attached(hwnd)) return 0;
  std::wstring inserted = Wide(text);
  // A single line takes what a plain paste would: the text up to its first line break.
  if (box_.GetStyle() != ui::TextBox::Style::MultiLine) {
    inserted.resize(std::min(inserted.size(), inserted.find_first_of(L"\r\n")));
  }
  // Undoable, as a plain paste is.
  if (!inserted.empty()) {
    SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(inserted.c_str()));
  }
  return 0;
}

void TextBoxPeer::OnLostFocus(HWND hwnd) {
  // Only a move to another control of the same window counts: not to a message box, another
  // window or another program.
  HWND now = GetFocus();
  if (!box_.onLostFocus || !now || now == hwnd) return;
  if (GetAncestor(now, GA_ROOT) != GetAncestor(hwnd, GA_ROOT)) return;
  Win32Host::DispatchScope scope(form_.Host());
  const std::function<void()> handler = box_.onLostFocus;
  handler();
}

LRESULT CALLBACK TextBoxPeer::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data) {
  return Guarded("TextBoxPeer", 0, [&]() -> LRESULT {
    auto* self = reinterpret_cast<TextBoxPeer*>(data);
    // Only while the peer still owns the window (it clears the window's pointer when it lets go).
    const bool ours = ControlPeer::FromHwnd(hwnd) == self && self->Attached(hwnd);
    switch (message) {
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, EditProc, id);
        break;
      case WM_CHAR:
        if (ours) return self->OnChar(hwnd, wParam, lParam);
        break;
      case WM_PASTE:
        if (ours) return self->OnPaste(hwnd, wParam, lParam);
        break;
      case WM_LBUTTONUP:
        if (ours && self->clickFocus_) {
          const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
          if (!self->Attached(hwnd)) return result;
          self->clickFocus_ = false;
          DWORD start = 0;
          DWORD end = 0;
          SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
          // A drag chose a part on purpose; a plain click gets the whole text.
          if (start == end) SendMessageW(hwnd, EM_SETSEL, 0, -1);
          return result;
        }
        break;
      default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  });
}

}  // namespace

std::unique_ptr<ControlPeer> MakeTextBoxPeer(FormWindow& form, ui::TextBox& textBox) {
  return std::make_unique<TextBoxPeer>(form, textBox);
}

}  // namespace win32
