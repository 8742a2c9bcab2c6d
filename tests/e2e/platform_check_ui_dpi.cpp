// The renderer at more than one DPI, on real windows (through Wine here).
//
// Without arguments: a form with a control of every kind is sent the WM_DPICHANGED that Windows
// sends when the form is dragged to a monitor of another DPI, for a table of DPIs. At each,
// every control's pixel rectangle and font, the tooltips' font, a picture drawn at its own
// size, the twips of the mouse over the form, a pop-up menu's position and the window itself
// follow the new DPI from the same twips; the model keeps its twips (only the position Windows
// suggests reaches it, at the system DPI); back at 96 every pixel is what it was. Then the
// operator's moves and resizes at 144 reach the model by the rule of twips.h.
//
// With "--tavik TAVIK_EXE": the real tavik.exe is started once at 96 DPI and once at 144 (the
// DPI of this Wine prefix, set only while Tavik starts, and put back at once) and its main
// window is measured control by control: 1.5 times the pixels at 144.
#include <windows.h>
// clang-format off
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check.h"
#include "driver.h"
#include "session.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/menu.h"
#include "ui/report_controls.h"
#include "win32/ui/win32_host.h"

namespace ui {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

}  // namespace ui

namespace {

constexpr int kBaseDpi = 96;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// `actual` pixels at `dpi` against `base` pixels at 96 DPI: the same twips, within the rounding
// of `roundings` conversions from twips to pixels (half a pixel each, at either DPI).
bool Scaled(long actual, long base, int dpi, int roundings) {
  const long long error = std::llabs(96LL * actual - static_cast<long long>(dpi) * base);
  return error <= roundings * (48LL + dpi / 2);
}

void CheckScaled(const std::string& what, long actual, long base, int dpi, int roundings,
                 int line) {
  check::Record(Scaled(actual, base, dpi, roundings), __FILE__, line,
                what + ": " + std::to_string(actual) + " px at " + std::to_string(dpi) +
                    " DPI for " + std::to_string(base) + " px at 96");
}
#define CHECK_SCALED(what, actual, base, dpi, roundings) \
  CheckScaled(what, actual, base, dpi, roundings, __LINE__)

// A rectangle scaled from 96 DPI: the edges of a control in a frame are two conversions (the
// frame's and its own), its size one.
void CheckRectScaled(const std::string& what, const RECT& now, const RECT& base, int dpi,
                     int line) {
  CheckScaled(what + " left", now.left, base.left, dpi, 2, line);
  CheckScaled(what + " top", now.top, base.top, dpi, 2, line);
  CheckScaled(what + " width", now.right - now.left, base.right - base.left, dpi, 1, line);
  CheckScaled(what + " height", now.bottom - now.top, base.bottom - base.top, dpi, 1, line);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// In `window`'s client area.
RECT ClientRectOf(HWND window, RECT screen) {
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&screen), 2);
  return screen;
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

LONG FontHeightOf(HWND hwnd) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  if (!font || GetObjectW(font, sizeof lf, &lf) != sizeof lf) return 0;
  return lf.lfHeight;
}

// --- The renderer on its own ----------------------------------------------------------------

