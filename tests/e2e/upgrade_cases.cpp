// End-to-end cases of the upgrade check against the stand-in web site webserver.exe, on a
// loopback address of these cases' own and a free port, which the setting "Check"/"Site" names:
// a newer version shows "Tavik Upgrade Available" and "Get It &Later" closes it; a site that
// never answers holds up neither the windows nor File > Exit; "&Get It Now" opens the download
// page in the browser (browser_recorder.exe, registered for the case's run) and ends Tavik, or
// names the product page when no browser opens; the check switched off asks the site nothing
// and "&Check Ver @ Startup" shows its state in the real File menu; the same version and an
// error page show nothing. And About's donation link, reached by Tab and pressed by a key,
// opens the donation page in that browser as its click does.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cases.h"
#include "check.h"
#include "driver.h"
#include "operator_keys.h"

namespace cases {

namespace {

std::string g_webserverExe;
std::string g_recorderExe;

using e2e::Scene;

// Not 127.0.0.1: the machine's loopback may be shared with other test runs.
const char* const kSiteAddress = "127.0.80.80";
const char* const kUpgradeCaption = "Tavik Upgrade Available";
const char* const kNewerLabel = "A Newer Version Of Tavik Is\r\nAvailable. Ver 5.05";
const char* const kVersionRequest = "GET /Tavik/TavikUpgradeCheck.html HTTP/1.1";
const char* const kSettingsKey = "Software\\VB and VBA Program Settings\\Vardex\\Check";
// How long the check gets to make a request or show a window that must not come.
constexpr DWORD kQuietMs = 3000;

// The stand-in web site, with its record of the request lines it received.
class Site {
 public:
  Site() : ready_(e2e::TempFile("site-ready.txt")), record_(e2e::TempFile("site-record.txt")) {}
  ~Site() {
    process_.Kill();
    DeleteFileA(ready_.c_str());
    DeleteFileA(record_.c_str());
  }
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  // Starts webserver with `arguments` on kSiteAddress and a free port; false (and why on
  // stderr) when it does not report listening.
  bool Start(const std::string& arguments) {
    if (g_webserverExe.empty()) {
      std::fprintf(stderr, "no webserver.exe was given on the command line (--web)\n");
      return false;
    }
    const std::string line = e2e::Quote(g_webserverExe) + " --bind " + kSiteAddress + " --port 0 " +
                             arguments + " --record " + e2e::Quote(record_) + " --ready-file " +
                             e2e::Quote(ready_);
    if (!process_.Start(line)) return false;
    e2e::WaitUntil(
        [&] {
          for (const std::string& entry : e2e::ReadLines(ready_)) {
            if (entry.rfind("port ", 0) == 0) port_ = std::atoi(entry.c_str() + 5);
          }
          return port_ != 0 || !process_.Running();
        },
        30000);
    if (port_ == 0) std::fprintf(stderr, "webserver did not report listening: %s\n", line.c_str());
    return port_ != 0;
  }
  // The site as the setting holds it.
  std::string Address() const {
    return std::string("http://") + kSiteAddress + ":" + std::to_string(port_) + "/";
  }
  std::vector<std::string> Requests() const { return e2e::ReadLines(record_); }
  bool WaitForRequests(size_t count, DWORD timeoutMs = 20000) const {
    return e2e::WaitUntil([&] { return Requests().size() >= count; }, timeoutMs);
  }

