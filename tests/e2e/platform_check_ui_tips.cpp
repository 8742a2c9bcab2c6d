// The renderer's tooltips on real windows (through Wine here), seen through the tooltip window
// itself: one per form, made only once a control of the form has a text; one tool per control
// with a text, whose text follows the model's; an empty text takes the tool away; a tip given
// before the form loads is there once it shows. Last, the real pointer rests on the image and
// the tip comes up.
#include <windows.h>
// clang-format off
#include <commctrl.h>  // needs <windows.h> first
// clang-format on

#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "driver.h"
#include "ui/control.h"
#include "ui/form.h"
#include "win32/text.h"
#include "win32/ui/win32_host.h"

namespace {

class TipsForm : public ui::Form {
 public:
  explicit TipsForm(const std::string& name) : ui::Form(name, name, {1200, 1200, 5400, 3000}) {}
  ui::Image imgMic{*this, "imgMic", "mic", {120, 120, 960, 960}};
  ui::Label lblNick{*this, "lblNick", "Nick", {1500, 120, 2400, 300}};
  ui::Label lblPlain{*this, "lblPlain", "Plain", {1500, 600, 2400, 300}};
};

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void Settle(win32::Win32Host& host, int turns = 5) {
  for (int i = 0; i < turns; ++i) {
    host.DoEvents();
    Sleep(10);
  }
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[128] = {};
  const int got = GetClassNameW(hwnd, name, 128);
  return std::wstring(name, got > 0 ? static_cast<size_t>(got) : 0);
}

// Every tooltip window that `owner` owns.
std::vector<HWND> TipsOwnedBy(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetWindow(hwnd, GW_OWNER) == s->owner && ClassOf(hwnd) == TOOLTIPS_CLASSW) {
          s->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND TipOf(HWND owner) {
  const std::vector<HWND> tips = TipsOwnedBy(owner);
  return tips.size() == 1 ? tips.front() : nullptr;
}

HWND ChildNamed(HWND form, const wchar_t* className, const wchar_t* text) {
  return FindWindowExW(form, nullptr, className, text);
}

int ToolCount(HWND tip) { return static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)); }

TTTOOLINFOW ToolFor(HWND form, HWND control, wchar_t* buffer) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = buffer;
  return tool;
}

// The tool's flags, or 0 when the tooltip has no tool for `control`.
UINT ToolFlags(HWND tip, HWND form, HWND control) {
  std::vector<wchar_t> buffer(1024, L'\0');
  TTTOOLINFOW tool = ToolFor(form, control, buffer.data());
  if (!SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) return 0;
  return tool.uFlags;
}

bool HasTool(HWND tip, HWND form, HWND control) { return ToolFlags(tip, form, control) != 0; }

std::wstring ToolText(HWND tip, HWND form, HWND control) {
  std::vector<wchar_t> buffer(1024, L'\0');
  TTTOOLINFOW tool = ToolFor(form, control, buffer.data());
  SendMessageW(tip, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&tool));
  return std::wstring(buffer.data());
}

std::string ToolTextUtf8(HWND tip, HWND form, HWND control) {
  return win32::Utf8(ToolText(tip, form, control));
}

// The tool the tooltip shows now, nullptr when none.
HWND CurrentTool(HWND tip, HWND form) {
  std::vector<wchar_t> buffer(1024, L'\0');
  TTTOOLINFOW tool = ToolFor(form, nullptr, buffer.data());
  if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return nullptr;
  return reinterpret_cast<HWND>(tool.uId);
}

