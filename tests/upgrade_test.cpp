// The upgrade check: how the version page is read, what start-up does with each setting, the
// upgrade window's two ways out, the menu entry, and that a fetch never holds the program up.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

#include "common/product.h"
#include "common/web_address.h"
#include "support/must.h"
#include "support/program_fixture.h"
#include "upgrade/version_page.h"
#include "upgrade/web_links.h"

namespace {

using testing_support::Must;
using testing_support::ProgramFixture;

constexpr char kVersionPage[] = "https://www.corvessa.com/Tavik/TavikUpgradeCheck.html";

struct PageCase {
  const char* page;
  bool readable;
  const char* text;  // the number as the window shows it
  bool newer;
};

TEST(UpgradePage, TheStarThenFourCharactersReadAsAVersionWithAPoint) {
  const PageCase cases[] = {
      {"*5.04", true, "5.04", false},  // the same version is not newer
      {"*5.05", true, "5.05", true},
      {"*6.00", true, "6.00", true},
      {"*5.03", true, "5.03", false},
      {"*5.10 the spring release", true, "5.10", true},  // as written; the rest is ignored
      {"*5.041", true, "5.04", false},                   // a sixth character is not read
      {"*5.05\r\n<html>", true, "5.05", true},
      {"* 6.0", true, "6.0", true},  // blanks around the number
      {"*6   ", true, "6", true},
      {"*.5  ", true, ".5", false},
      {"*0005", true, "0005", false},
      {"*9999", true, "9999", true},
      {"5.05", false, "", false},  // no star
      {"<html><body>500 Internal Server Error</body></html>", false, "", false},
      {" *5.05", false, "", false},
      {"*abcd", false, "", false},  // letters
      {"*5.0a", false, "", false},
      {"*5,05", false, "", false},  // a comma is no decimal point here
      {"*5..1", false, "", false},
      {"*-5.0", false, "", false},
      {"*+6.0", false, "", false},
      {"*1e10", false, "", false},
      {"*    ", false, "", false},
      {"*5.1", false, "", false},  // a short page: the number needs its four characters
      {"*", false, "", false},
      {"", false, "", false},
      {"*\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, "", false},  // four letters of two bytes each
      {"*5.\xE2\x80\x8B"
       "5",
       false, "", false},  // a zero-width space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto read = upgrade::ReadVersionPage(c.page);
    ASSERT_EQ(read.has_value(), c.readable);
    if (read) {
      EXPECT_EQ(read->text, c.text);
    }
    EXPECT_EQ(upgrade::AnnouncesNewer(read), c.newer);
  }
}

// A decimal comma in the operator's locale changes nothing: the page is always read with a
// point.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
};

TEST(UpgradePage, TheOwnVersionIsTheFloatItsTextReadsAs) {
  // The program's version comes from the build as text; as a number it must be the float the
  // same text is on the page, or an equal version would read as newer.
  const std::pair<const char*, float> cases[] = {
      {"5.04", 5.04f}, {"5.4", 5.4f}, {"6", 6.0f}, {"10.25", 10.25f}, {"0.07", 0.07f}};
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(upgrade::VersionNumber(text), number) << text;
  }
  const auto own = upgrade::ReadVersionPage(std::string("*") + product::kVersion);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->version, upgrade::kOwnVersion);
}

TEST(UpgradePage, ADecimalCommaInTheLocaleDoesNotChangeTheReading) {
  const std::locale before = std::locale::global(std::locale(std::locale(), new CommaNumbers));
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  // Where the machine has a German locale, the C library's number reading uses its comma too.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  SCOPED_TRACE(german ? "with de_DE.UTF-8" : "without a German C locale");
  const auto point = upgrade::ReadVersionPage("*5.05");
  const auto comma = upgrade::ReadVersionPage("*5,05");
  std::locale::global(before);
  std::setlocale(LC_ALL, cBefore.c_str());
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->text, "5.05");
  EXPECT_TRUE(upgrade::AnnouncesNewer(point));
  EXPECT_FALSE(comma.has_value());
}

