// Measuring captions as their controls draw them: a static text with DrawTextW wrapping its
// words in its client area; a check box (Windows and Wine alike) with its box, a gap of about
// half a digit and one line of text; a push button with one centred line inside its edges; a
// group box with its caption indented on its top edge.
#include "win32/ui/text_fit.h"

#include <algorithm>

#include "win32/ui/twips.h"

namespace win32 {
namespace {

// A memory DC with a font selected, for measuring only.
class MeasuringDc {
 public:
  explicit MeasuringDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ && font) old_ = SelectObject(dc_, font);
  }
  ~MeasuringDc() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

SIZE Extent(HDC dc, const std::wstring& text, UINT format, int width) {
  RECT r{0, 0, width, 0};
  if (!dc) return SIZE{0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

constexpr UINT kWrapped = DT_WORDBREAK | DT_EXPANDTABS;

}  // namespace

int MetricForDpi(int index, int dpi) {
  using ForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<ForDpiFn>(
                        reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetricsForDpi")))
                  : nullptr;
  }();
  if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

SIZE TextExtent(HFONT font, const std::wstring& text, UINT format, int width) {
  const MeasuringDc dc(font);
  return Extent(dc.Get(), text, format, width);
}

int WrappedWidth(HFONT font, const std::wstring& text, int width, int height) {
  if (text.empty()) return 0;
  const MeasuringDc dc(font);
  const auto fits = [&](int w) {
    const SIZE size = Extent(dc.Get(), text, kWrapped, w);
    return size.cx <= w && size.cy <= height;
  };
  if (fits(width)) return 0;
  // Its lines unbroken but for the breaks it has: the widest it ever needs to be.
  const SIZE unbroken = Extent(dc.Get(), text, DT_EXPANDTABS, 0);
  if (unbroken.cy > height) return 0;
  int narrow = width, wide = std::max<int>(unbroken.cx, width + 1);
  while (wide - narrow > 1) {  // fits(wide) holds, fits(narrow) does not
    const int middle = narrow + (wide - narrow) / 2;
    (fits(middle) ? wide : narrow) = middle;
  }
  return wide;
}

int CheckBoxWidth(HFONT font, const std::wstring& text, int dpi) {
  const MeasuringDc dc(font);
  INT digit = 0;
  if (dc.Get()) GetCharWidth32W(dc.Get(), L'0', L'0', &digit);
  // Wine draws a 13-pixel box at 96 DPI and Windows the menu check mark's size; the gap after it
  // is half a digit, and the focus rectangle takes a pixel on either side of the text.
  const int box = std::max(MetricForDpi(SM_CXMENUCHECK, dpi), MulDiv(13, dpi, 96));
  const int gap = std::max<int>(digit / 2, MulDiv(3, dpi, 96));
  return box + gap + Extent(dc.Get(), text, DT_SINGLELINE, 0).cx + MulDiv(2, dpi, 96);
}

int ButtonWidth(HFONT font, const std::wstring& text, int dpi) {
  // The edges, the focus rectangle inside them and a pixel of air on either side.
  const int inside = 2 * MetricForDpi(SM_CXEDGE, dpi) + MulDiv(2, dpi, 96);
  return TextExtent(font, text, DT_SINGLELINE).cx + 2 * inside;
}

int FrameCaptionWidth(HFONT font, const std::wstring& text, int dpi) {
  const MeasuringDc dc(font);
  TEXTMETRICW metrics{};
  if (dc.Get()) GetTextMetricsW(dc.Get(), &metrics);
  // Wine indents a group box's caption 7 pixels at 96 DPI, our own drawing a character, with
  // 2 pixels of the panel's colour around the text.
  const int indent = std::max<int>(metrics.tmAveCharWidth, MulDiv(7, dpi, 96));
  return 2 * indent + Extent(dc.Get(), text, DT_SINGLELINE, 0).cx + MulDiv(4, dpi, 96);
}

}  // namespace win32
