// The command catalogue through the main window's real menu tree: every entry and its copy
// types its line exactly once and exactly as written.
#include <gtest/gtest.h>

#include "commands/lines.h"
#include "support/must.h"
#include "support/program_fixture.h"
#include "ui/menu.h"

using testing_support::ProgramFixture;

namespace {

struct Row {
  const char* entry;
  std::string nick;
  std::string line;
};

std::vector<std::string> Texts(const ProgramFixture& f) {
  std::vector<std::string> texts;
  for (const auto& line : f.room.lines) texts.push_back(line.text);
  return texts;
}

ui::MenuItem& Entry(ProgramFixture& f, const char* name) {
  return testing_support::Must(f.cops().FindMenu(name), name);
}

}  // namespace

TEST(Catalogue, EveryEntryAndItsCopySendsItsLineOnce) {
  const Row rows[] = {
      {"mmnu_2Hrs", "", "/setopt punish_timeout 7200"},
      {"mmnu_2Hrs__", "", "/setopt punish_timeout 7200"},
      {"mmnu_6Hrs", "", "/setopt punish_timeout 21600"},
      {"mmnu_6Hrs__", "", "/setopt punish_timeout 21600"},
      {"mmnu12Hrs", "", "/setopt punish_timeout 43200"},
      {"mmnu12Hrs__", "", "/setopt punish_timeout 43200"},
      {"mmnu_24Hrs", "", "/setopt punish_timeout 86400"},
      {"mmnu_24Hrs__", "", "/setopt punish_timeout 86400"},
      {"mnu30", "", "/setopt talk_time 30"},
      {"mnu30__", "", "/setopt talk_time 30"},
      {"mnu60", "", "/setopt talk_time 60"},
      {"mnu60__", "", "/setopt talk_time 60"},
      {"mnu120", "", "/setopt talk_time 120"},
      {"mnu120__", "", "/setopt talk_time 120"},
      {"mnuUnlimited", "", "/setopt talk_time 0"},
      {"mnuUnlimited__", "", "/setopt talk_time 0"},
      {"ModON", "", "/MODERATOR 1"},
      {"ModON__", "", "/MODERATOR 1"},
      {"ModOff", "", "/MODERATOR 0"},
      {"ModOff__", "", "/MODERATOR 0"},
      {"mnuLockRoom_Lock", "", "/banlist add deny IP 0.0.0.0 0.0.0.0  no-expire"},
      {"mnuLockRoom_Lock__", "", "/banlist add deny IP 0.0.0.0 0.0.0.0  no-expire"},
      {"mnuLockRoom_UnLock", "", "/banlist remove IP 0.0.0.0"},
      {"mnuLockRoom_UnLock__", "", "/banlist remove IP 0.0.0.0"},
      {"mnuServerStatus", "", "/stat"},
      {"mnuServerStatus__", "", "/stat"},
      {"Mnu_ResetTopic", "", "/notopic"},
      {"mnuNotifyOn", "", "/notifyon "},
      {"mnuNotifyOff", "", "/notifyoff "},
      {"mnuAddOp", "bob", "/oplist add bob"},
      {"mnuAddOp__", "bob", "/oplist add bob"},
      {"mnuAddOpPlus", "bob", "/oplist add bob +"},
      {"mnuAddOpPlus__", "bob", "/oplist add bob +"},
      {"mnu_AddFriend", "bob", "/addfriend bob"},
      {"mnu_AddFriend__", "bob", "/addfriend bob"},
      {"mnuDeOp", "bob", "/oplist remove bob"},
      {"mnuDeOp__", "bob", "/oplist remove bob"},
      {"mnuWatcher", "bob", "/watchlist bob"},
      {"Mnu_Watching", "bob", "/watchlist bob"},
      {"mnuWW", "bob", "/whowatching bob"},
      {"Mnu_WhosWatching", "bob", "/whowatching bob"},
      {"mmmnuip", " bob ", "/ip  bob "},  // the nick goes in untrimmed
      {"mmnuu_ip", "bob", "/ip bob"},
  };
  for (const Row& row : rows) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().txtName.SetText(row.nick);
    Entry(f, row.entry).Click();
    f.host.RunFor(100);
    EXPECT_EQ(Texts(f), std::vector<std::string>{row.line}) << row.entry;
  }
}

TEST(Catalogue, LockRoomIsExactly47Characters) {
  EXPECT_EQ(std::string(lines::kLockRoom).size(), 47u);
}

