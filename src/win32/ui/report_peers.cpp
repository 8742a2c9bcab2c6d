// The report controls (ui/report_controls.h): the list view in report mode with LVS_OWNERDATA,
// which holds no row and asks for the text of each cell it draws (LVN_GETDISPINFO), so a list
// of a million rows fills as fast as one of ten; and the bar chart, a static control the form
// draws (SS_OWNERDRAW), its bars scaled to the highest.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "win32/guarded.h"
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/twips.h"

namespace win32 {
namespace {

class ListViewPeer : public ControlPeer {
 public:
  ListViewPeer(FormWindow& form, ui::ListView& list) : ControlPeer(form, list), list_(list) {}

  bool OnNotify(const NMHDR& header, LRESULT& result) override {
    result = 0;
    if (!control_) return false;
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
        if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0) {
          cell_ = list_.cellText ? Wide(list_.cellText(info.item.iItem, info.item.iSubItem))
                                 : std::wstring();
          // One line in the cell, cut to what the control's buffer holds.
          std::replace_if(
              cell_.begin(), cell_.end(), [](wchar_t c) { return c < L' '; }, L' ');
          const std::size_t n = std::min<std::size_t>(cell_.size(), info.item.cchTextMax - 1);
          std::wmemcpy(info.item.pszText, cell_.data(), n);
          info.item.pszText[n] = L'\0';
        }
        return true;
      }
      case LVN_COLUMNCLICK:
        if (list_.onHeaderClick) {
          list_.onHeaderClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        }
        return true;
      case NM_DBLCLK: {
        const int row = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
        if (row >= 0 && list_.onActivate) list_.onActivate(row);
        return true;
      }
      case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (key == 'A' && control) {
          LVITEMW all{};
          all.stateMask = LVIS_SELECTED;
          all.state = LVIS_SELECTED;
          SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(&all));
        }
        if (key == 'C' && control && list_.onCopy) {
          TakeSelection();
          list_.onCopy();
        }
        return true;
      }
      default:
        return false;
    }
  }

 protected:
  const wchar_t* ClassName() const override { return WC_LISTVIEWW; }
  DWORD Style() const override {
    return WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
  }
  bool HasCaption() const override { return false; }
  void SyncAll() override {
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
    SetWindowSubclass(hwnd_, KeyProc, 1, reinterpret_cast<DWORD_PTR>(this));
    const auto& columns = list_.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      std::wstring caption = Wide(columns[i].caption);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = caption.data();
      column.cx = TwipsToPixels(columns[i].width, Dpi());
      column.iSubItem = static_cast<int>(i);
      SendMessageW(hwnd_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    columnsDpi_ = Dpi();
    Sync(ui::Change::Items);
  }
  // The columns keep the widths they have (the operator may have dragged them), in pixels of
  // the new DPI.
  void OnDpiChanged() override {
    ControlPeer::OnDpiChanged();
    const int dpi = Dpi();
    if (columnsDpi_ == 0 || dpi == columnsDpi_) return;
    for (std::size_t i = 0; i < list_.Columns().size(); ++i) {
      const auto width = static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, i, 0));
      SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(MulDiv(width, dpi, columnsDpi_), 0));
    }
    columnsDpi_ = dpi;
  }
  void Sync(ui::Change what) override {
    if (what != ui::Change::Items) return;
    SendMessageW(hwnd_, LVM_SETITEMCOUNT, static_cast<WPARAM>(std::max(list_.RowCount(), 0)), 0);
    // The rows are others now: nothing stays selected, and every row shown is asked again.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    InvalidateRect(hwnd_, nullptr, TRUE);
  }

 private:
  void TakeSelection() {
    std::vector<int> rows;
    int row = -1;
    while ((row = static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >=
           0) {
      rows.push_back(row);
    }
    list_.SetSelected(std::move(rows));
  }
  void ActivateFocused() {
    const int row = static_cast<int>(
        SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row >= 0 && control_ && list_.onActivate) list_.onActivate(row);
  }
  // Enter is the list's own (it copies the focused record's line), not the dialog's.
  static LRESULT CALLBACK KeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR id, DWORD_PTR data) {
    return Guarded("ListViewPeer", 0, [&]() -> LRESULT {
      auto* self = reinterpret_cast<ListViewPeer*>(data);
      if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, KeyProc, id);
      } else if (message == WM_GETDLGCODE) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        return code;
      } else if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        self->ActivateFocused();
        return 0;
      } else if (message == WM_CHAR && wParam == L'\r') {
        return 0;
      }
      return DefSubclassProc(hwnd, message, wParam, lParam);
    });
  }

  ui::ListView& list_;
  std::wstring cell_;
  int columnsDpi_ = 0;  // the DPI the columns' pixel widths are at
};

class BarChartPeer : public ControlPeer {
 public:
  BarChartPeer(FormWindow& form, ui::BarChart& chart) : ControlPeer(form, chart), chart_(chart) {}

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    if (!control_) return false;
    HDC dc = item.hDC;
    const RECT r = item.rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    const int inset = std::max(2, MulDiv(4, Dpi(), 96));
    for (const ui::BarChart::Part& part : chart_.Parts(r.right - r.left, r.bottom - r.top, inset)) {
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(part.color));
      const RECT fill{r.left + part.rect.left, r.top + part.rect.top,
                      r.left + part.rect.left + part.rect.width,
                      r.top + part.rect.top + part.rect.height};
      FillRect(dc, &fill, brush);
      DeleteObject(brush);
    }
    return true;
  }

 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override { return SS_OWNERDRAW; }
  bool HasCaption() const override { return false; }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Items) InvalidateRect(hwnd_, nullptr, FALSE);
  }

 private:
  ui::BarChart& chart_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeListViewPeer(FormWindow& form, ui::ListView& list) {
  return std::make_unique<ListViewPeer>(form, list);
}

std::unique_ptr<ControlPeer> MakeBarChartPeer(FormWindow& form, ui::BarChart& chart) {
  return std::make_unique<BarChartPeer>(form, chart);
}

}  // namespace win32
