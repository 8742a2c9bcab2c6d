// Watching the desktop by events: the key state stands in only while input events cannot be
// had, holds nest, the idle program runs no timer but the room search, and a line the room did
// not take is never typed over by the lines queued behind it. (The hotkeys' rules are in
// trigger_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "roomlink/watching.h"
#include "support/panel_fixture.h"
#include "support/program_fixture.h"

namespace {

using platform::kVkControl;
using testing_support::ProgramFixture;
using testing_support::SimRoom;

constexpr int kF5 = 0x74;
const std::string kBlock = "/blockmic mikey";

TEST(Watching, HoldsNestAndWatchingResumesWhenTheLastEnds) {
  ui::Form form("frmCops", "Tavik", {0, 0, 6000, 4000});
  ui::Timer checkForName(form, "CheckForName", 1000);
  roomlink::Watching watching(checkForName);
  int resumed = 0;
  watching.onResumed = [&] { ++resumed; };
  {
    const roomlink::Watching::Hold early = watching.Pause();  // before it began: stays off
    watching.Begin();
    EXPECT_FALSE(watching.On());
  }
  EXPECT_TRUE(watching.On());
  EXPECT_TRUE(checkForName.Enabled());
  EXPECT_EQ(resumed, 1);
  {
    const roomlink::Watching::Hold outer = watching.Pause();
    {
      const roomlink::Watching::Hold inner = watching.Pause();
      EXPECT_EQ(watching.Holds(), 2);
    }
    EXPECT_FALSE(watching.On()) << "the outer hold still stands";
    EXPECT_FALSE(checkForName.Enabled());
    EXPECT_EQ(resumed, 1);
  }
  EXPECT_TRUE(watching.On());
  EXPECT_EQ(resumed, 2);
  watching.End();
  { const roomlink::Watching::Hold after = watching.Pause(); }
  EXPECT_FALSE(checkForName.Enabled()) << "no hold brings an ended program back";
}

TEST(Watching, ALineSentDuringTheCountdownDoesNotStartWatchingAgain) {
  ProgramFixture f;
  const auto window = f.desktop.Create(0, "Snapshot", "Camfrog Snapshot", 4242);
  f.desktop.Create(window, "Button", "Snap", 4242);
  f.settings.Store("Vardex", "SnapShot", "Delay", "3");
  f.StartAttached();
  bool watchingAfterSend = true;
  f.At(1200, [&] {
    f.cops().menus.mnuNotifyOn.Click();  // a line, sent inside the countdown's wait
    watchingAfterSend = f.cops().watching.On() || f.cops().CheckForName.Enabled();
    f.keyboard.Tap(kF5);
  });
  const int waits = f.host.waits;
  f.cops().menus.mnu_SnapShotDelay.Click();
  EXPECT_GT(f.host.waits, waits) << "the countdown sleeps in the host's wait";
  EXPECT_FALSE(watchingAfterSend);
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{"/notifyon "});
  EXPECT_TRUE(f.cops().watching.On());
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
}

TEST(Watching, IdleNoTimerRunsButTheRoomSearchEverySecond) {
  ProgramFixture f;
  f.StartAttached();
  f.host.RunFor(4000);  // the logo's animation is over
  std::vector<std::string> running;
  for (const ui::Timer* timer : f.cops().Timers()) {
    if (timer->Enabled()) running.push_back(timer->Name());
  }
  EXPECT_EQ(running, std::vector<std::string>{"CheckForName"});
  EXPECT_EQ(f.cops().CheckForName.Interval(), roomlink::kRoomSearchMs);
  EXPECT_EQ(f.keyboard.listens, 1);
  // The room search still finds a new room within the second.
  f.desktop.Destroy(f.room.window);
  f.host.RunFor(1000);
  EXPECT_EQ(f.program->room.RoomWindow, 0u);
}