class DpiForm : public ui::Form {
 public:
  // Some twips are no whole number of pixels at some DPIs (255 at 144, 1007 at all of them),
  // so rounding shows.
  DpiForm() : ui::Form("frmDpi", "Tavik check: DPI", {1500, 1200, 5400, 4650}) {
    lblLink.underline = true;
    cmdColour.SetBackColor(ui::Rgb(0, 128, 0));  // drawn by us
    for (const char* item : {"one", "two", "three"}) {
      cboPick.AddItem(item);
      lstNames.AddItem(item);
    }
    imgMic.SetToolTip("SWITCH TO WAVE");
  }
  ui::Label lblName{*this, "lblName", "&Name:", {120, 150, 900, 255}};
  ui::TextBox txtName{*this, "txtName", {1080, 105, 2700, 330}};
  ui::Label lblLink{*this, "lblLink", "A link", {120, 555, 1500, 255}};
  ui::CheckBox chkKeep{*this, "chkKeep", "&Keep", {1695, 540, 1800, 300}};
  ui::ComboBox cboPick{*this, "cboPick", {120, 960, 2400, 315}};
  ui::ListBox lstNames{*this, "lstNames", {120, 1410, 2400, 1007}};
  ui::Frame fraMode{*this, "fraMode", "Mode", {2700, 960, 2400, 1500}};
  ui::OptionButton optOne{fraMode, "optOne", "&One", {150, 300, 1800, 300}};
  ui::OptionButton optTwo{fraMode, "optTwo", "&Two", {150, 660, 1800, 300}};
  ui::Button cmdApply{fraMode, "cmdApply", "&Apply", {150, 1020, 1200, 375}};
  ui::Image imgMic{*this, "imgMic", "mic", {120, 2550, 720, 720}};
  ui::Button cmdGo{*this, "cmdGo", "&Go", {2700, 2640, 1200, 375}};
  ui::Button cmdColour{*this, "cmdColour", "&Colour", {2700, 3120, 1200, 375}};
  ui::ListView lvwRecords{
      *this, "lvwRecords", {120, 3600, 5000, 600}, {{"Time", 1500}, {"Nick", 1005}}};
  ui::MenuItem mnuFile{*this, "mnuFile", "&File"};
  ui::MenuItem mnuOpen{mnuFile, "mnuOpen", "&Open"};
  ui::MenuItem mnuClose{mnuFile, "mnuClose", "&Close"};
};

void Settle(win32::Win32Host& host) {
  for (int i = 0; i < 5; ++i) {
    host.DoEvents();
    Sleep(10);
  }
}

// One control's window as it is now.
struct Shape {
  HWND hwnd;
  std::string name;
  RECT rect;       // in the form's client area
  LONG font;       // lfHeight
  bool ownHeight;  // a combo box: its window is as high as its font makes it
};

std::vector<Shape> ShapesOf(HWND form) {
  std::vector<Shape> shapes;
  for (HWND child : e2e::Descendants(form)) {
    if (GetParent(child) != form) continue;
    const std::string kind = e2e::ClassOf(child);
    shapes.push_back({child, kind + " \"" + e2e::TextOf(child) + "\"",
                      ClientRectOf(form, WindowRect(child)), FontHeightOf(child),
                      kind == "ComboBox"});
  }
  return shapes;
}

// The tallest height asked of a combo box's window since the last Clear: the renderer asks
// for the model's height and the drop-down list's below it; the combo box then makes its
// window as high as its font needs (and may say so on the way), and keeps the rest for its
// list, by its own arithmetic.
class HeightAsked {
 public:
  explicit HeightAsked(HWND combo) : combo_(combo) {
    SetWindowSubclass(combo_, Watch, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~HeightAsked() {
    if (IsWindow(combo_)) RemoveWindowSubclass(combo_, Watch, 1);
  }
  HeightAsked(const HeightAsked&) = delete;
  HeightAsked& operator=(const HeightAsked&) = delete;
  void Clear() { tallest_ = 0; }
  int Tallest() const { return tallest_; }

 private:
  static LRESULT CALLBACK Watch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR data) {
    auto* self = reinterpret_cast<HeightAsked*>(data);
    if (message == WM_WINDOWPOSCHANGING) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(pos->flags & SWP_NOSIZE)) self->tallest_ = std::max(self->tallest_, pos->cy);
    } else if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(hwnd, Watch, id);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  HWND combo_;
  int tallest_ = 0;
};

HWND TipOf(HWND form) {
  struct Search {
    HWND form;
    HWND tip = nullptr;
  } search{form};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetWindow(hwnd, GW_OWNER) == s->form && e2e::ClassOf(hwnd) == "tooltips_class32") {
          s->tip = hwnd;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.tip;
}