 private:
  std::string ready_;
  std::string record_;
  e2e::Process process_;
  int port_ = 0;
};

// The site setting, and "Check"/"Version" as given (nothing: the value is not there at all).
void UseSite(const Site& site, std::optional<std::string> version) {
  e2e::WriteSetting("Vardex", "Check", "Site", site.Address());
  if (version) {
    e2e::WriteSetting("Vardex", "Check", "Version", *version);
    return;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "Version");
    RegCloseKey(key);
  }
  CHECK(!e2e::ReadSetting("Vardex", "Check", "Version").has_value());
}

std::string VersionSetting() {
  return e2e::ReadSetting("Vardex", "Check", "Version").value_or("<absent>");
}

// A key's default value, or nothing when the key or its value is not there.
std::optional<std::wstring> DefaultValue(HKEY root, const std::wstring& path) {
  wchar_t value[1024] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (RegGetValueW(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool SetDefaultValue(HKEY root, const std::wstring& path, const std::wstring& value,
                     const wchar_t* name = nullptr) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG done =
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return done == ERROR_SUCCESS;
}

// For the case's run only, `command` is the current user's browser for http and https
// addresses: HKCU\Software\Classes\<scheme>\shell\open\command. Wine's HKEY_CLASSES_ROOT shows
// only the machine's classes, so where the user's entry does not show there, the machine's
// entry (in the build's own Wine prefix) is set as well. Everything is put back as it was.
class BrowserHandler {
 public:
  explicit BrowserHandler(const std::wstring& command) {
    for (const wchar_t* scheme : {L"http", L"https"}) {
      const std::wstring classKey = std::wstring(L"Software\\Classes\\") + scheme;
      const std::wstring commandKey = classKey + L"\\shell\\open\\command";
      Saved user{HKEY_CURRENT_USER, classKey, commandKey, false,
                 DefaultValue(HKEY_CURRENT_USER, commandKey)};
      HKEY probe = nullptr;
      user.created =
          RegOpenKeyExW(HKEY_CURRENT_USER, classKey.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS;
      if (probe) RegCloseKey(probe);
      saved_.push_back(user);
      if (user.created) {
        SetDefaultValue(HKEY_CURRENT_USER, classKey,
                        std::wstring(L"URL:") + scheme + L" (a test's browser)");
        SetDefaultValue(HKEY_CURRENT_USER, classKey, L"", L"URL Protocol");
      }
      ok_ = SetDefaultValue(HKEY_CURRENT_USER, commandKey, command) && ok_;
      const std::wstring shown = std::wstring(scheme) + L"\\shell\\open\\command";
      if (DefaultValue(HKEY_CLASSES_ROOT, shown) != command) {
        saved_.push_back({HKEY_LOCAL_MACHINE, classKey, commandKey, false,
                          DefaultValue(HKEY_LOCAL_MACHINE, commandKey)});
        SetDefaultValue(HKEY_LOCAL_MACHINE, commandKey, command);
      }
      ok_ = DefaultValue(HKEY_CLASSES_ROOT, shown) == command && ok_;
    }
  }
  ~BrowserHandler() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->created) {
        RegDeleteTreeW(it->root, it->classKey.c_str());
        RegDeleteKeyW(it->root, it->classKey.c_str());
      } else if (it->value) {
        SetDefaultValue(it->root, it->commandKey, *it->value);
      } else {
        HKEY key = nullptr;
        if (RegOpenKeyExW(it->root, it->commandKey.c_str(), 0, KEY_SET_VALUE, &key) ==
            ERROR_SUCCESS) {
          RegDeleteValueW(key, nullptr);
          RegCloseKey(key);
        }
      }
    }
  }
  BrowserHandler(const BrowserHandler&) = delete;
  BrowserHandler& operator=(const BrowserHandler&) = delete;
  // Both schemes open with `command` now.
  bool ok() const { return ok_; }

 private:
  struct Saved {
    HKEY root;
    std::wstring classKey;
    std::wstring commandKey;
    bool created;  // the class key was made here, and goes again
    std::optional<std::wstring> value;
  };
  std::vector<Saved> saved_;
  bool ok_ = true;
};

// A visible window of Tavik's with this caption, 0 when none shows within `timeoutMs`.
HWND ShownWindow(Scene& scene, const char* caption, DWORD timeoutMs) {
  return scene.WaitForWindow(caption, timeoutMs);
}

// The upgrade window as it must look for 5.05: topmost, modal, centred over the main window,
// the label and both buttons.
HWND CheckUpgradeWindow(Scene& scene) {
  HWND window = ShownWindow(scene, kUpgradeCaption, 30000);
  if (!CHECK(window != nullptr)) return nullptr;
  HWND label = e2e::LabelStartingWith(window, "A Newer");
  CHECK(label != nullptr);
  CHECK_EQ(e2e::TextOf(label), std::string(kNewerLabel));
  CHECK(e2e::ButtonOf(window, "&Get It Now") != nullptr);
  CHECK(e2e::ButtonOf(window, "Get It &Later") != nullptr);
  CHECK((GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
  // Modal: the main window takes no input while it shows.
  CHECK(!IsWindowEnabled(scene.tavikWindow()));
  const RECT upgrade = e2e::ScreenRectOf(window);
  const RECT main = e2e::ScreenRectOf(scene.tavikWindow());
  // Centred in twips, so a pixel either way is rounding.
  CHECK(std::abs((upgrade.left + upgrade.right) - (main.left + main.right)) <= 2);
  CHECK(std::abs((upgrade.top + upgrade.bottom) - (main.top + main.bottom)) <= 2);
  return window;
}

// The screen's pixels of a window, as 0x00RRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<DWORD> pixels;
  DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xffffff; }
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
};

Picture Capture(HWND window) {
  Picture picture;
  const RECT rect = e2e::ScreenRectOf(window);
  picture.width = rect.right - rect.left;
  picture.height = rect.bottom - rect.top;
  if (picture.width <= 0 || picture.height <= 0) return Picture{};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    picture.pixels.assign(first, first + static_cast<size_t>(picture.width) * picture.height);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (picture.pixels.empty()) return Picture{};
  return picture;
}

// Leaves the menu bar's keyboard mode, whatever is open.
void CloseMenus(Scene& scene) {
  for (int i = 0;
       i < 3 && (e2e::VisiblePopupMenu(scene.tavik().Id()) || e2e::InMenuMode(scene.tavikWindow()));
       ++i) {
    e2e::Tap(VK_ESCAPE);
    e2e::WaitUntil(
        [&] {
          return !e2e::VisiblePopupMenu(scene.tavik().Id()) &&
                 !e2e::InMenuMode(scene.tavikWindow());
        },
        500);
  }
}

// The File menu as it shows when opened from the keyboard, pictured once its drawing has
// settled; the menu is closed again. The pointer is kept out of the way, so no entry is lit by
// it.
Picture FileMenuPicture(Scene& scene) {
  e2e::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  scene.ChooseFromMenuBar("F");
  HWND popup = nullptr;
  CHECK(e2e::WaitUntil(
      [&] {
        popup = e2e::VisiblePopupMenu(scene.tavik().Id());
        return popup != nullptr;
      },
      5000));
  Picture picture;
  if (popup) {
    Picture previous = Capture(popup);
    e2e::WaitUntil(
        [&] {
          picture = Capture(popup);
          const bool settled = !picture.pixels.empty() && picture == previous;
          previous = picture;
          return settled;
        },
        3000, 150);
  }
  CloseMenus(scene);
  return picture;
}

// "&File" → "&Check Ver @ Startup" by its access key. Another entry of the menu shares the
// letter ("&Corvessa"): Windows then only lights the first and Enter chooses it, Wine chooses
// it at once. Either way it is chosen once.
void ToggleCheckFromMenu(Scene& scene) {
  scene.ChooseFromMenuBar("F");
  CHECK(e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) != nullptr; }, 5000));
  e2e::Letter('c');
  if (!e2e::WaitUntil([&] { return !e2e::VisiblePopupMenu(scene.tavik().Id()); }, 1000)) {
    e2e::Tap(VK_RETURN);
  }
  CHECK(e2e::WaitUntil([&] { return !e2e::VisiblePopupMenu(scene.tavik().Id()); }, 3000));
  CloseMenus(scene);
}

