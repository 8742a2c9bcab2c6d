// A Label: a static text control. Access keys (&) show as in any dialog; SS_NOTIFY lets the
// operator click it (link labels), and an underlined label uses the underlined dialog font. Its
// words wrap at its width; a text that needs more lines than its height holds makes it wider.
#include "win32/text.h"
#include "win32/ui/control_peer.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/text_fit.h"

namespace win32 {
namespace {

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(FormWindow& form, ui::Label& label) : ControlPeer(form, label), label_(label) {}

 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override {
    switch (label_.alignment) {
      case ui::Alignment::Center:
        return SS_CENTER | SS_NOTIFY;
      case ui::Alignment::Right:
        return SS_RIGHT | SS_NOTIFY;
      case ui::Alignment::Left:
        break;
    }
    return SS_LEFT | SS_NOTIFY;
  }
  HFONT Font() const override { return DialogFont(Dpi(), label_.underline); }
  int WidthForCaption(const RECT& r) const override {
    return WrappedWidth(Font(), Wide(label_.Caption()), r.right - r.left, r.bottom - r.top);
  }

 public:
  void OnCommand(int code) override {
    if (code == STN_CLICKED && control_) control_->Click();
  }

 private:
  ui::Label& label_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeLabelPeer(FormWindow& form, ui::Label& label) {
  return std::make_unique<LabelPeer>(form, label);
}

}  // namespace win32