// The box of the pixels the image control draws that are not its background (its picture),
// drawn into a bitmap of ours through the form's WM_DRAWITEM.
RECT DrawnPicture(HWND form, HWND image, ui::Color background) {
  RECT client{};
  GetClientRect(image, &client);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  RECT box{client.right, client.bottom, 0, 0};
  if (dib && dc && bits) {
    HGDIOBJ old = SelectObject(dc, dib);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(image));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = image;
    item.hDC = dc;
    item.rcItem = client;
    SendMessageW(form, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    GdiFlush();
    // DIB pixels are 0x00RRGGBB, model colours 0x00BBGGRR.
    const DWORD back =
        ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (LONG y = 0; y < client.bottom; ++y) {
      for (LONG x = 0; x < client.right; ++x) {
        if ((pixels[y * client.right + x] & 0xFFFFFF) == back) continue;
        box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
      }
    }
    SelectObject(dc, old);
  }
  if (dc) DeleteDC(dc);
  if (dib) DeleteObject(dib);
  return box.right > box.left ? box : RECT{0, 0, 0, 0};
}

// Where the form's pop-up opens for a point in its client area: the menu window's corner,
// taken from a timer inside the menu's loop, which then ends the menu.
struct MenuCatch {
  std::optional<RECT> rect;
  int ticks = 0;
};
MenuCatch* g_menuCatch = nullptr;

void CALLBACK CatchMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_menuCatch) return;
  if (HWND menu = e2e::VisiblePopupMenu(GetCurrentProcessId())) {
    g_menuCatch->rect = e2e::ScreenRectOf(menu);
  }
  if (g_menuCatch->rect || ++g_menuCatch->ticks > 100) EndMenu();
}

std::optional<POINT> PopupCorner(win32::Win32Host& host, DpiForm& form, ui::Point at) {
  MenuCatch caught;
  g_menuCatch = &caught;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CatchMenu);
  ui::PopupRequest request;
  request.at = at;
  ui::MenuItem* chosen = host.PopupMenu(form, form.mnuFile, request);
  KillTimer(nullptr, timer);
  g_menuCatch = nullptr;
  CHECK(chosen == nullptr);
  if (!caught.rect) return std::nullopt;
  return POINT{caught.rect->left, caught.rect->top};
}

// What Windows sends when the form goes to a monitor of `dpi`: the new DPI and where it
// suggests the window goes, its size scaled from the DPI it is at.
RECT SendDpiChanged(HWND form, int fromDpi, int dpi, POINT moveBy) {
  const RECT now = WindowRect(form);
  RECT suggested{now.left + moveBy.x, now.top + moveBy.y, 0, 0};
  suggested.right = suggested.left + MulDiv(now.right - now.left, dpi, fromDpi);
  suggested.bottom = suggested.top + MulDiv(now.bottom - now.top, dpi, fromDpi);
  SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  return suggested;
}

