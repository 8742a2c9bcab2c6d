// A StatusBar: the common controls' status bar where the model's bounds put it (it neither
// moves itself to the foot nor sizes itself: its form keeps it there). Its parts are at the
// form's DPI. A part that warns shows the system's small warning icon; a text cut short shows whole
// in its tooltip.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/twips.h"

namespace win32 {
namespace {

class StatusBarPeer : public ControlPeer {
 public:
  StatusBarPeer(FormWindow& form, ui::StatusBar& bar) : ControlPeer(form, bar), bar_(bar) {}

 protected:
  const wchar_t* ClassName() const override { return STATUSCLASSNAMEW; }
  DWORD Style() const override {
    return CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | SBARS_TOOLTIPS;
  }
  bool HasCaption() const override { return false; }
  void SyncAll() override { Sync(ui::Change::Text); }
  void Sync(ui::Change what) override {
    if (what != ui::Change::Text && what != ui::Change::Bounds) return;
    std::vector<int> rights;
    int right = 0;
    for (const int width : bar_.Widths()) {
      right += TwipsToPixels(width, Dpi());
      rights.push_back(right);
    }
    rights.push_back(-1);
    SendMessageW(hwnd_, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    const int iconSize = GetSystemMetrics(SM_CXSMICON) * Dpi() / 96;
    HICON warning = static_cast<HICON>(
        LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, iconSize, iconSize, LR_SHARED));
    const auto& parts = bar_.Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::wstring text = Wide(parts[i].text);
      SendMessageW(hwnd_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessageW(hwnd_, SB_SETTIPTEXTW, i, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessageW(hwnd_, SB_SETICON, i,
                   reinterpret_cast<LPARAM>(parts[i].warning ? warning : nullptr));
    }
  }

 private:
  ui::StatusBar& bar_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeStatusBarPeer(FormWindow& form, ui::StatusBar& bar) {
  return std::make_unique<StatusBarPeer>(form, bar);
}

}  // namespace win32
