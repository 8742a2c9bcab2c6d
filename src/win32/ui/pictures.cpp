// Loading and drawing the program's resource pictures. The see-through drawing is the classic
// two-pass mask blit (AND the mask, then OR the picture with its magenta blacked out), which
// needs nothing beyond gdi32; mask and cut-out are computed from the pixels themselves rather
// than by colour-matching blits, whose treatment of DIB sections differs between systems.
#include "win32/ui/pictures.h"

#include <map>
#include <tuple>
#include <vector>

#include "win32/text.h"
#include "win32/ui/twips.h"

namespace win32 {
namespace {

HINSTANCE g_instance = nullptr;

// The pixels of a 24- or 32-bit DIB section, read top row first; false for anything else.
struct Pixels {
  const BYTE* bits = nullptr;
  int width = 0, height = 0, stride = 0, bytesPerPixel = 0;
  bool bottomUp = false;
  COLORREF At(int x, int y) const {
    const BYTE* p =
        bits + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride + x * bytesPerPixel;
    return RGB(p[2], p[1], p[0]);
  }
};

bool ReadPixels(HBITMAP bitmap, Pixels& out) {
  DIBSECTION dib{};
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits) return false;
  if (dib.dsBm.bmBitsPixel != 24 && dib.dsBm.bmBitsPixel != 32) return false;
  out.bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  out.width = dib.dsBm.bmWidth;
  out.height = dib.dsBm.bmHeight;
  out.stride = dib.dsBm.bmWidthBytes;
  out.bytesPerPixel = dib.dsBm.bmBitsPixel / 8;
  out.bottomUp = dib.dsBmih.biHeight > 0;
  return true;
}

// The two bitmaps of the classic see-through blit, made once per picture from its pixels: a
// monochrome mask (white where see-through) and the picture with those pixels black.
struct SeeThrough {
  HBITMAP mask = nullptr;
  HBITMAP cutOut = nullptr;
};

SeeThrough SeeThroughOf(HBITMAP bitmap) {
  static std::map<HBITMAP, SeeThrough> made;
  auto it = made.find(bitmap);
  if (it != made.end()) return it->second;
  SeeThrough result;
  Pixels pixels;
  if (ReadPixels(bitmap, pixels)) {
    const int maskStride = ((pixels.width + 15) / 16) * 2;  // monochrome rows are WORD-aligned
    std::vector<BYTE> maskBits(static_cast<size_t>(maskStride) * pixels.height, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* cutBits = nullptr;
    result.cutOut = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &cutBits, nullptr, 0);
    auto* cut = static_cast<DWORD*>(cutBits);
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        const COLORREF c = pixels.At(x, y);
        const bool clear = c == kSeeThrough;
        if (clear) {
          maskBits[static_cast<size_t>(y) * maskStride + x / 8] |=
              static_cast<BYTE>(0x80 >> (x % 8));
        }
        if (cut) {
          const DWORD rgb = (static_cast<DWORD>(GetRValue(c)) << 16) |
                            (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
          cut[static_cast<size_t>(y) * pixels.width + x] = clear ? 0 : rgb;
        }
      }
    }
    result.mask = CreateBitmap(pixels.width, pixels.height, 1, 1, maskBits.data());
    if (!result.mask || !result.cutOut) {
      if (result.mask) DeleteObject(result.mask);
      if (result.cutOut) DeleteObject(result.cutOut);
      result = SeeThrough{};
    }
  }
  made.emplace(bitmap, result);
  return result;
}

}  // namespace

void SetResourceInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE ResourceInstance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

HBITMAP PictureBitmap(const std::string& name) {
  static std::map<std::string, HBITMAP> bitmaps;
  if (name.empty()) return nullptr;
  auto it = bitmaps.find(name);
  if (it != bitmaps.end()) return it->second;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(ResourceInstance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  bitmaps.emplace(name, bitmap);
  return bitmap;
}

HICON ProgramIcon(const std::string& name, bool smallSize, int dpi) {
  // GetSystemMetricsForDpi is Windows 10's; elsewhere the system's sizes are scaled from the
  // system DPI, at which GetSystemMetrics answers.
  using ForDpiFn = int(WINAPI*)(int, UINT);
  static const ForDpiFn forDpi = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<ForDpiFn>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetricsForDpi")))
                  : nullptr;
  }();
  static std::map<std::tuple<std::string, bool, int>, HICON> icons;
  if (name.empty()) return nullptr;
  auto key = std::make_tuple(name, smallSize, dpi);
  auto it = icons.find(key);
  if (it != icons.end()) return it->second;
  const int xIndex = smallSize ? SM_CXSMICON : SM_CXICON;
  const int yIndex = smallSize ? SM_CYSMICON : SM_CYICON;
  const int cx = forDpi ? forDpi(xIndex, static_cast<UINT>(dpi))
                        : MulDiv(GetSystemMetrics(xIndex), dpi, SystemDpi());
  const int cy = forDpi ? forDpi(yIndex, static_cast<UINT>(dpi))
                        : MulDiv(GetSystemMetrics(yIndex), dpi, SystemDpi());
  HICON icon =
      static_cast<HICON>(LoadImageW(ResourceInstance(), Wide(name).c_str(), IMAGE_ICON, cx, cy, 0));
  icons.emplace(key, icon);
  return icon;
}

HCURSOR CustomCursor() {
  static HCURSOR cursor = [] {
    HCURSOR own = LoadCursorW(ResourceInstance(), L"custom");
    return own ? own : LoadCursor(nullptr, IDC_ARROW);
  }();
  return cursor;
}

SIZE PictureSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void DrawPicture(HDC dc, HBITMAP bitmap, const RECT& target) {
  if (!bitmap) return;
  const SIZE size = PictureSize(bitmap);
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  const SeeThrough parts = SeeThroughOf(bitmap);
  HDC source = CreateCompatibleDC(dc);
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  HGDIOBJ old = nullptr;
  if (parts.mask) {
    // AND the mask (keeps the background where see-through, blacks out the rest), then OR
    // the picture with its see-through pixels black.
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    old = SelectObject(source, parts.mask);
    StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, size.cx, size.cy, SRCAND);
    SelectObject(source, parts.cutOut);
    StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, size.cx, size.cy,
               SRCPAINT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  } else {
    old = SelectObject(source, bitmap);
    StretchBlt(dc, target.left, target.top, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
  }
  SelectObject(source, old);
  SetStretchBltMode(dc, oldMode);
  DeleteDC(source);
}

}  // namespace win32