// `on` shows a check mark where `off` shows none, and nothing else differs: the pixels that
// differ lie in the menu's check-mark column, within about one entry's height; in `off` that
// spot is plain background, in `on` something is drawn there.
void CheckMarkBetween(const Picture& off, const Picture& on) {
  REQUIRE(!off.pixels.empty() && !on.pixels.empty());
  REQUIRE(off.width == on.width && off.height == on.height);
  int left = off.width, right = -1, top = off.height, bottom = -1;
  for (int y = 0; y < off.height; ++y) {
    for (int x = 0; x < off.width; ++x) {
      if (off.At(x, y) == on.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  std::printf("the menu pictures differ in %d,%d .. %d,%d of %dx%d\n", left, top, right, bottom,
              off.width, off.height);
  REQUIRE(right >= 0);
  CHECK(right < off.width / 4);
  CHECK(bottom - top < 2 * GetSystemMetrics(SM_CYMENU));
  const DWORD background = off.At(left, top);
  bool offPlain = true;
  bool onDrawn = false;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      offPlain = offPlain && off.At(x, y) == background;
      onDrawn = onDrawn || on.At(x, y) != background;
    }
  }
  CHECK(offPlain);
  CHECK(onDrawn);
}

// No upgrade window and no message box shows, and Tavik answers.
void CheckNothingShown(Scene& scene) {
  CHECK(!ShownWindow(scene, kUpgradeCaption, kQuietMs));
  CHECK(!e2e::WaitForDialog(scene.tavik().Id(), 500));
  CHECK(scene.tavik().Running());
  CHECK(e2e::WaitUntilResponsive(scene.tavikWindow(), 2000));
  CHECK(IsWindowEnabled(scene.tavikWindow()));
}

}  // namespace

