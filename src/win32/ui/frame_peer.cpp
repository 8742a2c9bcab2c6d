// A Frame: a group box. Its children are siblings in the form's window placed relative to the
// frame, so when the frame moves, hides or changes colour they are re-placed too; the frame's
// own back colour is painted by the form's background (a group box leaves its inside alone).
#include "win32/ui/control_peer.h"

#include "win32/ui/form_window.h"

namespace win32 {
namespace {

void RefreshChildren(const ui::Container& container) {
  for (ui::Control* child : container.Controls()) {
    if (auto* peer = dynamic_cast<ControlPeer*>(child->GetPeer())) peer->Refresh();
    if (auto* frame = dynamic_cast<const ui::Frame*>(child)) RefreshChildren(*frame);
  }
}

class FramePeer : public ControlPeer {
 public:
  FramePeer(FormWindow& form, ui::Frame& frame) : ControlPeer(form, frame), frame_(frame) {}

 protected:
  const char* ClassName() const override { return "BUTTON"; }
  DWORD Style() const override { return BS_GROUPBOX; }
  void AfterCommonChange(ui::Change what) override {
    if (what != ui::Change::Bounds && what != ui::Change::Visible &&
        what != ui::Change::Enabled && what != ui::Change::Colors) {
      return;
    }
    RefreshChildren(frame_);
    InvalidateRect(form_.Hwnd(), nullptr, TRUE);
  }

 private:
  ui::Frame& frame_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeFramePeer(FormWindow& form, ui::Frame& frame) {
  return std::make_unique<FramePeer>(form, frame);
}

}  // namespace win32