TEST(KeyState, ReadOnlyWhileAWindowOfHigherRightsHasTheFocus) {
  ProgramFixture f;
  f.StartAttached();
  EXPECT_FALSE(f.program->desktopWatch.ReadingKeyState());
  const auto elevated = f.desktop.Create(0, "Admin", "Task Manager", 777);
  f.desktop.elevated.insert(777);
  f.desktop.foreground = elevated;
  f.keyboard.eventsReach = false;  // Windows tells us nothing now
  f.keyboard.ForegroundChanged();
  EXPECT_TRUE(f.program->desktopWatch.ReadingKeyState());
  EXPECT_TRUE(f.cops().KeyState.Enabled());

  f.keyboard.Press(kF5);  // seen in the key state only
  f.host.RunFor(100);
  f.keyboard.Release(kF5);
  f.host.RunFor(600);
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{kBlock});
  // Ctrl still silences.
  f.keyboard.Press(kVkControl);
  f.host.RunFor(30);
  f.keyboard.Press(kF5);
  f.host.RunFor(30);
  f.keyboard.Release(kVkControl);
  f.host.RunFor(600);
  f.keyboard.Release(kF5);
  f.host.RunFor(600);
  EXPECT_EQ(f.room.lines.size(), 1u);

  // Back to a window of ours: events again, and the reading stops.
  f.desktop.foreground = f.room.window;
  f.keyboard.eventsReach = true;
  f.keyboard.ForegroundChanged();
  EXPECT_FALSE(f.program->desktopWatch.ReadingKeyState());
  EXPECT_FALSE(f.cops().KeyState.Enabled());
  f.keyboard.Tap(kF5);
  EXPECT_EQ(f.room.lines.size(), 2u);
}

TEST(KeyState, ASystemWithoutInputEventsReadsItAllTheTime) {
  ProgramFixture f;
  f.keyboard.eventsWork = false;
  f.StartAttached();
  EXPECT_TRUE(f.program->desktopWatch.ReadingKeyState());
  f.keyboard.Press(kF5);
  f.host.RunFor(50);
  f.keyboard.Release(kF5);
  f.host.RunFor(50);
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{kBlock});
  // The capture from the user menu works from the key state too.
  f.room.OpenUserMenu();
  f.room.PickAddressEntry("alice", 100);
  f.keyboard.PressButton();
  f.host.RunFor(20);
  EXPECT_EQ(f.cops().txtName.Text(), "alice");
}

TEST(LinesNotSent, TheLinesBehindARefusedLineAreNotTypedOverItAndToldOnce) {
  SimRoom::Options options;
  options.neverEmpty = true;  // the client takes no line
  ProgramFixture f(options);
  f.StartAttached();
  auto& link = f.program->room;
  bool toldDuringSend = false;
  f.At(30, [&] {
    EXPECT_EQ(link.SendText("/Kick bob spam", false, true), roomlink::Sent::Queued);
    EXPECT_EQ(link.SendText("/stat", false, true), roomlink::Sent::Queued);
  });
  f.host.onEvents.push_back([&] { toldDuringSend |= link.Sending() && !f.host.messages.empty(); });
  EXPECT_EQ(link.SendText("/punish bob 1hr 1hr", false, true), roomlink::Sent::NotTaken);
  EXPECT_TRUE(f.room.lines.empty());
  EXPECT_EQ(f.room.BoxText(), "/punish bob 1hr 1hr") << "left in the box, nothing typed over it";
  EXPECT_FALSE(toldDuringSend);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text,
            std::string(roomlink::kLinesNotSentHead) +
                "\r\n\r\n/punish bob 1hr 1hr\r\n/Kick bob spam\r\n/stat\r\n\r\n" +
                roomlink::kFirstLeftInBox);
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_TRUE(f.cops().watching.On());

  // A line alone that is not taken is its caller's to report: no message.
  f.host.RunFor(1000);
  EXPECT_EQ(link.SendText("/notopic", false, true), roomlink::Sent::NotTaken);
  EXPECT_EQ(f.host.messages.size(), 1u);
}

TEST(LinesNotSent, NoFollowUpIsTypedOverAPunishOrBanTheRoomDidNotTake) {
  struct Case {
    const char* name;
    int button;   // 1 punish, 2 ban
    int banMode;  // for the ban
    const char* line;
  };
  const Case cases[] = {
      {"punish", 1, 2, "/punish bob "},
      {"ban ip", 2, 0, "/banip bob"},
      {"ban nick", 2, 1, "/ban bob"},
      {"ban nick and ip", 2, 2, "/ban bob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRoom::Options options;
    options.neverEmpty = true;
    testing_support::PanelFixture f(options);
    f.StartAttached();
    f.cops().menus.mnu_BanSettings[c.banMode]->Click();
    f.cops().txtName.SetText("bob");
    int typed = 0;
    f.desktop.onTextSet = [&](platform::Window w) {
      if (w == f.room.box && !f.desktop.Get(w)->text.empty()) ++typed;
    };
    f.Choose(c.button, "Spam");
    f.host.RunFor(8000);  // past every follow-up's 1.25 s
    EXPECT_TRUE(f.room.lines.empty());
    EXPECT_EQ(typed, 1) << "only the first line was typed";
    EXPECT_EQ(f.room.BoxText().rfind(c.line, 0), 0u) << f.room.BoxText();
  }
}

}  // namespace