void SetWebTools(const std::string& webserverExe, const std::string& recorderExe) {
  g_webserverExe = e2e::WindowsPath(webserverExe);
  g_recorderExe = e2e::WindowsPath(recorderExe);
}

// A newer version on a first run (no "Version" setting at all, which means on): the upgrade
// window; "Get It &Later" by its access key closes it, and Tavik carries on with the room.
void UpgradeNewer(Scene& scene) {
  Site site;
  REQUIRE(site.Start("--version-text " + e2e::Quote("*5.05 new release")));
  UseSite(site, std::nullopt);
  REQUIRE(scene.StartRoomsim());
  REQUIRE(scene.StartTavik() != nullptr);
  HWND window = CheckUpgradeWindow(scene);
  REQUIRE(window != nullptr);
  CHECK(site.Requests() == std::vector<std::string>{kVersionRequest});

  REQUIRE(e2e::PressAccessKey(window, 'l'));
  CHECK(e2e::WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 10000));
  CHECK(e2e::WaitUntil([&] { return IsWindowEnabled(scene.tavikWindow()) != FALSE; }, 5000));
  CHECK(scene.tavik().Running());
  // Tavik works as ever: it finds the room and types into it.
  CHECK(scene.WaitUntilAttached());
  CHECK(!ShownWindow(scene, kUpgradeCaption, 500));
  // One check a start.
  CHECK(site.Requests() == std::vector<std::string>{kVersionRequest});
  // The setting was not touched.
  CHECK_EQ(VersionSetting(), std::string("<absent>"));
}

// A site that takes the request and never answers: the windows answer and the menus open
// meanwhile, and File > Exit ends Tavik at once, long before the fetch would time out.
void UpgradeSilent(Scene& scene) {
  Site site;
  REQUIRE(site.Start("--silent"));
  UseSite(site, "1");
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(site.WaitForRequests(1));
  // The check gives up 10 s after it asked; Tavik must be gone well before that.
  const ULONGLONG asked = GetTickCount64();
  const ULONGLONG deadline = asked + 9000;
  CHECK(site.Requests() == std::vector<std::string>{kVersionRequest});

  int answered = 0;
  for (int probe = 0; probe < 4; ++probe) {
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutA(scene.tavikWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored)) {
      ++answered;
    }
    e2e::WaitUntil([] { return false; }, 100);
  }
  CHECK_EQ(answered, 4);
  scene.ChooseFromMenuBar("F");
  CHECK(e2e::WaitUntil([&] { return e2e::VisiblePopupMenu(scene.tavik().Id()) != nullptr; }, 3000));
  CloseMenus(scene);
  CHECK(!ShownWindow(scene, kUpgradeCaption, 0));

  // The premise: the fetch is still pending as Exit is chosen.
  const ULONGLONG exitAt = GetTickCount64();
  if (!CHECK(exitAt < asked + 6000)) {
    std::fprintf(stderr, "the steps before Exit took %llu ms; the fetch may have ended already\n",
                 static_cast<unsigned long long>(exitAt - asked));
  }
  scene.ChooseFromMenuBar("FE");
  const DWORD bound = exitAt < deadline ? static_cast<DWORD>(deadline - exitAt) : 0;
  const std::optional<DWORD> code = scene.WaitForTavikEnd(bound);
  if (!CHECK(code.has_value())) {
    std::fprintf(stderr, "Tavik still ran %lu ms after File > Exit\n", bound);
    scene.DescribeInputState(stderr);
  }
  CHECK_EQ(code.value_or(static_cast<DWORD>(-1)), static_cast<DWORD>(0));
}