TEST(UpgradePage, TheSiteSettingIsTakenOnlyWhenItIsAPlainWebAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "https://www.corvessa.com/"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"https://mirror.example.org/corvessa/", "https://mirror.example.org/corvessa/"},
      {"HTTPS://Mirror.Example.org", "HTTPS://Mirror.Example.org/"},
      // Plain http only to this machine: across the network the page could be changed on the
      // way, and the download page with it.
      {"http://mirror.example.org/", "https://www.corvessa.com/"},
      {"HTTP://Mirror.Example.org", "https://www.corvessa.com/"},
      {"http://127.0.19.80:8080/site/", "http://127.0.19.80:8080/site/"},
      {"http://localhost:8080", "http://localhost:8080/"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://127.0.0.1.example.org/", "https://www.corvessa.com/"},
      {"http://127.0.0.1@example.org/", "https://www.corvessa.com/"},
      {"http://128.0.0.1/", "https://www.corvessa.com/"},
      {"http://10.0.0.1/", "https://www.corvessa.com/"},
      {"ftp://mirror.example.org/", "https://www.corvessa.com/"},
      {"file:///C:/Windows/", "https://www.corvessa.com/"},
      {"javascript:alert(1)", "https://www.corvessa.com/"},
      {"www.corvessa.com", "https://www.corvessa.com/"},
      {"http://", "https://www.corvessa.com/"},
      {"http:///path", "https://www.corvessa.com/"},
      {"http://a b/", "https://www.corvessa.com/"},
      {"http://host/\r\nX-Injected: 1", "https://www.corvessa.com/"},
      {"http://host/?page=", "https://www.corvessa.com/"},
      {"http://host/#top", "https://www.corvessa.com/"},
      {"http://h\xC3\xB6st/", "https://www.corvessa.com/"},
      {"\\\\server\\share\\", "https://www.corvessa.com/"},
  };
  for (const auto& [stored, site] : cases) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(web_links::MakerSite(stored), site);
  }
}

TEST(WebAddress, LoopbackHostsAndTheRedirectsThatMayBeFollowed) {
  const std::pair<const char*, bool> hosts[] = {
      {"localhost", true},       {"LocalHost", true},    {"127.0.0.1", true},
      {"127.255.1.2", true},     {"[::1]", true},        {"128.0.0.1", false},
      {"127.0.0", false},        {"127.0.0.1.2", false}, {"127.0.0.256", false},
      {"127.0.0.", false},       {"127.0.0.1x", false},  {"0127.0.0.1", false},
      {"localhost.evil", false}, {"[::2]", false},       {"", false},
  };
  for (const auto& [host, loopback] : hosts) {
    EXPECT_EQ(web_address::IsLoopbackHost(host), loopback) << host;
  }
  struct Redirect {
    const char* from;
    const char* to;
    bool followed;
  };
  const Redirect redirects[] = {
      {"https://www.corvessa.com/Tavik/x.html", "https://www.corvessa.com/Tavik/y.html", true},
      {"https://www.corvessa.com/a", "https://WWW.Corvessa.com:8443/b", true},
      {"http://127.0.0.1:8080/a", "https://127.0.0.1:8443/a", true},
      {"https://www.corvessa.com/a", "http://www.corvessa.com/a", false},
      {"https://www.corvessa.com/a", "https://corvessa.com/a", false},
      {"https://www.corvessa.com/a", "https://www.corvessa.com.evil.example/a", false},
      {"https://www.corvessa.com/a", "https://evil.example@www.corvessa.com/a", false},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", false},
      {"https://www.corvessa.com/a", "ftp://www.corvessa.com/a", false},
      {"https://www.corvessa.com/a", "/relative", false},
      {"https://www.corvessa.com/a", "", false},
  };
  for (const Redirect& r : redirects) {
    EXPECT_EQ(web_address::RedirectAllowed(r.from, r.to), r.followed) << r.from << " -> " << r.to;
  }
}

struct UpgradeFixture : ProgramFixture {
  void Store(const std::string& key, const std::string& value) {
    settings.Store("Vardex", "Check", key, value);
  }
  std::string Stored(const std::string& key) { return settings.Read("Vardex", "Check", key); }
  ui::MenuItem& checkNew() { return cops().menus.mnuCheckNew; }
  upgrade::FrmUpgrade* window() { return program->upgradeCheck.frmUpgrade.Get(); }
  // Starts with the check on; the site answers `page`, and `inWindow` acts as the operator in
  // the upgrade window if it comes.
  void StartAndAnswer(const std::string& page, std::function<void(upgrade::FrmUpgrade&)> inWindow) {
    host.onModalShown = [this, inWindow](ui::Form& form) {
      shownModal = form.Name();
      if (inWindow) inWindow(Must(window(), "the upgrade window"));
    };
    Start();
    ASSERT_EQ(http.requests.size(), 1u);
    http.Answer(page);
  }
  std::string shownModal;
};

