// A ListBox: a single-selection list. The window keeps the model's exact height (no integral
// height) so the forms' layouts hold. Every change of the items refills the window, keeping
// where the operator had scrolled to.
#include <algorithm>

#include "win32/text.h"
#include "win32/ui/control_peer.h"

namespace win32 {
namespace {

class ListBoxPeer : public ControlPeer {
 public:
  ListBoxPeer(FormWindow& form, ui::ListBox& list) : ControlPeer(form, list), list_(list) {}

  void OnCommand(int code) override {
    if (code == LBN_SELCHANGE) {
      const int index = static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
      FromWindow(ui::Change::Selection, [&] { list_.SetListIndex(index); });
    } else if (code == LBN_DBLCLK && list_.Enabled() && list_.onDblClick) {
      list_.onDblClick();
    }
  }
  HBRUSH OnCtlColor(HDC dc) override {
    if (!control_ || (!control_->BackColor() && !control_->ForeColor())) return nullptr;
    return ControlPeer::OnCtlColor(dc);
  }

 protected:
  const wchar_t* ClassName() const override { return L"LISTBOX"; }
  DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
  bool HasCaption() const override { return false; }
  DWORD Style() const override {
    return WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  }
  void SyncAll() override {
    FillItems();
    ShowSelection();
  }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Items) {
      // Editing one row of a long list must not take the operator back to its top.
      const LRESULT top = SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0);
      SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
      FillItems();
      ShowSelection();
      const LRESULT count = SendMessageW(hwnd_, LB_GETCOUNT, 0, 0);
      if (top > 0 && count > 0) {
        SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(std::min(top, count - 1)), 0);
      }
      SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd_, nullptr, TRUE);
    } else if (what == ui::Change::Selection) {
      ShowSelection();
    }
  }

 private:
  void FillItems() {
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : list_.Items()) {
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
  }
  void ShowSelection() {
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(list_.ListIndex()), 0);
  }

  ui::ListBox& list_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListBoxPeer(FormWindow& form, ui::ListBox& listBox) {
  return std::make_unique<ListBoxPeer>(form, listBox);
}

}  // namespace win32
