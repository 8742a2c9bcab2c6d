// The shared brushes and fonts. The font is the classic 8-point dialog face, which the twip
// layouts of the forms were drawn for; its height follows the screen's DPI.
#include "win32/ui/gdi_cache.h"

#include "win32/ui/twips.h"

namespace win32 {

HBRUSH BrushFor(ui::Color color) {
  static std::map<ui::Color, HBRUSH> brushes;
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second;
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  brushes.emplace(color, brush);
  return brush;
}

HFONT DialogFont(bool underline) {
  static HFONT fonts[2] = {nullptr, nullptr};
  HFONT& font = fonts[underline ? 1 : 0];
  if (!font) {
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(8, ScreenDpi(), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(lf.lfFaceName, "MS Shell Dlg", LF_FACESIZE);
    font = CreateFontIndirectA(&lf);
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  return font;
}

bool IsDark(ui::Color color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return (r * 299 + g * 587 + b * 114) / 1000 < 128;
}

ui::Color SystemColor(int index) { return static_cast<ui::Color>(GetSysColor(index)); }

void SetPlainLook(HWND hwnd, bool plain) {
  // uxtheme is looked up at run time so the program links with the system libraries it
  // already names, and runs where themes are absent.
  using SetThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static const SetThemeFn setTheme = [] {
    HMODULE module = LoadLibraryA("uxtheme.dll");
    return module ? reinterpret_cast<SetThemeFn>(
                        reinterpret_cast<void*>(GetProcAddress(module, "SetWindowTheme")))
                  : nullptr;
  }();
  if (!hwnd || !setTheme) return;
  const bool isPlain = GetPropA(hwnd, "TavikPlain") != nullptr;
  if (plain == isPlain) return;
  if (plain) {
    setTheme(hwnd, L"", L"");
    SetPropA(hwnd, "TavikPlain", reinterpret_cast<HANDLE>(1));
  } else {
    setTheme(hwnd, nullptr, nullptr);
    RemovePropA(hwnd, "TavikPlain");
  }
}

}  // namespace win32