// "&Get It Now": the download page in the browser, exactly once, and Tavik ends with 0; when
// no browser opens, a message box says so and names the download page, which is on the
// clipboard, and Tavik carries on.
void UpgradeGetNow(Scene& scene) {
  REQUIRE(!g_recorderExe.empty());
  Site site;
  REQUIRE(site.Start("--version-text " + e2e::Quote("*5.05 new release")));
  UseSite(site, "1");
  const struct {
    bool browser;  // a browser that opens, or a handler program that is not there
    const char* what;
  } rows[] = {{true, "a browser"}, {false, "no browser"}};
  for (const auto& row : rows) {
    std::printf("%s\n", row.what);
    const std::string opened = e2e::TempFile("browser-opened.txt");
    const std::string program =
        row.browser ? g_recorderExe : scene.TavikFolder() + "\\no-such-browser.exe";
    BrowserHandler handler(e2e::Utf16(e2e::Quote(program) + " " + e2e::Quote(opened)) + L" \"%1\"");
    REQUIRE(handler.ok());
    const size_t asked = site.Requests().size();
    REQUIRE(scene.StartTavik() != nullptr);
    HWND window = CheckUpgradeWindow(scene);
    REQUIRE(window != nullptr);
    CHECK_EQ(site.Requests().size(), asked + 1);
    REQUIRE(e2e::PressAccessKey(window, 'g'));
    if (!row.browser) {
      HWND box = e2e::WaitForDialog(scene.tavik().Id(), 10000);
      REQUIRE(box != nullptr);
      CHECK_EQ(e2e::TextOf(box), std::string("Tavik"));
      const std::string address = site.Address() + "downloadtavik.asp";
      CHECK_EQ(e2e::MessageOf(box),
               "The download page could not be opened in a browser.\r\nPlease Visit " + address +
                   "\r\n(The address is on the clipboard.)");
      CHECK(e2e::FindChild(box, "Button", "OK") != nullptr);
      CHECK_EQ(e2e::ClipboardText(), address);
      REQUIRE(e2e::BringToFront(box));
      e2e::Tap(VK_RETURN);
      CHECK(e2e::WaitUntil([&] { return !IsWindow(box) && !IsWindow(window); }, 5000));
      // Tavik carries on: it ends only when the operator ends it.
      CHECK(!scene.WaitForTavikEnd(1000).has_value());
      CHECK(scene.CloseTavik());
      CHECK(!e2e::FileExists(opened));
      DeleteFileA(opened.c_str());
      continue;
    }
    const std::optional<DWORD> code = scene.WaitForTavikEnd(15000);
    CHECK(code.has_value());
    CHECK_EQ(code.value_or(static_cast<DWORD>(-1)), static_cast<DWORD>(0));
    if (row.browser) {
      const std::vector<std::string> wanted = {
          "open", "arg " + site.Address() + "downloadtavik.asp", "end"};
      CHECK(e2e::WaitUntil([&] { return e2e::ReadLines(opened).size() >= wanted.size(); }, 10000));
      // Give a second start, if one were coming, the time to come.
      e2e::WaitUntil([&] { return e2e::ReadLines(opened).size() > wanted.size(); }, 1500);
      const std::vector<std::string> got = e2e::ReadLines(opened);
      if (!CHECK(got == wanted)) {
        for (const std::string& line : got) std::fprintf(stderr, "  opened: %s\n", line.c_str());
      }
    } else {
      CHECK(!e2e::FileExists(opened));
    }
    DeleteFileA(opened.c_str());
  }
}

