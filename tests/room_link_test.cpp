// The room link against the simulated chat client: finding the room, typing and sending,
// taking a nick from the box, the mic holder, and the poll tick's capture trigger.
#include <gtest/gtest.h>

#include "common/text.h"
#include "support/program_fixture.h"

using roomlink::Sent;
using testing_support::ProgramFixture;
using testing_support::SimRoom;

namespace {

SimRoom::Options Room(std::string caption) {
  SimRoom::Options options;
  options.caption = std::move(caption);
  return options;
}

}  // namespace

TEST(FindRoomWindow, RecognisesTheRoomMarkersOnlyInTheFirst57Characters) {
  const std::string pad(40, 'x');
  struct Case {
    std::string caption;
    bool attached;
  } cases[] = {
      {"Lobby: Video Chat Room", true},
      {"Lobby, Topic: be nice", true},
      {"Lobby: video chat room", false},                   // case matters
      {pad + "Lobby: Video Chat Room", false},             // the marker ends after character 57
      {std::string(39, 'x') + ": Video Chat Room", true},  // ends exactly at 56
      {std::string(40, 'x') + ": Video Chat Room", true},  // ends exactly at 57
      {std::string(41, 'x') + ": Video Chat Room", false},
      {"Notepad", false},
  };
  for (const Case& c : cases) {
    ProgramFixture f(Room(c.caption));
    f.program->room.FindRoomWindow();
    EXPECT_EQ(f.program->room.RoomWindow != 0, c.attached) << c.caption;
  }
}

TEST(FindRoomWindow, TheRoomHigherInZOrderWinsAndSwitchingUpdatesTheProcess) {
  ProgramFixture f;  // room A, process 4242
  auto& link = f.program->room;
  const auto other = f.desktop.Create(0, "CamRoomWindow", "Other: Video Chat Room", 777);
  link.FindRoomWindow();
  EXPECT_EQ(link.RoomWindow, other);
  EXPECT_EQ(link.RoomProcessId, 777u);

  f.desktop.BringToTop(f.room.window);
  link.FindRoomWindow();
  EXPECT_EQ(link.RoomWindow, f.room.window);
  EXPECT_EQ(link.RoomProcessId, 4242u);

  f.desktop.Destroy(f.room.window);
  f.desktop.Destroy(other);
  link.FindRoomWindow();
  EXPECT_EQ(link.RoomWindow, 0u);
  EXPECT_EQ(link.RoomProcessId, 4242u) << "left as it was when nothing is found";
}

TEST(FindRoomWindow, ThePollTimerAttachesTheRoomOnItsHundredthTick) {
  ProgramFixture f;
  f.Start();
  f.host.RunFor(990);
  EXPECT_EQ(f.program->room.RoomWindow, 0u);
  f.host.RunFor(20);
  EXPECT_EQ(f.program->room.RoomWindow, f.room.window);
}

TEST(SendText, PressesDownDownUpAndReturnsOnceTheBoxIsEmpty) {
  ProgramFixture f;
  f.StartAttached();
  EXPECT_EQ(f.program->room.SendText("/kick bob spam", false, true), Sent::Taken);
  ASSERT_EQ(f.room.lines.size(), 1u);
  EXPECT_EQ(f.room.lines[0].text, "/kick bob spam");
  EXPECT_EQ(f.room.buttonEvents, (std::vector<std::string>{"down", "down", "up"}));
  EXPECT_EQ(f.room.BoxText(), "");
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
}

TEST(SendText, TypeOnlyAndClearModesPressNothing) {
  ProgramFixture f;
  f.StartAttached();
  f.program->room.SendText("/setopt max_connections ", false, false);
  EXPECT_EQ(f.room.BoxText(), "/setopt max_connections ");
  f.program->room.SendText("ignored", true, true);
  EXPECT_EQ(f.room.BoxText(), "");
  f.host.RunFor(50);
  EXPECT_TRUE(f.room.buttonEvents.empty());
  EXPECT_TRUE(f.room.lines.empty());
}

TEST(SendText, WaitsForASlowClientAndPressesAgainUntilItTakesTheLine) {
  SimRoom::Options options;
  options.emptyDelayMs = 35;  // the box empties a while after the line was taken
  options.showDelayMs = 20;   // and the typed text shows late
  ProgramFixture f(options);
  f.StartAttached();
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::Taken);
  ASSERT_EQ(f.room.lines.size(), 1u) << "taken exactly once";
  EXPECT_EQ(f.room.BoxText(), "");
  EXPECT_GT(f.room.buttonEvents.size(), 3u) << "pressed again while the box was full";
}