void CheckDpiChanges() {
  // The expected twips of screen points below are 15 a pixel.
  REQUIRE(ScreenDpi() == kBaseDpi);
  win32::Win32Host host(Instance());
  DpiForm form;
  std::vector<int> mouse;  // x and y twips of the last move over the form
  form.onMouseMove = [&](int, int x, int y) { mouse = {x, y}; };
  host.Show(form);
  Settle(host);
  HWND hwnd = host.WindowOf(form);
  REQUIRE(hwnd != nullptr);
  const ui::Rect twips = form.Bounds();

  const std::vector<Shape> base = ShapesOf(hwnd);
  REQUIRE(base.size() == 14u);  // every control of the form has its window
  for (const Shape& shape : base) CHECK(shape.font < 0);  // a height in pixels, at 96
  HWND image = e2e::FindChild(hwnd, "Static", "imgMic");
  HWND combo = e2e::FindChild(hwnd, "ComboBox", nullptr);
  HWND list = e2e::FindChild(hwnd, "ListBox", nullptr);
  HWND tip = TipOf(hwnd);
  HWND records = e2e::FindChild(hwnd, "SysListView32", nullptr);
  REQUIRE(image && combo && list && tip && records);
  auto columnWidth = [records](int column) {
    return static_cast<LONG>(SendMessageW(records, LVM_GETCOLUMNWIDTH, column, 0));
  };
  // 1500 and 1005 twips at 96 DPI; the second is dragged wider, as an operator may.
  CHECK_EQ(columnWidth(0), 100L);
  SendMessageW(records, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(90, 0));
  const LONG baseColumns[] = {columnWidth(0), columnWidth(1)};
  const RECT baseWindow = WindowRect(hwnd);
  const LONG baseTipFont = FontHeightOf(tip);
  const RECT basePicture = DrawnPicture(hwnd, image, form.BackColor());
  // The picture is 16 pixels square; at 96 it is drawn at that size, inside its control.
  CHECK(basePicture.right - basePicture.left > 0 && basePicture.right - basePicture.left <= 16);
  const LONG baseComboHeight = WindowRect(combo).bottom - WindowRect(combo).top;
  const LRESULT baseRowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  HeightAsked comboAsked(combo);
  std::printf("at 96 DPI: window %s, font %ld, tip font %ld, picture %s\n",
              Show(baseWindow).c_str(), base.front().font, baseTipFont, Show(basePicture).c_str());

  struct Step {
    int dpi;
    POINT moveBy;  // how far Windows' suggestion is from where the window is
  };
  const Step kSteps[] = {{144, {8, 6}}, {120, {-4, 10}}, {192, {0, 0}}, {96, {-4, -16}}};
  int dpi = kBaseDpi;
  for (const Step& step : kSteps) {
    const std::string at = " at " + std::to_string(step.dpi) + " DPI";
    comboAsked.Clear();
    const RECT suggested = SendDpiChanged(hwnd, dpi, step.dpi, step.moveBy);
    dpi = step.dpi;
    Settle(host);

    // The window goes where Windows suggested, at the size of the model's twips at this DPI
    // (within a pixel of the suggested size); the model keeps its twips and takes the new
    // position, at the system DPI.
    const RECT window = WindowRect(hwnd);
    CHECK_EQ(window.left, suggested.left);
    CHECK_EQ(window.top, suggested.top);
    CHECK_EQ(window.right - window.left, MulDiv(twips.width, dpi, 1440));
    CHECK_EQ(window.bottom - window.top, MulDiv(twips.height, dpi, 1440));
    CHECK(std::abs((window.right - window.left) - (suggested.right - suggested.left)) <= 1);
    CHECK(std::abs((window.bottom - window.top) - (suggested.bottom - suggested.top)) <= 1);
    CHECK_EQ(form.Width(), twips.width);
    CHECK_EQ(form.Height(), twips.height);
    CHECK_EQ(form.Left(), static_cast<int>(suggested.left) * 15);
    CHECK_EQ(form.Top(), static_cast<int>(suggested.top) * 15);
    // What the form answers Windows before it suggests a size for a DPI.
    SIZE scaled{};
    CHECK(SendMessageW(hwnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, static_cast<WPARAM>(dpi),
                       reinterpret_cast<LPARAM>(&scaled)) != 0);
    CHECK_EQ(scaled.cx, static_cast<LONG>(MulDiv(twips.width, dpi, 1440)));
    CHECK_EQ(scaled.cy, static_cast<LONG>(MulDiv(twips.height, dpi, 1440)));

    // Every control: position, size and font.
    const std::vector<Shape> now = ShapesOf(hwnd);
    REQUIRE(now.size() == base.size());
    for (size_t i = 0; i < now.size(); ++i) {
      REQUIRE(now[i].hwnd == base[i].hwnd);
      const std::string name = base[i].name + at;
      const RECT& r = now[i].rect;
      const RECT& b = base[i].rect;
      CHECK_SCALED(name + " left", r.left, b.left, dpi, 2);
      CHECK_SCALED(name + " top", r.top, b.top, dpi, 2);
      CHECK_SCALED(name + " width", r.right - r.left, b.right - b.left, dpi, 1);
      if (!base[i].ownHeight) {
        CHECK_SCALED(name + " height", r.bottom - r.top, b.bottom - b.top, dpi, 1);
      }
      CHECK_SCALED(base[i].name + " font" + at, now[i].font, base[i].font, dpi, 1);
    }
    CHECK_SCALED("tooltip font" + at, FontHeightOf(tip), baseTipFont, dpi, 1);
    // The list's columns keep their widths, the dragged one too, scaled to this DPI (from the
    // last one: a rounding a step).
    CHECK_SCALED("first column" + at, columnWidth(0), baseColumns[0], dpi, 4);
    CHECK_SCALED("dragged column" + at, columnWidth(1), baseColumns[1], dpi, 4);
    // The combo box was asked for its model's height and its drop-down's (315 and 2400
    // twips: 21 and 160 pixels at 96) at this DPI; it and the list box measured their rows
    // again with the new font.
    CHECK_SCALED("combo box's height asked" + at, comboAsked.Tallest(), 21 + 160, dpi, 2);
    const LONG comboHeight = WindowRect(combo).bottom - WindowRect(combo).top;
    const LRESULT rowHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    if (dpi > kBaseDpi) {
      CHECK(comboHeight > baseComboHeight);
      CHECK(rowHeight > baseRowHeight);
    } else {
      CHECK_EQ(comboHeight, baseComboHeight);
      CHECK_EQ(rowHeight, baseRowHeight);
    }
    // The picture at its own size, scaled: one conversion for its size, one more for where
    // its first coloured pixel lands.
    const RECT picture = DrawnPicture(hwnd, image, form.BackColor());
    CheckRectScaled("picture" + at, picture, basePicture, dpi, __LINE__);

    // The mouse over the form reports twips at the form's DPI: 30 and 20 pixels.
    mouse.clear();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
    CHECK(mouse == std::vector<int>({30 * 1440 / dpi, 20 * 1440 / dpi}));

    // A pop-up at a point of the client area, in the form's twips: one inch right, half an
    // inch down.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const std::optional<POINT> corner = PopupCorner(host, form, ui::Point{1440, 720});
    CHECK(corner.has_value());
    if (corner) {
      CHECK_EQ(corner->x, origin.x + dpi);
      CHECK_EQ(corner->y, origin.y + dpi / 2);
    }
    std::printf("at %d DPI: window %s, font %ld, tip font %ld, picture %s\n", dpi,
                Show(window).c_str(), now.front().font, FontHeightOf(tip), Show(picture).c_str());
  }

  // Back at 96: every pixel as it was at the start, from the same twips.
  const std::vector<Shape> back = ShapesOf(hwnd);
  REQUIRE(back.size() == base.size());
  for (size_t i = 0; i < back.size(); ++i) {
    if (!CHECK(SameRect(back[i].rect, base[i].rect))) {
      std::fprintf(stderr, "  %s: %s, was %s\n", base[i].name.c_str(), Show(back[i].rect).c_str(),
                   Show(base[i].rect).c_str());
    }
    CHECK_EQ(back[i].font, base[i].font);
  }
  CHECK_EQ(FontHeightOf(tip), baseTipFont);
  CHECK(SameRect(DrawnPicture(hwnd, image, form.BackColor()), basePicture));
  const RECT window = WindowRect(hwnd);
  CHECK_EQ(window.right - window.left, baseWindow.right - baseWindow.left);
  CHECK_EQ(window.bottom - window.top, baseWindow.bottom - baseWindow.top);
  CHECK_EQ(form.Width(), twips.width);
  CHECK_EQ(form.Height(), twips.height);

  host.Unload(form);
  CHECK_EQ(host.Run(), 0);  // nothing was reported on the way
}

