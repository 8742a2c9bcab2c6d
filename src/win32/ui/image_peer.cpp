// An Image: one of the program's pictures, drawn by us (SS_OWNERDRAW) at its own size scaled
// for the DPI of the form's window (the pictures are drawn for 96), or stretched to the control.
// The window text is the control's name, so automation tools can tell the pictures apart; clicks
// reach the model through SS_NOTIFY.
#include "win32/ui/control_peer.h"
#include "win32/ui/gdi_cache.h"
#include "win32/ui/pictures.h"

namespace win32 {
namespace {

class ImagePeer : public ControlPeer {
 public:
  ImagePeer(FormWindow& form, ui::Image& image) : ControlPeer(form, image), image_(image) {}

  void OnCommand(int code) override {
    if (code == STN_CLICKED && control_) control_->Click();
  }
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    if (!control_) return false;
    FillRect(item.hDC, &item.rcItem, BrushFor(Background()));
    HBITMAP bitmap = PictureBitmap(image_.Picture());
    if (!bitmap) return true;
    RECT target = item.rcItem;
    if (!image_.stretch) {
      const SIZE size = PictureSize(bitmap);
      target.right = target.left + MulDiv(size.cx, Dpi(), USER_DEFAULT_SCREEN_DPI);
      target.bottom = target.top + MulDiv(size.cy, Dpi(), USER_DEFAULT_SCREEN_DPI);
    }
    DrawPicture(item.hDC, bitmap, target);
    return true;
  }

 protected:
  const wchar_t* ClassName() const override { return L"STATIC"; }
  DWORD Style() const override { return SS_OWNERDRAW | SS_NOTIFY; }
  bool HasCaption() const override { return false; }
  void SyncAll() override { WriteWindowText(image_.Name()); }
  void Sync(ui::Change what) override {
    if (what == ui::Change::Picture) InvalidateRect(hwnd_, nullptr, TRUE);
  }

 private:
  ui::Image& image_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeImagePeer(FormWindow& form, ui::Image& image) {
  return std::make_unique<ImagePeer>(form, image);
}

}  // namespace win32