TEST(SendText, GivesUpOnAClientThatNeverTakesTheLineAndLeavesItInTheBox) {
  SimRoom::Options options;
  options.neverEmpty = true;
  ProgramFixture f(options);
  f.StartAttached();
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
  EXPECT_EQ(f.room.BoxText(), "/stat");
  EXPECT_TRUE(f.room.lines.empty());
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
}

TEST(SendText, ReturnsAtOnceWithoutARoomOrWithAHungClient) {
  {
    ProgramFixture f;
    f.Start();  // not attached yet
    const auto before = f.Now();
    EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
    EXPECT_EQ(f.Now(), before) << "no waiting at all";
    EXPECT_TRUE(f.cops().CheckForName.Enabled());
  }
  {
    ProgramFixture f;
    f.StartAttached();
    f.desktop.Get(f.room.box)->hung = true;
    EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::NotTaken);
    EXPECT_TRUE(f.room.lines.empty());
  }
}

TEST(SendText, WaitsCorrectlyAcrossTheTickCounterWrap) {
  // The counter passes its maximum a few milliseconds into the send.
  ProgramFixture f({}, 0xFFFFFFFFu - 1100u - 3u);
  f.StartAttached();
  EXPECT_EQ(f.program->room.SendText("/stat", false, true), Sent::Taken);
  ASSERT_EQ(f.room.lines.size(), 1u);
  EXPECT_EQ(f.room.buttonEvents, (std::vector<std::string>{"down", "down", "up"}));
}

TEST(ReadAddressedNick, TakesOnlyANickFollowedByCommaAndBlank) {
  struct Case {
    std::string box;
    std::string nick;
  } cases[] = {
      {"bob, ", "bob"},
      {" spaced nick , ", " spaced nick "},
      {", ", ""},
      {"hello there", "*"},
      {"bob,", "*"},
      {std::string(39, 'n') + ", ", std::string(39, 'n')},  // 41 characters: fits
      {std::string(40, 'n') + ", ", "*"},                   // 42: too long
      {std::string(60, 'n') + ", ", "*"},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.program->room.FindRoomWindow();
    f.desktop.Get(f.room.box)->text = c.box;
    EXPECT_EQ(f.program->room.ReadAddressedNick(f.room.box), c.nick) << '"' << c.box << '"';
  }
}

TEST(CaptureNick, TakesTheNickAndEmptiesTheBoxOrLeavesOrdinaryTextAlone) {
  struct Case {
    std::string box;
    std::string nickAfter;
    std::string boxAfter;
  } cases[] = {
      {"bob, ", "bob", ""},
      {"hello there", "old", "hello there"},
      {"bob,", "old", "bob,"},
      {std::string(45, 'b') + ", ", "old", std::string(45, 'b') + ", "},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().txtName.SetText("old");
    f.desktop.Get(f.room.box)->text = c.box;
    EXPECT_TRUE(f.program->room.CaptureNick());
    EXPECT_EQ(f.cops().txtName.Text(), c.nickAfter) << c.box;
    EXPECT_EQ(f.room.BoxText(), c.boxAfter) << c.box;
  }
}

TEST(CaptureTrigger, AClickIntoTheRoomsUserMenuTakesTheNickPickedThere) {
  ProgramFixture f;
  f.StartAttached();
  f.room.OpenUserMenu();
  f.room.PickAddressEntry("alice", 300);  // the client fills the box 300 ms later
  const int waits = f.host.waits;
  f.keyboard.PressButton();
  EXPECT_GT(f.host.waits, waits) << "the capture sleeps between its looks at the box";
  EXPECT_EQ(f.cops().txtName.Text(), "alice");
  EXPECT_EQ(f.room.BoxText(), "");
  EXPECT_TRUE(f.cops().CheckForName.Enabled());
}

TEST(CaptureTrigger, NoCaptureForAnotherProcessOrWhileCtrlIsHeld) {
  {
    ProgramFixture f;
    f.StartAttached();
    const auto foreignMenu = f.desktop.Create(0, "#32768", "", 999);
    f.desktop.windowUnderCursor = foreignMenu;
    f.desktop.Get(f.room.box)->text = "alice, ";
    f.keyboard.PressButton();
    f.host.RunFor(50);
    EXPECT_EQ(f.cops().txtName.Text(), "");
    EXPECT_EQ(f.room.BoxText(), "alice, ");
  }
  {
    ProgramFixture f;
    f.StartAttached();
    f.room.OpenUserMenu();
    f.desktop.Get(f.room.box)->text = "alice, ";
    f.keyboard.Press(platform::kVkControl, true);  // the right-hand one
    f.keyboard.PressButton();
    f.host.RunFor(50);
    f.keyboard.ReleaseButton();
    f.keyboard.Release(platform::kVkControl, true);
    f.host.RunFor(50);
    EXPECT_EQ(f.cops().txtName.Text(), "") << "that click came under Ctrl";
    f.keyboard.PressButton();
    EXPECT_EQ(f.cops().txtName.Text(), "alice");
  }
}

