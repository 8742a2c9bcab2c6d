// The system DPI and a window's. The functions newer than Windows 7 are looked up at run time,
// so the program links with the system libraries it already names and still starts where
// they are missing (Windows 7, and Wine versions without them).
#include "win32/ui/twips.h"

#include "win32/system_library.h"

namespace win32 {
namespace {

// The DPI a call answered, or 0 when that is none (a failed call answers 0).
int Sane(UINT dpi) {
  return dpi <= 1440 && IsDpi(static_cast<int>(dpi)) ? static_cast<int>(dpi) : 0;
}

template <class F>
F Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (!handle) handle = LoadSystemLibrary(module);
  return handle ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(handle, name)))
                : nullptr;
}

}  // namespace

int SystemDpi() {
  // Fixed for the process's life: Windows keeps the DPI it had at log-on for every process
  // until the operator logs on again.
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int value = screen ? Sane(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX))) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return value ? value : USER_DEFAULT_SCREEN_DPI;
  }();
  return dpi;
}

int WindowDpi(HWND hwnd) {
  using ForWindowFn = UINT(WINAPI*)(HWND);
  using ForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto forWindow = Lookup<ForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (!hwnd) return SystemDpi();
  if (forWindow) {
    if (const int dpi = Sane(forWindow(hwnd))) return dpi;
  }
  // Only where user32 lacks the above is shcore loaded at all.
  static const auto forMonitor = Lookup<ForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  if (forMonitor) {
    UINT x = 0, y = 0;
    HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (monitor && SUCCEEDED(forMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y))) {
      if (const int dpi = Sane(x)) return dpi;
    }
  }
  return SystemDpi();
}

RECT WindowRectOf(const ui::Rect& bounds, int dpi) {
  const int left = TwipsToPixels(bounds.left, SystemDpi());
  const int top = TwipsToPixels(bounds.top, SystemDpi());
  return RECT{left, top, left + TwipsToPixels(bounds.width, dpi),
              top + TwipsToPixels(bounds.height, dpi)};
}

ui::Rect BoundsOf(const RECT& window, int dpi, const ui::Rect& known) {
  const RECT shown = WindowRectOf(known, dpi);
  const int system = SystemDpi();
  ui::Rect bounds = known;
  if (window.left != shown.left) bounds.left = PixelsToTwips(window.left, system);
  if (window.top != shown.top) bounds.top = PixelsToTwips(window.top, system);
  if (window.right - window.left != shown.right - shown.left) {
    bounds.width = PixelsToTwips(window.right - window.left, dpi);
  }
  if (window.bottom - window.top != shown.bottom - shown.top) {
    bounds.height = PixelsToTwips(window.bottom - window.top, dpi);
  }
  return bounds;
}

}  // namespace win32
