// The program's ending: the services end in the reverse of their making, the host last; the
// session's end asked stores what a close stores and ends nothing, a cancelled end leaves the
// program running as before, and the end itself ends it as a close does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/services.h"
#include "support/fake_journal_files.h"
#include "support/fakes.h"
#include "support/headless_host.h"
#include "support/program_fixture.h"
#include "support/sim_desktop.h"

namespace {

using namespace testing_support;

std::vector<std::string>& Ends() {
  static std::vector<std::string> ends;
  return ends;
}

// A double that tells when it ends.
template <class Double, const char* kName>
struct Ending : Double {
  using Double::Double;
  ~Ending() { Ends().push_back(kName); }
};

// What the doubles are made from: the host needs a clock of its own.
struct Start {
  VirtualClock hostClock;
};

struct EndingHost : HeadlessHost {
  explicit EndingHost(Start& start) : HeadlessHost(start.hostClock) {}
};

constexpr char kHost[] = "host", kSettings[] = "settings", kProcesses[] = "processes",
               kClock[] = "clock", kCodePage[] = "code page", kDesktop[] = "desktop",
               kShell[] = "shell", kRunAtLogon[] = "run at log-on", kSound[] = "sound",
               kTray[] = "tray", kKeyboard[] = "keyboard", kCapture[] = "capture sources",
               kSecrets[] = "secrets", kSocket[] = "log socket", kHttp[] = "http",
               kJournal[] = "journal files";

struct EndingDoubles {
  using Host = Ending<EndingHost, kHost>;
  using Settings = Ending<FakeSettings, kSettings>;
  using Processes = Ending<FakeProcesses, kProcesses>;
  using Clock = Ending<VirtualClock, kClock>;
  using CodePage = Ending<FakeCodePage, kCodePage>;
  using Desktop = Ending<SimDesktop, kDesktop>;
  using Shell = Ending<FakeShell, kShell>;
  using RunAtLogon = Ending<FakeRunAtLogon, kRunAtLogon>;
  using Sound = Ending<FakeSound, kSound>;
  using Tray = Ending<FakeTray, kTray>;
  using Keyboard = Ending<FakeKeyboard, kKeyboard>;
  using CaptureSources = Ending<FakeCaptureSources, kCapture>;
  using Secrets = Ending<FakeSecrets, kSecrets>;
  using Socket = Ending<FakeSocket, kSocket>;
  using Http = Ending<FakeHttp, kHttp>;
  using JournalFiles = Ending<FakeJournalFiles, kJournal>;
};

TEST(Ending, TheServicesEndInTheReverseOfTheirMakingTheHostLast) {
  Ends().clear();
  {
    Start start;
    app::OwnedServices<EndingDoubles> services(start);
    app::Program program(services.Refs());
    ASSERT_TRUE(program.Start());
    services.host.RunFor(app::kFirstShownMs);
    program.frmCops.menus.mnuExit.Click();
    EXPECT_TRUE(services.host.quit);
    EXPECT_TRUE(Ends().empty()) << "nothing ends inside the close";
  }
  const std::vector<std::string> expected = {
      kHttp,  kSocket,  kSecrets,  kCapture, kKeyboard,  kTray,    kSound,    kRunAtLogon,
      kShell, kDesktop, kCodePage, kClock,   kProcesses, kJournal, kSettings, kHost};
  EXPECT_EQ(Ends(), expected);
}

TEST(Ending, TheSessionsEndAskedStoresWhatACloseStoresAndEndsNothing) {
  ProgramFixture f;
  f.StartAttached();
  f.cops().Move(1500, 900);
  f.host.EndSession(/*cancelled=*/true);
  EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Left"), "1500");
  EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Top"), "900");
  // Cancelled by another program: Tavik goes on as before, hotkeys and all.
  EXPECT_FALSE(f.host.quit);
  EXPECT_TRUE(f.host.IsLoaded(f.cops()));
  EXPECT_TRUE(f.cops().watching.On());
  f.keyboard.Tap(0x74);
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{"/blockmic mikey"});

  // Asked again, and this time it ends: as a close without asking.
  f.cops().Move(3000, 600);
  f.host.EndSession(/*cancelled=*/false);
  EXPECT_TRUE(f.host.quit);
  EXPECT_FALSE(f.cops().watching.On());
  EXPECT_EQ(f.settings.Read("Vardex", "StartUpPosition", "Left"), "3000");
}

}  // namespace