TEST(CaptureTrigger, GivesUpAfterTheCaptureWindowWhenNoNickArrives) {
  ProgramFixture f;
  f.StartAttached();
  f.room.OpenUserMenu();
  const auto start = f.Now();
  f.keyboard.PressButton();  // the capture looks at the box for 1500 ms
  EXPECT_GE(f.Now() - start, 1500u);
  EXPECT_EQ(f.cops().txtName.Text(), "");
}

TEST(FindMicHolder, ReadsThe26thDescendantAndCountsAfreshEachTime) {
  struct Case {
    std::string label;
    std::string micNick;
  } cases[] = {{"mikey", "mikey"}, {"m", ""}, {"", ""}, {"dj sam", "dj sam"}};
  ProgramFixture f;
  f.program->room.FindRoomWindow();
  for (const Case& c : cases) {
    f.room.SetMicHolder(c.label);
    f.program->room.MicNick = "stale";
    f.program->room.FindMicHolder();
    EXPECT_EQ(f.program->room.MicNick, c.micNick) << c.label;
  }
}

TEST(FindMicHolder, LeavesTheNickAloneWhenTheRoomHasFewerThan26Descendants) {
  ProgramFixture f;
  const auto small = f.desktop.Create(0, "CamRoomWindow", "Tiny: Video Chat Room", 5);
  for (int i = 0; i < 10; ++i) f.desktop.Create(small, "Static", std::to_string(10 + i), 5);
  f.program->room.FindRoomWindow();
  ASSERT_EQ(f.program->room.RoomWindow, small);
  f.program->room.MicNick = "before";
  f.program->room.FindMicHolder();
  f.program->room.FindMicHolder();  // a count carried over would now reach 20, then 26 next
  f.program->room.FindMicHolder();
  EXPECT_EQ(f.program->room.MicNick, "before");
}

// The counts of the room link are UTF-16 units, as Windows counts them, on the program's UTF-8.
TEST(FindRoomWindow, TheFirst57CharactersOfACaptionInAnyScriptAreUnitsNotBytes) {
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string cyrillic = "\xD0\x91";         // one unit, two bytes
  const std::string emoji = "\xF0\x9F\x98\x80";    // two units, four bytes
  const std::string marker = ": Video Chat Room";  // 17 units
  const std::pair<std::string, bool> cases[] = {
      {repeat(cyrillic, 40) + marker, true},      // 57 units in 97 bytes
      {repeat(cyrillic, 41) + marker, false},     // 58 units
      {repeat(emoji, 20) + marker, true},         // 57 units in 97 bytes
      {"x" + repeat(emoji, 20) + marker, false},  // 58 units
  };
  for (const auto& [caption, attached] : cases) {
    ProgramFixture f(Room(caption));
    f.program->room.FindRoomWindow();
    EXPECT_EQ(f.program->room.RoomWindow != 0, attached) << caption;
  }
}

TEST(CaptureNick, ANickInAnyScriptIsTakenWholeAndTheBufferCountsUnits) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  struct Case {
    std::string box;
    std::string nick;  // "" : not taken
  } cases[] = {
      {"\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81, ", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"},
      {"\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF, ", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF"},
      {"bob" + emoji + ", ", "bob" + emoji},
      // 39 units and ", " is 41: taken. 40 units and ", " is 42: the buffer's end, not taken.
      {std::string(37, 'a') + emoji + ", ", std::string(37, 'a') + emoji},
      {std::string(38, 'a') + emoji + ", ", ""},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().txtName.SetText("before");
    f.desktop.Get(f.room.box)->text = c.box;
    f.desktop.Get(f.room.box)->claimedLength = static_cast<std::int64_t>(text::Utf16Length(c.box));
    f.program->room.CaptureNick();
    EXPECT_EQ(f.cops().txtName.Text(), c.nick.empty() ? "before" : c.nick) << c.box;
  }
}

TEST(FindMicHolder, OneCharacterIsOneUnitWhateverItsBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xD0\x91", ""},                          // one unit, two bytes: no holder
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // two units
      {"\xD0\x91\xD0\xBE", "\xD0\x91\xD0\xBE"},
  };
  for (const auto& [label, nick] : cases) {
    ProgramFixture f;
    f.StartAttached();
    f.program->room.MicNick = "old";
    f.room.SetMicHolder(label);
    f.program->room.FindMicHolder();
    EXPECT_EQ(f.program->room.MicNick, nick) << label;
  }
}
