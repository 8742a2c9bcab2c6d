// Captions whole, on real windows (through Wine here). First the renderer's rule on a form of
// its own: a control too narrow for its text is widened to the right as far as its neighbour,
// its form's client edge or its frame leaves room, and no further. Then every window of the
// program, at 96 DPI and again after the WM_DPICHANGED a move to a 144-DPI monitor brings: no
// text is cut short. The program is built from the doubles of the host tests, with the real
// renderer; every form it has is opened, and each caption, label, check box, option button,
// push button and frame caption is measured as its control draws it, with the font the control
// really has (WM_GETFONT):
//
// - a static text (a label) wraps at its width, so its text wrapped at that width must be no
//   wider and no higher than the control;
// - a check box or option button draws its box, a gap of half a digit and its text on one line;
// - a push button centres its one line between its edges;
// - a group box draws its caption on its top edge, indented by a character from either side.
//
// An access key's '&' is not drawn, and is not measured. Each text that does not fit is named
// with its window, its DPI and how many pixels it needs and has. Then a second copy of this
// program does it all again with the system's message font set to a wider face, as another
// machine's may be.
#include <windows.h>
#include <winsock2.h>  // before windows.h, for the socket's failure texts

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "check.h"
#include "commands/composer_window.h"
#include "commands/frm_ban.h"
#include "commands/frm_blackjack.h"
#include "commands/frm_global.h"
#include "commands/frm_msg_box.h"
#include "commands/frm_topic.h"
#include "driver.h"
#include "hotkeys/frm_hotkeys.h"
#include "hotkeys/snapshot.h"
#include "lists/frm_list_editor.h"
#include "logs/frm_access.h"
#include "logs/frm_quibbet_login.h"
#include "run_self.h"
#include "support/program_doubles.h"
#include "upgrade/frm_about.h"
#include "upgrade/frm_upgrade.h"
#include "win32/platform/win32_socket.h"
#include "win32/text.h"
#include "win32/ui/twips.h"
#include "win32/ui/win32_host.h"

