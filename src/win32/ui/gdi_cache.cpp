// The shared brushes and fonts. The dialog font is the system's message font, which Windows
// links to other fonts for the scripts its own face lacks, so a Cyrillic, Arabic or CJK nick
// shows as letters rather than boxes. It keeps the 8-point height the twip layouts of the forms
// were drawn for, at the DPI of the window that shows it. The system answers its fonts at the
// system DPI (SystemParametersInfo), so the tooltips' font is scaled from there.
#include "win32/ui/gdi_cache.h"

#include "win32/system_library.h"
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

namespace {

// The system's fonts, as they are at the system DPI.
NONCLIENTMETRICSW SystemFonts() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    metrics = NONCLIENTMETRICSW{};
    for (LOGFONTW* lf : {&metrics.lfMessageFont, &metrics.lfStatusFont}) {
      lf->lfHeight = -MulDiv(8, SystemDpi(), 72);
      lf->lfCharSet = DEFAULT_CHARSET;
      lstrcpynW(lf->lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    }
  }
  return metrics;
}

HFONT Made(LOGFONTW lf) {
  HFONT font = CreateFontIndirectW(&lf);
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

HFONT DialogFont(int dpi, bool underline) {
  static std::map<std::pair<int, bool>, HFONT> fonts;
  const auto key = std::make_pair(dpi, underline);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf = SystemFonts().lfMessageFont;
  lf.lfHeight = -MulDiv(8, dpi, 72);
  lf.lfWidth = 0;
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = FALSE;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfQuality = DEFAULT_QUALITY;
  HFONT font = Made(lf);
  fonts.emplace(key, font);
  return font;
}

HFONT TipFont(int dpi) {
  static std::map<int, HFONT> fonts;
  auto it = fonts.find(dpi);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf = SystemFonts().lfStatusFont;
  lf.lfHeight = MulDiv(lf.lfHeight, dpi, SystemDpi());
  lf.lfWidth = 0;
  HFONT font = Made(lf);
  fonts.emplace(dpi, font);
  return font;
}

bool IsDark(ui::Color color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return (r * 299 + g * 587 + b * 114) / 1000 < 128;
}

ui::Color SystemColor(int index) { return static_cast<ui::Color>(GetSysColor(index)); }

void SetPlainLook(HWND hwnd, bool plain) {
  // uxtheme is looked up at run time (from the system folder) so the program links with the
  // system libraries it already names, and runs where themes are absent.
  using SetThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static const SetThemeFn setTheme = [] {
    HMODULE module = LoadSystemLibrary(L"uxtheme.dll");
    return module ? reinterpret_cast<SetThemeFn>(
                        reinterpret_cast<void*>(GetProcAddress(module, "SetWindowTheme")))
                  : nullptr;
  }();
  if (!hwnd || !setTheme) return;
  const bool isPlain = GetPropW(hwnd, L"TavikPlain") != nullptr;
  if (plain == isPlain) return;
  if (plain) {
    setTheme(hwnd, L"", L"");
    SetPropW(hwnd, L"TavikPlain", reinterpret_cast<HANDLE>(1));
  } else {
    setTheme(hwnd, nullptr, nullptr);
    RemovePropW(hwnd, L"TavikPlain");
  }
}

}  // namespace win32