TEST(UpgradeStartup, EachSettingGivesItsCheckMarkAndOnlyZeroMakesNoRequest) {
  const struct {
    std::optional<const char*> stored;
    bool request;
  } cases[] = {{std::nullopt, true}, {"", true},    {"1", true},
               {"0", false},         {"yes", true}, {"00", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(missing)"));
    UpgradeFixture f;
    if (c.stored) f.Store("Version", *c.stored);
    f.Start();
    EXPECT_EQ(f.checkNew().Checked(), c.request);
    EXPECT_TRUE(f.checkNew().Enabled());
    ASSERT_EQ(f.http.requests.size(), c.request ? 1u : 0u);
    if (c.request) {
      EXPECT_EQ(f.http.requests[0].address, kVersionPage);
      EXPECT_GT(f.http.requests[0].timeoutMs, 0u);
      EXPECT_LE(f.http.requests[0].timeoutMs, 15000u);  // our own time-out, short
    }
    // Start-up stores nothing for the check: a first run stays a first run.
    EXPECT_EQ(f.Stored("Version"), c.stored.value_or(""));
  }
}

TEST(UpgradeStartup, TheProgramRunsOnWhileThePageHasNotCome) {
  UpgradeFixture f;
  f.StartAttached();  // the room is found with the request still open
  EXPECT_TRUE(f.http.Pending());
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
  EXPECT_TRUE(f.cops().TimerWink.Enabled());
  EXPECT_TRUE(f.host.IsLoaded(f.cops()));
  EXPECT_EQ(f.window(), nullptr);
  f.host.RunFor(30000);  // a site that never answers changes nothing
  EXPECT_EQ(f.window(), nullptr);
  EXPECT_TRUE(f.host.messages.empty());
  EXPECT_FALSE(f.host.quit);
}

TEST(UpgradeStartup, ANewerVersionShowsTheUpgradeWindowModallyOverTheMainWindow) {
  UpgradeFixture f;
  upgrade::FrmUpgrade* seen = nullptr;
  f.StartAndAnswer("*5.10 released", [&](upgrade::FrmUpgrade& w) {
    seen = &w;
    EXPECT_EQ(w.Caption(), "Tavik Upgrade Available");
    EXPECT_EQ(w.lblUpgrade.Caption(), "A Newer Version Of Tavik Is\r\nAvailable. Ver 5.10");
    EXPECT_EQ(w.cmdGet.Caption(), "&Get It Now");
    EXPECT_EQ(w.Command1.Caption(), "Get It &Later");
    EXPECT_TRUE(w.Topmost());
    EXPECT_TRUE(f.host.ModalOpen());
    EXPECT_EQ(w.Left() + w.Width() / 2, f.cops().Left() + f.cops().Width() / 2);
    EXPECT_EQ(w.Top() + w.Height() / 2, f.cops().Top() + f.cops().Height() / 2);
    w.Command1.Click();
  });
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(f.shownModal, "frmUpgrade");
  EXPECT_EQ(f.program->NewVersion, "5.10");
}

TEST(UpgradeStartup, NoOfferAndNoMessageForAnythingButANewerVersion) {
  const std::optional<std::string> answers[] = {
      "*5.04", "*5.03", "*abcd", "5.05", "", "<html>Not Found</html>", std::nullopt};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.value_or("(failed)"));
    UpgradeFixture f;
    f.Start();
    ASSERT_TRUE(f.http.Pending());
    if (answer) {
      f.http.Answer(*answer);
    } else {
      f.http.Fail();
    }
    f.host.RunFor(100);
    EXPECT_EQ(f.window(), nullptr);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_FALSE(f.host.quit);
    EXPECT_TRUE(f.checkNew().Checked());
  }
}

TEST(UpgradeStartup, ThePageIsReadThroughTheCodePage) {
  UpgradeFixture f;
  // A page in the ANSI code page whose fifth character is a letter of that page: no number.
  f.StartAndAnswer(std::string("*5.0\xE9"), nullptr);
  EXPECT_EQ(f.window(), nullptr);
  UpgradeFixture g;
  g.StartAndAnswer(std::string("*5.05\xE9\xFF\x80"),
                   [](upgrade::FrmUpgrade& w) { w.Command1.Click(); });
  EXPECT_EQ(g.shownModal, "frmUpgrade");
}