void CheckHover(win32::Win32Host& host, HWND form, HWND tip, HWND image) {
  RECT r{};
  GetWindowRect(image, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  e2e::MoveMouse(POINT{centre.x, r.bottom + 200});  // off the form first, so the next is an entry
  Settle(host, 20);
  CHECK(!IsWindowVisible(tip));
  bool shown = false;
  for (int i = 0; i < 300 && !shown; ++i) {
    if (i < 3) e2e::MoveMouse(POINT{centre.x + i, centre.y});
    Settle(host, 1);
    shown = IsWindowVisible(tip) && CurrentTool(tip, form) == image;
  }
  CHECK(shown);
  CHECK(CurrentTool(tip, form) == image);
  e2e::MoveMouse(POINT{centre.x, r.bottom + 200});
  Settle(host, 20);
}

void CheckTips() {
  win32::Win32Host host(Instance());
  TipsForm form("frmTips");
  // Given before the form is loaded: the image's window gets it when it is made.
  form.imgMic.SetToolTip("SWITCH TO WAVE");
  host.Show(form);
  Settle(host);
  HWND hwnd = host.WindowOf(form);
  REQUIRE(hwnd != nullptr);
  HWND image = ChildNamed(hwnd, L"Static", L"imgMic");
  HWND nick = ChildNamed(hwnd, L"Static", L"Nick");
  HWND plain = ChildNamed(hwnd, L"Static", L"Plain");
  REQUIRE(image && nick && plain);
  // The pointer reaches the image's own window (the tool), not the form behind it.
  CHECK((GetWindowLongPtrW(image, GWL_STYLE) & SS_NOTIFY) != 0);

  CHECK_EQ(TipsOwnedBy(hwnd).size(), size_t{1});
  HWND tip = TipOf(hwnd);
  REQUIRE(tip != nullptr);
  CHECK_EQ(ToolCount(tip), 1);
  CHECK(HasTool(tip, hwnd, image));
  CHECK_EQ(ToolFlags(tip, hwnd, image) & (TTF_IDISHWND | TTF_SUBCLASS),
           static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
  CHECK_EQ(ToolTextUtf8(tip, hwnd, image), std::string("SWITCH TO WAVE"));
  CHECK(!HasTool(tip, hwnd, nick));
  CHECK(!HasTool(tip, hwnd, plain));

  // A second control: a second tool in the same tooltip window; text in another script
  // arrives as UTF-16.
  form.lblNick.SetToolTip("\xD0\x9D\xD0\xB8\xD0\xBA & co");  // "Ник & co"
  CHECK_EQ(TipsOwnedBy(hwnd).size(), size_t{1});
  CHECK_EQ(ToolCount(tip), 2);
  CHECK(ToolText(tip, hwnd, nick) == L"\u041D\u0438\u043A & co");

  // The program marks the microphone unavailable: the text changes, the tool stays.
  form.imgMic.SetToolTip("N/A");
  CHECK_EQ(ToolCount(tip), 2);
  CHECK_EQ(ToolTextUtf8(tip, hwnd, image), std::string("N/A"));
  CHECK_EQ(ToolTextUtf8(tip, hwnd, nick), std::string("\xD0\x9D\xD0\xB8\xD0\xBA & co"));

  // No text: no tool; the other control keeps its own.
  form.imgMic.SetToolTip("");
  CHECK_EQ(ToolCount(tip), 1);
  CHECK(!HasTool(tip, hwnd, image));
  CHECK(HasTool(tip, hwnd, nick));
  form.imgMic.SetToolTip("");  // nothing to take away twice
  CHECK_EQ(ToolCount(tip), 1);

  // And back.
  form.imgMic.SetToolTip("SWITCH TO MIC");
  CHECK_EQ(ToolCount(tip), 2);
  CHECK_EQ(ToolTextUtf8(tip, hwnd, image), std::string("SWITCH TO MIC"));
  CHECK_EQ(TipsOwnedBy(hwnd).size(), size_t{1});

  CheckHover(host, hwnd, tip, image);

  // The tooltip goes with the form.
  host.Unload(form);
  CHECK(!IsWindow(tip));
  CHECK_EQ(host.Run(), 0);
}

void CheckMadeOnlyWhenNeeded() {
  win32::Win32Host host(Instance());
  TipsForm form("frmNoTips");
  host.Show(form);
  Settle(host);
  HWND hwnd = host.WindowOf(form);
  REQUIRE(hwnd != nullptr);
  CHECK(TipsOwnedBy(hwnd).empty());
  form.lblPlain.SetToolTip("");  // an empty text makes nothing
  CHECK(TipsOwnedBy(hwnd).empty());

  // Given once the form is up.
  form.lblPlain.SetToolTip("plain");
  HWND tip = TipOf(hwnd);
  REQUIRE(tip != nullptr);
  HWND plain = ChildNamed(hwnd, L"Static", L"Plain");
  REQUIRE(plain != nullptr);
  CHECK_EQ(ToolCount(tip), 1);
  CHECK_EQ(ToolTextUtf8(tip, hwnd, plain), std::string("plain"));

  // A second form has a tooltip window of its own.
  TipsForm other("frmOther");
  other.lblNick.SetToolTip("other");
  host.Show(other);
  Settle(host);
  HWND otherHwnd = host.WindowOf(other);
  REQUIRE(otherHwnd != nullptr);
  HWND otherTip = TipOf(otherHwnd);
  REQUIRE(otherTip != nullptr);
  CHECK(otherTip != tip);
  CHECK_EQ(ToolCount(otherTip), 1);
  CHECK_EQ(ToolCount(tip), 1);

  form.lblPlain.SetToolTip("");
  CHECK_EQ(ToolCount(tip), 0);
  host.Unload(form);
  host.Unload(other);
  CHECK(!IsWindow(tip));
  CHECK(!IsWindow(otherTip));
  CHECK_EQ(host.Run(), 0);
}

// A control that goes while its form stays (its window goes with it) takes its tool along.
void CheckControlGoes() {
  win32::Win32Host host(Instance());
  TipsForm form("frmGoes");
  form.imgMic.SetToolTip("SWITCH TO WAVE");
  auto extra =
      std::make_unique<ui::Label>(form, "lblExtra", "Extra", ui::Rect{1500, 1100, 2400, 300});
  extra->SetToolTip("extra");
  host.Show(form);
  Settle(host);
  HWND hwnd = host.WindowOf(form);
  REQUIRE(hwnd != nullptr);
  HWND tip = TipOf(hwnd);
  REQUIRE(tip != nullptr);
  HWND extraWindow = ChildNamed(hwnd, L"Static", L"Extra");
  REQUIRE(extraWindow != nullptr);
  CHECK_EQ(ToolCount(tip), 2);
  CHECK_EQ(ToolTextUtf8(tip, hwnd, extraWindow), std::string("extra"));
  extra.reset();
  CHECK(!IsWindow(extraWindow));
  CHECK_EQ(ToolCount(tip), 1);
  CHECK_EQ(ToolTextUtf8(tip, hwnd, ChildNamed(hwnd, L"Static", L"imgMic")),
           std::string("SWITCH TO WAVE"));
  host.Unload(form);
  CHECK_EQ(host.Run(), 0);
}

}  // namespace

int main() {
  for (void (*run)() : {CheckMadeOnlyWhenNeeded, CheckTips, CheckControlGoes}) {
    try {
      run();
    } catch (const check::Stopped&) {
      // Reported where it happened; the next case runs all the same.
    }
  }
  return check::Summary("platform_check_ui_tips");
}
