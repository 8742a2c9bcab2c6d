// Loading and drawing the program's resource pictures. The see-through drawing is the classic
// two-pass mask blit (AND the mask, then OR the picture with its magenta blacked out), which
// needs nothing beyond gdi32.
#include "win32/ui/pictures.h"

#include <map>

namespace win32 {
namespace {

HINSTANCE g_instance = nullptr;

// Monochrome mask of `bitmap`: white where the picture is see-through.
HBITMAP MaskOf(HBITMAP bitmap) {
  static std::map<HBITMAP, HBITMAP> masks;
  auto it = masks.find(bitmap);
  if (it != masks.end()) return it->second;
  const SIZE size = PictureSize(bitmap);
  HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  HGDIOBJ oldTarget = SelectObject(target, mask);
  SetBkColor(source, kSeeThrough);
  BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  masks.emplace(bitmap, mask);
  return mask;
}

// The picture with its see-through parts black, ready to be ORed over the masked background.
HBITMAP CutOutOf(HBITMAP bitmap) {
  static std::map<HBITMAP, HBITMAP> cutOuts;
  auto it = cutOuts.find(bitmap);
  if (it != cutOuts.end()) return it->second;
  const SIZE size = PictureSize(bitmap);
  HDC screen = GetDC(nullptr);
  HBITMAP cut = CreateCompatibleBitmap(screen, size.cx, size.cy);
  ReleaseDC(nullptr, screen);
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, bitmap);
  HGDIOBJ oldTarget = SelectObject(target, cut);
  HGDIOBJ oldMask = SelectObject(maskDc, MaskOf(bitmap));
  BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  // Where the mask is white, make the copy black: AND with the inverted mask.
  SetBkColor(target, RGB(255, 255, 255));
  SetTextColor(target, RGB(0, 0, 0));
  BitBlt(target, 0, 0, size.cx, size.cy, maskDc, 0, 0, 0x00220326 /* DSna */);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  SelectObject(maskDc, oldMask);
  DeleteDC(source);
  DeleteDC(target);
  DeleteDC(maskDc);
  cutOuts.emplace(bitmap, cut);
  return cut;
}

}  // namespace

void SetResourceInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE ResourceInstance() { return g_instance ? g_instance : GetModuleHandleA(nullptr); }

HBITMAP PictureBitmap(const std::string& name) {
  static std::map<std::string, HBITMAP> bitmaps;
  if (name.empty()) return nullptr;
  auto it = bitmaps.find(name);
  if (it != bitmaps.end()) return it->second;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(ResourceInstance(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps.emplace(name, bitmap);
  return bitmap;
}

HICON ProgramIcon(const std::string& name, bool smallSize) {
  static std::map<std::pair<std::string, bool>, HICON> icons;
  if (name.empty()) return nullptr;
  auto key = std::make_pair(name, smallSize);
  auto it = icons.find(key);
  if (it != icons.end()) return it->second;
  const int cx = GetSystemMetrics(smallSize ? SM_CXSMICON : SM_CXICON);
  const int cy = GetSystemMetrics(smallSize ? SM_CYSMICON : SM_CYICON);
  HICON icon = static_cast<HICON>(LoadImageA(ResourceInstance(), name.c_str(), IMAGE_ICON, cx, cy, 0));
  icons.emplace(key, icon);
  return icon;
}

HCURSOR CustomCursor() {
  static HCURSOR cursor = [] {
    HCURSOR own = LoadCursorA(ResourceInstance(), "custom");
    return own ? own : LoadCursor(nullptr, IDC_ARROW);
  }();
  return cursor;
}

SIZE PictureSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void DrawPicture(HDC dc, HBITMAP bitmap, const RECT& target) {
  if (!bitmap) return;
  const SIZE size = PictureSize(bitmap);
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  HDC source = CreateCompatibleDC(dc);
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(source, MaskOf(bitmap));
  StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, size.cx, size.cy, SRCAND);
  SelectObject(source, CutOutOf(bitmap));
  StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, size.cx, size.cy, SRCPAINT);
  SelectObject(source, old);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SetStretchBltMode(dc, oldMode);
  DeleteDC(source);
}

}  // namespace win32