// At 144 DPI, what the operator does to the window reaches the model by twips.h's rule: a
// position at the system DPI (15 twips a pixel here), a size at the window's (10), and a value
// the operator did not change keeps its twips. What code sets goes to the window the same way.
void CheckOperatorAt144() {
  REQUIRE(ScreenDpi() == kBaseDpi);
  win32::Win32Host host(Instance());
  DpiForm form;
  form.SetBounds({1500, 1200, 5405, 4650});  // no whole number of pixels at 144 wide
  host.Show(form);
  Settle(host);
  HWND hwnd = host.WindowOf(form);
  REQUIRE(hwnd != nullptr);
  SendDpiChanged(hwnd, kBaseDpi, 144, POINT{0, 0});
  Settle(host);
  const ui::Rect before = form.Bounds();
  CHECK_EQ(before.width, 5405);
  RECT r = WindowRect(hwnd);
  CHECK_EQ(r.right - r.left, static_cast<LONG>(541));  // 540.5 pixels, rounded

  // Moved by 10 and 4 pixels: the size keeps its twips.
  SetWindowPos(hwnd, nullptr, r.left + 10, r.top + 4, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(form.Bounds(), (ui::Rect{before.left + 150, before.top + 60, 5405, before.height}));
  // Made 30 pixels wider: 300 twips at this DPI.
  r = WindowRect(hwnd);
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left + 30, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(form.Width(), (541 + 30) * 10);
  CHECK_EQ(form.Height(), before.height);

  // Code moves and sizes it.
  form.SetBounds({3000, 1500, 4320, 3600});
  r = WindowRect(hwnd);
  CHECK_EQ(r.left, static_cast<LONG>(200));
  CHECK_EQ(r.top, static_cast<LONG>(100));
  CHECK_EQ(r.right - r.left, static_cast<LONG>(432));
  CHECK_EQ(r.bottom - r.top, static_cast<LONG>(360));
  CHECK_EQ(form.Bounds(), (ui::Rect{3000, 1500, 4320, 3600}));
  host.Unload(form);
  CHECK_EQ(host.Run(), 0);
}

// --- The real program at 96 and 144 DPI -----------------------------------------------------

// HKCU\Control Panel\Desktop\LogPixels: the DPI Windows gives the operator's session, and the
// one Wine 8 reads (before the HKLM value winecfg writes) when a process starts, once. It is
// set for one start of Tavik only and put back as soon as Tavik's window exists, since the
// other tests share this prefix. While it is set, what was there before is kept under
// kSavedKey, so a run stopped in between is undone by the next one.
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kLogPixels = "LogPixels";
constexpr const char* kChecksKey = "Software\\Tavik checks";
constexpr const char* kSavedKey = "Software\\Tavik checks\\LogPixels while set";

std::optional<DWORD> ReadDword(const char* key, const char* value) {
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, key, value, RRF_RT_REG_DWORD, nullptr, &data, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return data;
}

bool WriteDword(const char* key, const char* value, DWORD data) {
  return RegSetKeyValueA(HKEY_CURRENT_USER, key, value, REG_DWORD, &data, sizeof data) ==
         ERROR_SUCCESS;
}

bool KeyExists(const char* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Puts back what was there before the DPI was set, if it is set.
void PutBackDpi() {
  if (!KeyExists(kSavedKey)) return;
  if (const std::optional<DWORD> saved = ReadDword(kSavedKey, kLogPixels)) {
    WriteDword(kDesktopKey, kLogPixels, *saved);
  } else {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, kSavedKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kChecksKey);
}

class StartDpi {
 public:
  explicit StartDpi(DWORD dpi) {
    PutBackDpi();  // left by a run that was stopped while it had the DPI set
    HKEY saved = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSavedKey, 0, nullptr, 0, KEY_WRITE, nullptr, &saved,
                        nullptr) != ERROR_SUCCESS) {
      return;
    }
    RegCloseKey(saved);
    const std::optional<DWORD> before = ReadDword(kDesktopKey, kLogPixels);
    if (before && !WriteDword(kSavedKey, kLogPixels, *before)) return;
    set_ = WriteDword(kDesktopKey, kLogPixels, dpi);
  }
  ~StartDpi() { PutBackDpi(); }
  StartDpi(const StartDpi&) = delete;
  StartDpi& operator=(const StartDpi&) = delete;
  bool Set() const { return set_; }

 private:
  bool set_ = false;
};

