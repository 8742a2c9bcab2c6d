// SendText when other things happen inside its waits: a nested send is queued behind the line
// being pressed instead of overwriting it, a room that goes away or a client that stops
// answering is a line not taken, and a chat client with higher rights is reported once.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

using roomlink::Sent;
using testing_support::ProgramFixture;
using testing_support::SimRoom;

namespace {

SimRoom::Options Slow() {
  SimRoom::Options options;
  options.emptyDelayMs = 40;  // the box empties a while after the line was taken
  return options;
}

}  // namespace

TEST(SendQueue, ALineSentWhileAnotherIsPressedWaitsItsTurnAndBothGoOutOnceInOrder) {
  ProgramFixture f(Slow());
  f.StartAttached();
  auto& link = f.program->room;
  std::vector<Sent> nested;
  f.At(5, [&] {
    nested.push_back(link.SendText("/stat", false, true));
    nested.push_back(link.SendText("/notopic", false, true));
    EXPECT_FALSE(f.cops().CheckForName.Enabled()) << "the outer send is still pressing";
  });
  EXPECT_EQ(link.SendText("/kick bob spam", false, true), Sent::Taken);
  EXPECT_EQ(nested, (std::vector<Sent>{Sent::Queued, Sent::Queued}));
  EXPECT_EQ(f.room.Texts(), (std::vector<std::string>{"/kick bob spam", "/stat", "/notopic"}));
  EXPECT_EQ(f.room.BoxText(), "");
  EXPECT_TRUE(f.cops().CheckForName.Enabled()) << "switched on again by the outermost send";
  EXPECT_FALSE(link.Sending());
}

TEST(SendQueue, APunishWhileTheLastFollowUpIsPressedLosesNoLine) {
  ProgramFixture f(Slow());
  f.settings.Store("Vardex", "Reason", "Lists", "");  // reasons come from the custom entry
  f.StartAttached();
  auto& cops = f.cops();
  cops.txtName.SetText("alice");
  auto custom = [&](const std::string& text) {
    f.host.onModalShown = [text](ui::Form& form) {
      auto& box = static_cast<commands::FrmMsgBox&>(form);
      box.Text1.SetText(text);
      box.cmdOK.Click();
    };
  };
  custom("spam");
  f.program->moderation.Punish(0, "[CUSTOM PUNISH]");
  // alice's follow-up kick fires at about 1250 ms and is pressed for 40 ms; the operator
  // punishes bob in the middle of that.
  f.At(1260, [&] {
    ASSERT_TRUE(f.program->room.Sending());
    cops.txtName.SetText("bob");
    custom("flood");
    f.program->moderation.Punish(0, "[CUSTOM PUNISH]");
  });
  f.host.RunFor(4000);
  EXPECT_EQ(f.room.Texts(), (std::vector<std::string>{"/punish alice ", "/Kick alice spam",
                                                     "/punish bob ", "/Kick bob flood"}));
}

TEST(SendQueue, ARoomThatClosesOrAClientThatStopsAnsweringMidSendIsNotTaken) {
  for (bool closes : {true, false}) {
    SimRoom::Options options;
    options.neverEmpty = true;  // pressed until something happens to it
    ProgramFixture f(options);
    f.StartAttached();
    f.At(30, [&] {
      if (closes) {
        f.desktop.Destroy(f.room.window);
      } else {
        f.desktop.Get(f.room.box)->hung = true;
      }
    });
    const platform::Ticks start = f.Now();
    EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken) << closes;
    EXPECT_LT(f.Now() - start, 100u) << "given up at once, not pressed until the limit";
    EXPECT_TRUE(f.cops().CheckForName.Enabled());
    EXPECT_TRUE(f.room.lines.empty());
  }
}

TEST(SendQueue, TheNextLineToALiveRoomGoesThroughAfterALineWasNotTaken) {
  ProgramFixture f;
  f.StartAttached();
  f.desktop.Get(f.room.box)->hung = true;
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
  f.desktop.Get(f.room.box)->hung = false;
  EXPECT_EQ(f.program->room.SendText("/notopic", false, true), Sent::Taken);
  EXPECT_EQ(f.room.Texts(), std::vector<std::string>{"/notopic"});
}

TEST(HigherRights, AClientThatDropsOurMessagesIsReportedOncePerAttachment) {
  ProgramFixture f;
  f.StartAttached();
  for (platform::Window w : {f.room.box, f.room.sendButton}) f.desktop.Get(w)->refuses = true;
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
  f.host.RunFor(2500);  // room searches in between find the same room
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, roomlink::kHigherRightsMessage);
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(f.host.messages[0].title, "Tavik");
  EXPECT_TRUE(f.cops().CheckForName.Enabled()) << "polling again after the message";

  // Another room (another attachment) is told of again.
  const auto other = f.desktop.Create(0, "CamRoomWindow", "Other: Video Chat Room", 4242);
  const auto box = f.desktop.Create(other, "Edit", "", 4242);
  f.desktop.Get(box)->refuses = true;
  f.host.RunFor(1100);
  EXPECT_EQ(f.program->room.RoomWindow, other);
  f.program->room.SendText("/stat", false, true);
  EXPECT_EQ(f.host.messages.size(), 2u);
}

TEST(HigherRights, AnElevatedClientIsReportedWhenItsRoomIsAttached) {
  ProgramFixture f;
  f.desktop.elevated.insert(4242);
  f.StartAttached();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, roomlink::kHigherRightsMessage);
  f.host.RunFor(3000);
  EXPECT_EQ(f.host.messages.size(), 1u);
}

TEST(FindRoomWindow, AZOrderThatChangesUnderTheWalkCannotLoopForever) {
  ProgramFixture f({}, 1000);
  f.desktop.Destroy(f.room.window);
  f.desktop.Create(0, "Notepad", "Untitled - Notepad", 1);
  f.desktop.Create(0, "Shell", "Desktop", 2);
  f.desktop.zOrderLoops = true;
  f.program->room.FindRoomWindow();
  EXPECT_EQ(f.program->room.RoomWindow, 0u);
}

TEST(CaptureNick, AnyLengthTheClientAnswersIsSurvived) {
  const std::int64_t lengths[] = {-1, -2147483648LL, 3, 41, 42, 1LL << 40};
  for (std::int64_t length : lengths) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().txtName.SetText("before");
    f.desktop.Get(f.room.box)->text = "bob, ";
    f.desktop.Get(f.room.box)->claimedLength = length;
    EXPECT_TRUE(f.program->room.CaptureNick() || length < 0) << length;
    const std::string nick = f.cops().txtName.Text();
    EXPECT_TRUE(nick == "before" || nick == "bob") << length << " gave " << nick;
    EXPECT_EQ(nick == "bob", length == 5 || (length > 5 && length < 42)) << length;
  }
}