namespace {

using namespace testing_support;

constexpr int kDpis[] = {96, 144};

void Settle(win32::Win32Host& host) {
  for (int i = 0; i < 5; ++i) {
    host.DoEvents();
    Sleep(10);
  }
}

int MetricAt(int index, int dpi) {
  using ForDpiFn = int(WINAPI*)(int, UINT);
  static const auto forDpi = reinterpret_cast<ForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
  HDC screen = GetDC(nullptr);
  const int system = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return MulDiv(GetSystemMetrics(index), dpi, system);
}

// A memory DC with `font` selected, for measuring.
class Measure {
 public:
  explicit Measure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, font ? font : GetStockObject(SYSTEM_FONT));
    GetTextMetricsW(dc_, &metrics_);
  }
  ~Measure() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  // The text drawn with `format`, wrapped at `width` when it has DT_WORDBREAK.
  SIZE Text(const std::wstring& text, UINT format, int width = 0) const {
    RECT r{0, 0, width, 0};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  int HalfDigit() const {
    INT digit = 0;
    GetCharWidth32W(dc_, L'0', L'0', &digit);
    return digit / 2;
  }
  const TEXTMETRICW& Metrics() const { return metrics_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
  TEXTMETRICW metrics_{};
};

struct Cut {
  std::string what;
  SIZE need;
  SIZE have;
};

// The text of `control` does not fit it: what it needs against what it has.
std::optional<Cut> CutOf(HWND control, int dpi) {
  const std::wstring text = e2e::WideTextOf(control);
  if (text.empty()) return std::nullopt;
  const std::string kind = e2e::ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  RECT client{};
  GetClientRect(control, &client);
  const SIZE have{client.right, client.bottom};
  const Measure measure(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::string what = kind + " \"" + win32::Utf8(text) + "\"";
  SIZE need{};
  if (kind == "Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return std::nullopt;
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    need = measure.Text(text, format, have.cx);
  } else if (kind == "Button") {
    const LONG type = style & BS_TYPEMASK;
    const SIZE line = measure.Text(text, DT_SINGLELINE);
    switch (type) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE: {
        // The box is the menu check mark's size, or 13 pixels at 96 DPI where that is less.
        const int box = std::max(MetricAt(SM_CXMENUCHECK, dpi), MulDiv(13, dpi, 96));
        need = SIZE{box + measure.HalfDigit() + line.cx, line.cy};
        break;
      }
      case BS_GROUPBOX:
        need = SIZE{line.cx + 2 * measure.Metrics().tmAveCharWidth, line.cy};
        break;
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
      case BS_OWNERDRAW: {
        const int edge = 2 * MetricAt(SM_CXEDGE, dpi);
        need = SIZE{line.cx + 2 * edge, line.cy + 2 * MetricAt(SM_CYEDGE, dpi)};
        break;
      }
      default:
        return std::nullopt;
    }
  } else {
    return std::nullopt;  // an edit, list or combo box shows what it holds, and scrolls
  }
  if (need.cx <= have.cx && need.cy <= have.cy) return std::nullopt;
  return Cut{what, need, have};
}

// The program from the host tests' doubles, with the real renderer.
struct Fixture : ProgramDoubles {
  explicit Fixture(win32::Win32Host& host) : program(With(host)) {}
  app::Program program;
};

// Every secondary window the program has, made as the program makes it.
std::vector<std::unique_ptr<ui::Form>> EverySecondaryWindow(win32::Win32Host& host, Fixture& f) {
  app::Program& p = f.program;
  app::FrmCops& cops = p.frmCops;
  const commands::ComposerContext composer{host,   f.settings, f.shell,     f.codePage,
                                           p.room, cops,       cops.txtName};
  const lists::ListEditorContext lists{host, f.settings, f.codePage, cops,
                                       f.processes.ProgramFolder()};
  std::vector<std::unique_ptr<ui::Form>> forms;
  forms.push_back(std::make_unique<commands::FrmGlobal>(composer));
  forms.push_back(std::make_unique<commands::FrmOpLlist>(composer));
  forms.push_back(std::make_unique<commands::FrmTopic>(composer));
  forms.push_back(std::make_unique<commands::FrmSignature>(composer, p.composers.signature));
  forms.push_back(std::make_unique<commands::FrmMsgBox>(host, cops));
  forms.push_back(
      std::make_unique<commands::FrmBan>(host, cops, p.room, f.settings, cops.frControl));
  forms.push_back(std::make_unique<commands::FrmBlackJack>(host, p.room, [] {}));
  forms.push_back(std::make_unique<upgrade::FrmAbout>(host, f.shell, cops));
  forms.push_back(std::make_unique<upgrade::FrmUpgrade>(host, f.shell, cops, "5.10",
                                                        upgrade::UpgradePages{"http://a/"}, [] {}));
  forms.push_back(std::make_unique<hotkeys::FrmHotKeys>(host, p.hotkeySetup.hotkeys, cops));
  forms.push_back(std::make_unique<hotkeys::FrmSnapShop>(host, f.settings, cops));
  forms.push_back(std::make_unique<lists::FrmListEditor>(lists::kReasonEditor, lists));
  forms.push_back(std::make_unique<lists::FrmListEditor>(lists::kAdEditor, lists));
  forms.push_back(std::make_unique<logs::FrmQuibbetLogin>());
  forms.push_back(std::make_unique<logs::FrmAccess>());
  forms.push_back(
      std::make_unique<app::FrmJournal>(p.journalKeeper.journal, f.journalFiles, f.settings, host));
  return forms;
}

// Each text that one of the form's labels can show, as a step that gives it to the label: every
// one is measured, not only the first. A form whose labels keep their texts has one empty step.
std::vector<std::function<void()>> CaptionsOf(ui::Form& form) {
  std::vector<std::function<void()>> captions;
  const auto each = [&](ui::Label& label, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      captions.push_back([&label, text] { label.SetCaption(text); });
    }
  };
  if (auto* ban = dynamic_cast<commands::FrmBan*>(&form)) {
    each(ban->lblBan, {commands::kModeBanNick, commands::kModeUnbanNick, commands::kModeBanIp,
                       commands::kModeUnbanIp, commands::kModeAllowNick, commands::kModeAllowIp,
                       commands::kModePersonnelCaption});
  }
  if (auto* login = dynamic_cast<logs::FrmQuibbetLogin*>(&form)) {
    std::vector<std::string> statuses{logs::kStatusIdle, logs::kStatusConnecting,
                                      logs::kStatusAuthenticating, logs::kStatusRefused,
                                      logs::kStatusTerminated};
    // Every failure the socket names in words of its own.
    for (int code : {WSAECONNREFUSED, WSAHOST_NOT_FOUND, WSATRY_AGAIN, WSANO_RECOVERY, WSAETIMEDOUT,
                     WSAENETUNREACH, WSAEHOSTUNREACH, WSAENETDOWN, WSAECONNRESET, WSAECONNABORTED,
                     WSAENETRESET, WSAEADDRNOTAVAIL, WSAENOBUFS}) {
      statuses.push_back(logs::kStatusFailed + win32::Win32Socket::Describe(code));
    }
    each(login->lblStat, statuses);
  }
  if (auto* upgrade = dynamic_cast<upgrade::FrmUpgrade*>(&form)) {
    // Four characters of the page, as it wrote them.
    each(upgrade->lblUpgrade, {upgrade::UpgradeLabel("5.10"), upgrade::UpgradeLabel("9999"),
                               upgrade::UpgradeLabel("0.05")});
  }
  if (captions.empty()) captions.push_back([] {});
  return captions;
}

