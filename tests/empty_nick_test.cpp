// Every command that acts on the nick box's nick, with the box empty or only blanks: nothing
// goes out to the room, and the status bar says "No Nick Entered" with the warning icon (no
// message box). [UN PUNISH] alone types its command for the operator to finish.
#include <gtest/gtest.h>

#include <functional>

#include "support/must.h"
#include "support/panel_fixture.h"

using testing_support::PanelFixture;

namespace {

struct Command {
  const char* name;
  std::function<void(PanelFixture&)> run;
};

std::function<void(PanelFixture&)> Menu(const char* entry) {
  return
      [entry](PanelFixture& f) { testing_support::Must(f.cops().FindMenu(entry), entry).Click(); };
}

std::function<void(PanelFixture&)> Reason(int button, const char* caption) {
  return [button, caption](PanelFixture& f) {
    f.AnswerCustom("never asked for");
    f.Choose(button, caption);
  };
}

const Command kCommands[] = {
    {"kick", Reason(0, "Flood")},
    {"custom kick", Reason(0, "[CUSTOM KICK]")},
    {"punish", Reason(1, "Spam")},
    {"custom punish", Reason(1, "[CUSTOM PUNISH]")},
    {"ban", Reason(2, "Spam")},
    {"custom ban", Reason(2, "[CUSTOM BAN]")},
    {"warn", Reason(3, "Flood")},
    {"custom warn", Reason(3, "[CUSTOM WARN]")},
    {"add op", Menu("mnuAddOp")},
    {"add op (copy)", Menu("mnuAddOp__")},
    {"add op plus", Menu("mnuAddOpPlus")},
    {"add op plus (copy)", Menu("mnuAddOpPlus__")},
    {"add friend", Menu("mnu_AddFriend")},
    {"add friend (copy)", Menu("mnu_AddFriend__")},
    {"remove op", Menu("mnuDeOp")},
    {"remove op (copy)", Menu("mnuDeOp__")},
    {"watch", Menu("mnuWatcher")},
    {"watch (copy)", Menu("Mnu_Watching")},
    {"who's watching", Menu("mnuWW")},
    {"who's watching (copy)", Menu("Mnu_WhosWatching")},
    {"ip", Menu("mmmnuip")},
    {"ip (copy)", Menu("mmnuu_ip")},
    {"change status", Menu("mnuSTATS")},
};

}  // namespace

TEST(EmptyNick, EveryNickCommandSendsNothingAndTheStatusBarSaysSo) {
  for (const char* nick : {"", "   "}) {
    for (const Command& c : kCommands) {
      PanelFixture f;
      f.StartAttached();
      f.cops().txtName.SetText(nick);
      c.run(f);
      f.host.RunFor(4000);  // past every follow-up
      const std::string label = std::string(c.name) + " with \"" + nick + "\"";
      EXPECT_TRUE(f.Texts().empty()) << label;
      EXPECT_EQ(f.room.BoxText(), "") << label;
      EXPECT_EQ(f.lastAction, "") << label << ": no reason is asked for nobody";
      EXPECT_TRUE(f.host.messages.empty()) << label;
      EXPECT_EQ(f.cops().status.Parts()[2].text, "No Nick Entered") << label;
      EXPECT_TRUE(f.cops().status.Parts()[2].warning) << label;
    }
  }
}

TEST(EmptyNick, UnPunishTypesItsCommandForTheOperatorAndSaysWhy) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText(" ");
  f.Choose(1, "[UN PUNISH]");
  f.host.RunFor(2000);
  EXPECT_TRUE(f.Texts().empty());
  EXPECT_EQ(f.room.BoxText(), "/unpunish ");
  EXPECT_EQ(f.cops().status.Parts()[2].text, "No Nick Entered");
}

TEST(EmptyNick, AFollowUpWhoseNickWasEmptiedSendsNothing) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(1, "Spam");
  f.host.RunFor(300);
  f.cops().txtName.SetText("");
  f.host.RunFor(3000);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"/punish bob "});
  EXPECT_EQ(f.cops().status.Parts()[2].text, "No Nick Entered");
  EXPECT_FALSE(f.program->moderation.ReasonPending);
}