TEST(UpgradeWindow, GetItLaterClosesItAndTavikCarriesOn) {
  for (const bool byEsc : {false, true}) {
    SCOPED_TRACE(byEsc ? "Esc" : "Get It Later");
    UpgradeFixture f;
    f.StartAndAnswer("*6.00", [&](upgrade::FrmUpgrade& w) {
      EXPECT_TRUE(w.Command1.isCancel);  // Esc presses it
      EXPECT_FALSE(w.cmdGet.isCancel);
      w.Command1.Click();
    });
    EXPECT_EQ(f.window(), nullptr);
    EXPECT_FALSE(f.host.quit);
    EXPECT_TRUE(f.shell.opened.empty());
    EXPECT_TRUE(f.host.IsLoaded(f.cops()));
  }
}

// With a browser, Tavik ends so the new version can be installed over it; without one, Tavik
// says so, names the download page and carries on.
TEST(UpgradeWindow, GetItNowOpensTheDownloadPageAndEndsTavikOnlyWhenABrowserCameUp) {
  for (const bool browser : {true, false}) {
    SCOPED_TRACE(browser ? "the browser opens" : "the shell fails");
    UpgradeFixture f;
    f.Store("Site", "http://127.0.0.1:18080");
    f.shell.fails = !browser;
    f.host.clipboard = "what the operator copied";
    f.StartAndAnswer("*5.05", [&](upgrade::FrmUpgrade& w) {
      f.cops().Move(2400, 1800);  // where the operator left the main window
      w.cmdGet.Click();
    });
    EXPECT_EQ(f.http.requests[0].address, "http://127.0.0.1:18080/Tavik/TavikUpgradeCheck.html");
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0], "http://127.0.0.1:18080/downloadtavik.asp");
    EXPECT_EQ(f.window(), nullptr);
    if (browser) {
      EXPECT_TRUE(f.host.messages.empty());
      EXPECT_TRUE(f.host.quit);
      // It ends the way Exit does: the window's place is kept for the next start.
      EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Left"), "2400");
    } else {
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text,
                "The download page could not be opened in a browser.\r\n"
                "Please Visit http://127.0.0.1:18080/downloadtavik.asp\r\n"
                "(The address is on the clipboard.)");
      EXPECT_EQ(f.host.clipboard, "http://127.0.0.1:18080/downloadtavik.asp");
      EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
      EXPECT_EQ(f.host.messages[0].buttons, ui::MsgButtons::Ok);
      EXPECT_FALSE(f.host.quit);
      EXPECT_TRUE(f.host.IsLoaded(f.cops()));
    }
  }
}

TEST(UpgradeWindow, ASecondClickWhileLeavingOpensNoSecondBrowser) {
  UpgradeFixture f;
  f.StartAndAnswer("*5.05", [&](upgrade::FrmUpgrade& w) {
    // The operator clicks twice; the second click arrives among the pending events.
    bool again = true;
    f.host.onEvents.push_back([&] {
      if (again) {
        again = false;
        w.cmdGet.Click();
      }
    });
    w.cmdGet.Click();
  });
  EXPECT_EQ(f.shell.opened.size(), 1u);
  EXPECT_TRUE(f.host.quit);
}

TEST(UpgradeStartup, ClosingTavikDropsAPendingFetch) {
  UpgradeFixture f;
  f.Start();
  ASSERT_TRUE(f.http.Pending());
  f.cops().menus.mnuExit.Click();
  EXPECT_TRUE(f.host.quit);
  EXPECT_FALSE(f.http.Pending());
  EXPECT_EQ(f.http.cancels, 1);
}

TEST(UpgradeMenu, TheEntrySwitchesTheNextStartsCheckAndRunsNone) {
  UpgradeFixture f;
  f.Store("Version", "0");
  f.Start();
  ASSERT_FALSE(f.checkNew().Checked());
  const char* expected[] = {"1", "0", "1"};
  for (const char* value : expected) {
    f.checkNew().Click();
    EXPECT_EQ(f.Stored("Version"), value);
    EXPECT_EQ(f.checkNew().Checked(), std::string(value) == "1");
  }
  f.host.RunFor(100);
  EXPECT_TRUE(f.http.requests.empty());

  // The stored choice holds at the next start.
  UpgradeFixture next;
  next.Store("Version", f.Stored("Version"));
  next.Start();
  EXPECT_TRUE(next.checkNew().Checked());
  EXPECT_EQ(next.http.requests.size(), 1u);
}

TEST(UpgradeStartup, StartedInTheTrayTheCheckRunsToo) {
  UpgradeFixture f;
  f.settings.Store("Vardex", "Load", "Tray", "1");
  f.Start();
  EXPECT_TRUE(f.program->InTray);
  EXPECT_EQ(f.http.requests.size(), 1u);
}

}  // namespace