TEST(Catalogue, SetConnectionsIsTypedButNeverSent) {
  for (const char* name : {"mnuSetConnections", "mnuSetConnections__"}) {
    ProgramFixture f;
    f.StartAttached();
    Entry(f, name).Click();
    f.host.RunFor(200);
    EXPECT_EQ(f.room.BoxText(), "/setopt max_connections ") << name;
    EXPECT_TRUE(f.room.buttonEvents.empty()) << name;
    EXPECT_TRUE(f.room.lines.empty()) << name;
  }
}

TEST(ChangeStatus, BlocksThenUnblocksTheNickOfTheMoment1250msLater) {
  for (const char* name : {"mnuSTATS", "mnuSTATS___"}) {
    ProgramFixture f;
    f.StartAttached();
    f.cops().txtName.SetText("bob");
    // The operator retypes the nick while the pause runs.
    f.cops().Kicker.onTimer = [&] {
      f.cops().Kicker.SetEnabled(false);
      f.cops().txtName.SetText("carol");
    };
    f.cops().Kicker.SetEnabled(true);
    Entry(f, name).Click();
    ASSERT_EQ(f.room.lines.size(), 2u) << name;
    EXPECT_EQ(f.room.lines[0].text, "/blockmic bob");
    EXPECT_EQ(f.room.lines[1].text, "/unblockmic carol");
    EXPECT_GE(f.room.lines[1].at - f.room.lines[0].at, 1250u);
    EXPECT_LT(f.room.lines[1].at - f.room.lines[0].at, 1300u);
  }
}

TEST(MicCommands, BlockFindsTheHolderEachTimeAndUnblockRepeatsTheLastBlocked) {
  ProgramFixture f;
  f.StartAttached();
  Entry(f, "Mnu_UnBlockMic").Click();  // nothing blocked yet: nothing
  Entry(f, "Mnu_BlockMic").Click();
  Entry(f, "Mnu_BlockMic1").Click();  // same holder, blocked again
  f.room.SetMicHolder("x");           // one character: no holder
  Entry(f, "Mnu_BlockMic").Click();
  Entry(f, "Mnu_UnBlockMic").Click();
  Entry(f, "Mnu_UnBlockMic1").Click();
  EXPECT_EQ(Texts(f), (std::vector<std::string>{"/blockmic mikey", "/blockmic mikey",
                                                "/unblockmic mikey", "/unblockmic mikey"}));
  EXPECT_EQ(f.program->catalogue.LastBlockedNick, "mikey");
  EXPECT_EQ(f.program->room.MicNick, "");
}

TEST(MicCommands, TheMicButtonPopsUpTheMicMenuBesideItself) {
  ProgramFixture f;
  f.StartAttached();
  ui::PopupRequest seen;
  f.host.choosePopup = [&](ui::MenuItem& menu, const ui::PopupRequest& request) {
    seen = request;
    return menu.Find("Mnu_BlockMic");
  };
  f.cops().CmdUnpunish.Click();
  ASSERT_EQ(f.host.popupsShown, std::vector<std::string>{"MnuBlockMic"});
  // The button's rectangle in the window's client area: inside the control panel's frame.
  const ui::Rect frame = f.cops().frControl.Bounds();
  const ui::Rect button = f.cops().CmdUnpunish.Bounds();
  ASSERT_TRUE(seen.beside.has_value());
  EXPECT_EQ(*seen.beside, (ui::Rect{frame.left + button.left, frame.top + button.top, button.width,
                                    button.height}));
  EXPECT_EQ(Texts(f), std::vector<std::string>{"/blockmic mikey"});
}

TEST(Lines, FollowUpsAndReasonLinesKeepTheirExactPieces) {
  EXPECT_EQ(lines::Punish("bob", ""), "/punish bob ");
  EXPECT_EQ(lines::Punish("bob", " 2 hours"), "/punish bob 2 hours  2 hours");
  EXPECT_EQ(lines::KickBannedWithReason("bob", "spam"),
            "/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''spam");
  EXPECT_EQ(lines::KickBanned("bob"), "/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@");
  EXPECT_EQ(lines::KickWithReason("bob", "spam", " (op)"), "/kick bob spam (op)");
  EXPECT_EQ(lines::Warn("bob", "calm down"), "(st)bob(st), calm down");
  EXPECT_EQ(lines::BanIp("1.2.3.4"), "/banlist add deny ip 1.2.3.4 255.255.255.0 no-expire");
  EXPECT_EQ(lines::AllowIp("1.2.3.4"), "/banlist add allow ip 1.2.3.4 255.255.255.255 no-expire");
  EXPECT_EQ(lines::GlobalMessage(lines::GlobalAudience::Ops, "HI"),
            "/msg 'op' (*)GLOBAL MESSAGE TO OPS(*): HI");
}