// How many texts of the form's window do not fit, at the DPI it is at (each is named); -1 when
// the window has no control at all.
int CountCuts(HWND window, const std::string& form, int dpi) {
  int cuts = 0;
  int measured = 0;
  for (HWND control : e2e::Descendants(window)) {
    if (GetParent(control) != window) continue;
    ++measured;
    if (const std::optional<Cut> cut = CutOf(control, dpi)) {
      ++cuts;
      std::printf("  cut at %d DPI in %s: %s needs %ldx%ld px, has %ldx%ld\n", dpi, form.c_str(),
                  cut->what.c_str(), cut->need.cx, cut->need.cy, cut->have.cx, cut->have.cy);
    }
  }
  return measured > 0 ? cuts : -1;
}

void SendDpiChanged(HWND window, int dpi) {
  RECT now{};
  GetWindowRect(window, &now);
  const int from = win32::WindowDpi(window);
  RECT suggested{now.left, now.top, now.left + MulDiv(now.right - now.left, dpi, from),
                 now.top + MulDiv(now.bottom - now.top, dpi, from)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The rule itself, on a form of its own: a text that does not fit widens its control to the
// right up to the neighbour beside it, the client area's edge or its frame's inside, and no
// further; a text that fits leaves its control as the model has it; the model keeps its twips.
class WideningForm : public ui::Form {
 public:
  WideningForm() : ui::Form("frmWidening", "Tavik check: widening", {1500, 1200, 6000, 3600}) {
    border = ui::BorderStyle::FixedSingle;
  }
  ui::Label lblLong{*this,
                    "lblLong",
                    "A label whose words need a good deal more room than this",
                    {120, 120, 900, 255}};
  ui::TextBox txtBeside{*this, "txtBeside", {2400, 90, 1200, 315}};
  ui::Label lblShort{*this, "lblShort", "Ok", {120, 600, 900, 255}};
  ui::CheckBox chkEdge{
      *this, "chkEdge", "&A check box that runs to the edge", {4200, 600, 900, 255}};
  ui::Frame fraBox{*this, "fraBox", "Frame", {120, 1080, 3000, 1500}};
  ui::OptionButton optIn{
      fraBox, "optIn", "An option far longer than its frame is wide", {120, 300, 900, 255}};
};

RECT ClientRectOf(HWND window, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void CheckWidening() {
  win32::Win32Host host(GetModuleHandleW(nullptr));
  WideningForm form;
  std::vector<std::pair<ui::Control*, ui::Rect>> twips;
  const std::vector<ui::Control*> controls{&form.lblLong, &form.txtBeside, &form.lblShort,
                                           &form.chkEdge, &form.fraBox,    &form.optIn};
  for (ui::Control* control : controls) twips.emplace_back(control, control->Bounds());
  host.Show(form);
  Settle(host);
  HWND window = host.WindowOf(form);
  REQUIRE(window != nullptr);
  for (int dpi : kDpis) {
    if (dpi != win32::WindowDpi(window) && dpi != kDpis[0]) SendDpiChanged(window, dpi);
    Settle(host);
    const auto model = [dpi](const ui::Rect& r, POINT origin = {0, 0}) {
      RECT pixels = win32::ToPixels(r, dpi);
      OffsetRect(&pixels, origin.x, origin.y);
      return pixels;
    };
    const auto shown = [&](const char* kind, const ui::Control& c) {
      return ClientRectOf(window, e2e::FindChild(window, kind, c.Caption().c_str()));
    };
    RECT client{};
    GetClientRect(window, &client);
    const std::string at = " at " + std::to_string(dpi) + " DPI";
    // Up to its neighbour, at its own left, top and height.
    const RECT lng = shown("Static", form.lblLong);
    const RECT lngModel = model(form.lblLong.Bounds());
    CHECK_EQ(lng.left, lngModel.left);
    CHECK_EQ(lng.top, lngModel.top);
    CHECK_EQ(lng.bottom, lngModel.bottom);
    CHECK_EQ(lng.right, model(form.txtBeside.Bounds()).left);
    // As the model has it.
    const RECT shortOne = shown("Static", form.lblShort);
    const RECT shortModel = model(form.lblShort.Bounds());
    CHECK(EqualRect(&shortOne, &shortModel));
    // Up to the client area's edge.
    const RECT edge = shown("Button", form.chkEdge);
    CHECK_EQ(edge.left, model(form.chkEdge.Bounds()).left);
    CHECK_EQ(edge.right, client.right);
    // Up to the frame's inside, and still inside the frame.
    const RECT frame = shown("Button", form.fraBox);
    const RECT option = shown("Button", form.optIn);
    const RECT optionModel = model(form.optIn.Bounds(), POINT{frame.left, frame.top});
    CHECK_EQ(option.left, optionModel.left);
    CHECK(option.right > optionModel.right);
    CHECK(option.right < frame.right);
    CHECK(option.right >= frame.right - MulDiv(8, dpi, 96));
    std::printf(
        "widening%s: label to %ld (neighbour at %ld), check box to %ld (client %ld), "
        "option to %ld (frame %ld)\n",
        at.c_str(), lng.right, model(form.txtBeside.Bounds()).left, edge.right, client.right,
        option.right, frame.right);
  }
  for (const auto& [control, bounds] : twips) {
    check::Record(control->Bounds() == bounds, __FILE__, __LINE__,
                  control->Name() + " keeps its twips");
  }
  host.Unload(form);
  Settle(host);
}

// Every window, opened and measured at each DPI; the ban window once for each of its modes.
void MeasureEveryWindow(const char* pass) {
  win32::Win32Host host(GetModuleHandleW(nullptr));
  Fixture fixture(host);
  app::Program& program = fixture.program;
  REQUIRE(program.Start());
  Settle(host);
  std::vector<std::unique_ptr<ui::Form>> secondary = EverySecondaryWindow(host, fixture);
  std::vector<ui::Form*> forms{&program.frmCops};
  for (auto& form : secondary) forms.push_back(form.get());
  for (ui::Form* form : forms) {
    host.Show(*form);
    Settle(host);
    HWND window = host.WindowOf(*form);
    REQUIRE(window != nullptr);
    const std::vector<std::function<void()>> captions = CaptionsOf(*form);
    int dpiNow = kDpis[0];
    for (int dpi : kDpis) {
      if (dpi != dpiNow) {
        SendDpiChanged(window, dpi);
        dpiNow = dpi;
        Settle(host);
      }
      for (const auto& setCaption : captions) {
        setCaption();
        Settle(host);
        const int cuts = CountCuts(window, form->Name(), dpi);
        check::Record(cuts == 0, __FILE__, __LINE__,
                      std::string(pass) + ": " + form->Name() + " at " + std::to_string(dpi) +
                          " DPI: " + std::to_string(cuts) + " texts cut short (-1: no control)");
      }
    }
    std::printf("%s: %s measured\n", pass, form->Name().c_str());
  }
  for (auto& form : secondary) host.Unload(*form);
  host.Unload(program.frmCops);
  Settle(host);
}

// The second pass: the same windows under a wider face than the system's, as another machine's
// message font may be (Wine without its Tahoma falls back to DejaVu Sans; Windows has Verdana).
// The system's message font is changed for this session only (never written to the settings)
// while a second copy of this program measures, and put back after it.
bool FaceExists(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  HDC screen = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

void MeasureUnderWiderFace() {
  const wchar_t* face = nullptr;
  for (const wchar_t* wide : {L"Verdana", L"DejaVu Sans"}) {
    if (FaceExists(wide)) {
      face = wide;
      break;
    }
  }
  REQUIRE(face != nullptr);
  NONCLIENTMETRICSW before{};
  before.cbSize = sizeof before;
  REQUIRE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof before, &before, 0));
  NONCLIENTMETRICSW wider = before;
  lstrcpynW(wider.lfMessageFont.lfFaceName, face, LF_FACESIZE);
  REQUIRE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof wider, &wider, 0));
  std::printf("the system's message font is %s for the second pass\n", win32::Utf8(face).c_str());
  // Its output into ours; it opens and measures every window again, which takes a while.
  const DWORD code = e2e::RunSelf("--as-set", nullptr, {.timeoutMs = 180000, .sharesOutput = true});
  CHECK(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof before, &before, 0));
  CHECK_EQ(code, static_cast<DWORD>(0));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--as-set") {
    // The second copy: the system's message font as the first copy set it.
    try {
      MeasureEveryWindow("wider face");
    } catch (const check::Stopped&) {
      // Reported where it happened.
    }
    return check::Summary("platform_check_ui_captions --as-set");
  }
  for (void (*run)() :
       {CheckWidening, +[] { MeasureEveryWindow("system font"); }, MeasureUnderWiderFace}) {
    try {
      run();
    } catch (const check::Stopped&) {
      // Reported where it happened; the next pass runs all the same.
    }
  }
  return check::Summary("platform_check_ui_captions");
}