struct Measured {
  std::string name;  // class and text
  RECT rect;         // in the main window's client area
};
struct MainWindow {
  RECT window;
  std::vector<Measured> controls;
};

// Tavik started with the session at `dpi`, its main window and every control of it.
MainWindow MeasureTavik(e2e::Scene& scene, DWORD dpi) {
  e2e::Scene::ResetSettings();  // no stored position: each start is a first start
  HWND window = nullptr;
  {
    StartDpi session(dpi);
    REQUIRE(session.Set());
    window = scene.StartTavik();
  }  // put back here, whether Tavik came up or not
  REQUIRE(!KeyExists(kSavedKey));
  REQUIRE(window != nullptr);
  MainWindow measured{e2e::ScreenRectOf(window), {}};
  for (HWND child : e2e::Descendants(window)) {
    if (GetParent(child) != window) continue;
    measured.controls.push_back({e2e::ClassOf(child) + " \"" + e2e::TextOf(child) + "\"",
                                 ClientRectOf(window, e2e::ScreenRectOf(child))});
  }
  REQUIRE(scene.CloseTavik());
  return measured;
}

void CheckTavik(const std::string& tavikExe) {
  e2e::Scene scene(tavikExe, "");
  const MainWindow at96 = MeasureTavik(scene, 96);
  const MainWindow at144 = MeasureTavik(scene, 144);
  // The nick box and the panel's buttons are among them, so the list is the panel's.
  REQUIRE(std::any_of(at96.controls.begin(), at96.controls.end(),
                      [](const Measured& c) { return c.name == "Button \"&Kick\""; }));
  REQUIRE(std::any_of(at96.controls.begin(), at96.controls.end(),
                      [](const Measured& c) { return c.name == "Edit \"\""; }));
  REQUIRE(at144.controls.size() == at96.controls.size());
  CHECK_SCALED("main window width", at144.window.right - at144.window.left,
               at96.window.right - at96.window.left, 144, 1);
  CHECK_SCALED("main window height", at144.window.bottom - at144.window.top,
               at96.window.bottom - at96.window.top, 144, 1);
  for (size_t i = 0; i < at96.controls.size(); ++i) {
    const Measured& small = at96.controls[i];
    const Measured& large = at144.controls[i];
    REQUIRE(large.name == small.name);
    CheckRectScaled(small.name, large.rect, small.rect, 144, __LINE__);
    std::printf("%-24s at 96 %-22s at 144 %s\n", small.name.c_str(), Show(small.rect).c_str(),
                Show(large.rect).c_str());
  }
  CHECK(!KeyExists(kSavedKey));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--tavik" && argc == 3) {
    try {
      CheckTavik(argv[2]);
    } catch (const check::Stopped&) {
      // Reported where it happened; the DPI was put back on the way out.
    }
    return check::Summary("platform_check_ui_dpi --tavik");
  }
  if (!mode.empty()) {
    std::fprintf(stderr, "usage: platform_check_ui_dpi [--tavik TAVIK_EXE]\n");
    return 2;
  }
  for (void (*run)() : {CheckDpiChanges, CheckOperatorAt144}) {
    try {
      run();
    } catch (const check::Stopped&) {
      // Reported where it happened; the next case runs all the same.
    }
  }
  return check::Summary("platform_check_ui_dpi");
}