// About's donation link by the keyboard: Tab takes the focus from "&Ok" to it, and Enter or
// Space does what its click does: the donation page in the browser, exactly once, About closed
// and the main window minimised.
void AboutDonation(Scene& scene) {
  REQUIRE(!g_recorderExe.empty());
  const std::string page = "https://www.paypal.com/donate/?business=donations%40corvessa.com";
  const struct {
    WORD key;
    const char* name;
  } rows[] = {{VK_RETURN, "Enter"}, {VK_SPACE, "Space"}};
  for (const auto& row : rows) {
    std::printf("%s\n", row.name);
    e2e::WriteSetting("Vardex", "Check", "Version", "0");  // no upgrade window in the way
    const std::string opened = e2e::TempFile("browser-opened.txt");
    BrowserHandler handler(e2e::Utf16(e2e::Quote(g_recorderExe) + " " + e2e::Quote(opened)) +
                           L" \"%1\"");
    REQUIRE(handler.ok());
    HWND main = scene.StartTavik();
    REQUIRE(main != nullptr);
    scene.ChooseFromMenuBar("FA");
    HWND about = scene.WaitForWindow("About Tavik");
    REQUIRE(about != nullptr);
    HWND ok = e2e::ButtonOf(about, "&Ok");
    HWND link = e2e::LabelStartingWith(about, "Make A Donation");
    REQUIRE(ok != nullptr);
    REQUIRE(link != nullptr);
    CHECK_EQ(
        e2e::TextOf(link),
        std::string("Make A Donation To Tavik's\r\nDeveloper For His Hard Work.\r\n[Click Here]"));
    CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(about) == ok; }, 3000));
    e2e::Tap(VK_TAB);
    if (!CHECK(e2e::WaitUntil([&] { return e2e::FocusOf(about) == link; }, 3000))) {
      HWND focus = e2e::FocusOf(about);
      std::fprintf(stderr, "  focus %s \"%s\"\n", e2e::ClassOf(focus).c_str(),
                   e2e::TextOf(focus).c_str());
    }
    // Still open: Tab only moved the focus.
    CHECK(IsWindow(about) && IsWindowVisible(about));
    CHECK(!e2e::FileExists(opened));
    e2e::Tap(row.key);
    const std::vector<std::string> wanted = {"open", "arg " + page, "end"};
    CHECK(e2e::WaitUntil([&] { return e2e::ReadLines(opened).size() >= wanted.size(); }, 10000));
    // Give a second start, if one were coming, the time to come.
    e2e::WaitUntil([&] { return e2e::ReadLines(opened).size() > wanted.size(); }, 1500);
    const std::vector<std::string> got = e2e::ReadLines(opened);
    if (!CHECK(got == wanted)) {
      for (const std::string& line : got) std::fprintf(stderr, "  opened: %s\n", line.c_str());
    }
    CHECK(e2e::WaitUntil([&] { return !IsWindow(about); }, 5000));
    CHECK(e2e::WaitUntil([&] { return IsIconic(main) != FALSE; }, 5000));
    CHECK(scene.tavik().Running());
    CHECK(scene.CloseTavik());
    DeleteFileA(opened.c_str());
  }
}

// The check switched off: no request at all, "&Check Ver @ Startup" without its check mark;
// choosing it in the real menu stores "1" and shows the mark, choosing it again stores "0".
void UpgradeOff(Scene& scene) {
  Site site;
  REQUIRE(site.Start("--version-text " + e2e::Quote("*5.05 new release")));
  UseSite(site, "0");
  REQUIRE(scene.StartTavik() != nullptr);
  REQUIRE(e2e::WaitUntilResponsive(scene.tavikWindow(), 10000));
  CHECK(!site.WaitForRequests(1, kQuietMs));

  const Picture off = FileMenuPicture(scene);
  ToggleCheckFromMenu(scene);
  CHECK(e2e::WaitUntil([] { return VersionSetting() == "1"; }, 5000));
  CHECK_EQ(VersionSetting(), std::string("1"));
  const Picture on = FileMenuPicture(scene);
  ToggleCheckFromMenu(scene);
  CHECK(e2e::WaitUntil([] { return VersionSetting() == "0"; }, 5000));
  CHECK_EQ(VersionSetting(), std::string("0"));
  const Picture offAgain = FileMenuPicture(scene);
  CHECK(off == offAgain);
  CheckMarkBetween(off, on);

  ToggleCheckFromMenu(scene);
  CHECK(e2e::WaitUntil([] { return VersionSetting() == "1"; }, 5000));
  CHECK_EQ(VersionSetting(), std::string("1"));
  // The menu only switches the check at the next start; it asks nothing now.
  CHECK(!site.WaitForRequests(1, 1000));
  CHECK(site.Requests().empty());
  CHECK(!ShownWindow(scene, kUpgradeCaption, 0));
}

// Pages that announce nothing newer: the same version, an older one, a page that is no
// version page, a server error. Each is asked for once and shows nothing at all.
void UpgradeNothingNewer(Scene& scene) {
  const struct {
    std::string arguments;
    const char* what;
  } rows[] = {
      {"--version-text *5.04", "the same version"},
      {"--version-text " + e2e::Quote("*5.03 an older one"), "an older version"},
      {"--version-text " + e2e::Quote("<html>no version here</html>"), "no version page"},
      {"--error --version-text *5.05", "an error page"},
  };
  for (const auto& row : rows) {
    std::printf("%s\n", row.what);
    Site site;
    REQUIRE(site.Start(row.arguments));
    UseSite(site, "1");
    REQUIRE(scene.StartTavik() != nullptr);
    CHECK(site.WaitForRequests(1));
    CheckNothingShown(scene);
    CHECK(site.Requests() == std::vector<std::string>{kVersionRequest});
    CHECK(scene.CloseTavik());
  }
}

}  // namespace cases
