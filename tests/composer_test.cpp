// The composer windows against the simulated room: the lines each one types for every choice,
// what they refuse, what they remember, where they open, and the signature from a fresh
// installation on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/frm_global.h"
#include "commands/frm_topic.h"
#include "support/must.h"
#include "support/panel_fixture.h"
#include "support/program_fixture.h"

namespace {

using testing_support::Must;
using testing_support::ProgramFixture;

struct ComposerFixture : testing_support::PanelFixture {
  ComposerFixture() { StartAttached(); }
  std::vector<std::string> Lines() {
    host.RunFor(200);
    std::vector<std::string> texts;
    for (const auto& line : room.lines) texts.push_back(line.text);
    return texts;
  }
  app::Composers& composers() { return program->composers; }
  commands::FrmGlobal& OpenGlobal() {
    cops().cmd[6]->Click();  // "&G Msg"
    return Must(composers().frmGlobal.Get(), "the global message window");
  }
  commands::FrmOpLlist& OpenOpList() {
    cops().menus.adv.mnu_OpLists.Click();
    return Must(composers().frmOpLlist.Get(), "the op list window");
  }
};

TEST(Composers, EachGlobalRecipientTypesItsPrefixAndTheMessageInCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"Friends/Ops/Owners", "/msg 'opfw' (*)GLOBAL MESSAGE TO FRIENDS, OPS & OWNERS(*): "},
      {"Ops/Owners", "/msg 'opw' (*)GLOBAL MESSAGE TO OPS & OWNERS(*): "},
      {"Owners", "/msg 'w' (*)GLOBAL MESSAGE TO OWNERS(*): "},
      {"Ops", "/msg 'op' (*)GLOBAL MESSAGE TO OPS(*): "},
      {"Friends", "/msg 'f' (*)GLOBAL MESSAGE TO FRIENDS(*): "},
  };
  for (const auto& [choice, prefix] : cases) {
    SCOPED_TRACE(choice);
    ComposerFixture f;
    commands::FrmGlobal& g = f.OpenGlobal();
    g.cobSendTo.SetText(choice);
    g.txtMsg.TypeText("  room closes at 9, caf\xC3\xA9 ");
    g.CmdSend.Click();
    EXPECT_EQ(f.Lines(),
              std::vector<std::string>{std::string(prefix) + "  ROOM CLOSES AT 9, CAF\xC3\x89 "});
    EXPECT_EQ(g.txtMsg.Text(), "");
    EXPECT_EQ(f.settings.Read("Vardex", "GlobalMsg", "Handle"), choice);
    EXPECT_NE(f.composers().frmGlobal.Get(), nullptr);  // open for the next message
  }
}

TEST(Composers, EachOpListActionTypesItsLineWithTheTrimmedNick) {
  const std::pair<const char*, const char*> cases[] = {
      {"View Op List", "/oplist list bob"},
      {"Add Op+", "/oplist add bob +"},
      {"Add Op", "/oplist add bob"},
      {"Add Friend", "/addfriend bob"},
      {"Demote To User", "/oplist remove bob"},
  };
  for (const auto& [choice, line] : cases) {
    SCOPED_TRACE(choice);
    ComposerFixture f;
    f.cops().txtName.SetText("  bob ");
    commands::FrmOpLlist& o = f.OpenOpList();
    EXPECT_EQ(o.txtMsg.Text(), "  bob ");
    EXPECT_EQ(o.txtMsg.SelLength(), 6);  // the nick taken over is selected
    o.cobSendTo.SetText(choice);
    o.CmdSend.Click();
    EXPECT_EQ(f.Lines(), std::vector<std::string>{line});
    EXPECT_EQ(o.txtMsg.Text(), "bob");  // trimmed in the box, and kept
    EXPECT_EQ(f.settings.Read("Vardex", "OpWindow", "Handle"), choice);
  }
}

TEST(Composers, EmptyTextAndUnknownChoicesTypeAndStoreNothing) {
  struct Case {
    const char* name;
    std::function<void(ComposerFixture&)> act;
    const char* message;  // nullptr: no message
  };
  const Case cases[] = {
      {"global, empty", [](ComposerFixture& f) { f.OpenGlobal().CmdSend.Click(); },
       "Please Type Your Message First"},
      {"global, a recipient typed that is no item",
       [](ComposerFixture& f) {
         auto& g = f.OpenGlobal();
         g.cobSendTo.SetText("Everyone");
         g.txtMsg.TypeText("hello");
         g.CmdSend.Click();
         EXPECT_EQ(g.txtMsg.Text(), "HELLO");  // upper-cased all the same
       },
       nullptr},
      {"op list, empty", [](ComposerFixture& f) { f.OpenOpList().CmdSend.Click(); },
       "Please Include A Nick Name"},
      {"op list, blanks only",
       [](ComposerFixture& f) {
         auto& o = f.OpenOpList();
         o.txtMsg.SetText("   ");
         o.CmdSend.Click();
       },
       "Please Include A Nick Name"},
      {"op list, an action typed that is no item",
       [](ComposerFixture& f) {
         auto& o = f.OpenOpList();
         o.txtMsg.SetText("bob");
         o.cobSendTo.SetText("Ban");
         o.CmdSend.Click();
       },
       nullptr},
      {"topic, empty",
       [](ComposerFixture& f) {
         f.cops().menus.mnuTopic.Click();
         Must(f.composers().frmTopic.Get(), "topic").CmdSend.Click();
       },
       "Please Type Your Topic First"},
      {"signature, empty",
       [](ComposerFixture& f) {
         f.cops().menus.Mnusignature.Click();
         Must(f.composers().frmSignature.Get(), "signature").CmdSend.Click();
       },
       "Please Type Your Signature First"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComposerFixture f;
    const int stored = f.settings.writes;
    c.act(f);
    EXPECT_TRUE(f.Lines().empty());
    if (c.message) {
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, c.message);
      EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
      EXPECT_EQ(f.host.messages[0].title, "Tavik");
    } else {
      EXPECT_TRUE(f.host.messages.empty());
    }
    // Only the always-on-top box's first value may have been stored.
    EXPECT_EQ(f.settings.Read("Vardex", "GlobalMsg", "Handle"), "");
    EXPECT_EQ(f.settings.Read("Vardex", "OpWindow", "Handle"), "");
    EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Custom"), "");
    EXPECT_LE(f.settings.writes - stored, 1);
  }
}

TEST(Composers, TheTopicIsSentAsTypedAndItsWindowCloses) {
  ComposerFixture f;
  f.cops().menus.mnuTopic.Click();
  commands::FrmTopic& t = Must(f.composers().frmTopic.Get(), "the topic window");
  EXPECT_TRUE(t.Topmost());
  t.txtMsg.TypeText("  Welcome all  ");
  t.CmdSend.Click();
  EXPECT_EQ(f.Lines(), std::vector<std::string>{"/Topic   Welcome all  "});
  EXPECT_EQ(f.composers().frmTopic.Get(), nullptr);
}

TEST(Composers, ALineTheRoomDidNotTakeStaysInItsWindow) {
  ProgramFixture f;  // no room open
  f.Start();
  f.cops().cmd[6]->Click();
  commands::FrmGlobal& g = Must(f.program->composers.frmGlobal.Get(), "global");
  g.txtMsg.TypeText("hello");
  g.CmdSend.Click();
  EXPECT_EQ(g.txtMsg.Text(), "HELLO");
  f.cops().menus.mnuTopic.Click();
  commands::FrmTopic& t = Must(f.program->composers.frmTopic.Get(), "topic");
  t.txtMsg.TypeText("Welcome");
  t.CmdSend.Click();
  EXPECT_NE(f.program->composers.frmTopic.Get(), nullptr);
  EXPECT_EQ(t.txtMsg.Text(), "Welcome");
}

TEST(Composers, TheLastChoiceComesBackAtEveryActivation) {
  ComposerFixture f;
  f.settings.Store("Vardex", "GlobalMsg", "Handle", "Ops");
  f.settings.Store("Vardex", "OpWindow", "Handle", "Add Friend");
  commands::FrmGlobal& g = f.OpenGlobal();
  EXPECT_EQ(g.cobSendTo.Items().size(), 5u);
  EXPECT_EQ(g.cobSendTo.Text(), "Ops");
  g.cobSendTo.SetText("Friends");
  f.OpenGlobal();  // brought forward: activated again
  EXPECT_EQ(g.cobSendTo.Text(), "Ops");
  EXPECT_EQ(f.OpenOpList().cobSendTo.Text(), "Add Friend");
}

TEST(Composers, AlwaysOnTopFollowsItsStoredValue) {
  struct Case {
    const char* stored;
    bool ticked, pinned;
    const char* afterwards;
  };
  const Case cases[] = {{"1", true, true, "1"},
                        {"0", false, false, "0"},
                        {"", true, true, "1"},
                        {"x", false, false, "x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (const char* section : {"GWindow", "OpWindow"}) {
      ComposerFixture f;
      f.settings.Store("Vardex", section, "AlwaysOnTop", c.stored);
      commands::ChoiceComposer& w = std::string(section) == "GWindow"
                                        ? static_cast<commands::ChoiceComposer&>(f.OpenGlobal())
                                        : f.OpenOpList();
      EXPECT_EQ(w.ckAlwaysOnTop.Value(), c.ticked) << section;
      EXPECT_EQ(w.Topmost(), c.pinned) << section;
      EXPECT_EQ(f.settings.Read("Vardex", section, "AlwaysOnTop"), c.afterwards) << section;
      w.ckAlwaysOnTop.SetValue(!w.ckAlwaysOnTop.Value());
      EXPECT_EQ(w.Topmost(), !c.ticked) << section;
      EXPECT_EQ(f.settings.Read("Vardex", section, "AlwaysOnTop"), c.ticked ? "0" : "1");
    }
  }
}

// Tab follows the rows as they are read: the choice row at the top, then the message and its
// button; the topic's window, without a choice, starts at the message.
TEST(Composers, TabRunsThroughTheRowsFromTheTop) {
  ComposerFixture f;
  const auto tabOrder = [](const ui::Form& form) {
    std::vector<std::string> names;
    for (const ui::Control* control : form.Controls()) {
      if (control->Name() != "Shape1" && control->Name() != "Shape2") {
        names.push_back(control->Name());
      }
    }
    return names;
  };
  commands::FrmGlobal& g = f.OpenGlobal();
  EXPECT_EQ(tabOrder(g), (std::vector<std::string>{"lblSendTo", "cobSendTo", "ckAlwaysOnTop",
                                                   "txtMsg", "CmdSend", "Image1"}));
  f.cops().menus.mnuTopic.Click();
  commands::FrmTopic& t = Must(f.composers().frmTopic.Get(), "topic");
  EXPECT_EQ(tabOrder(t), (std::vector<std::string>{"txtMsg", "CmdSend", "Image1"}));
}

// With the main window mostly past the screen's top left corner, its middle is off the screen:
// each composer opens beside it, right of it, at the screen's top.
TEST(Composers, EveryOneOpensInsideTheWorkAreaWhereverTheMainWindowIs) {
  ComposerFixture f;
  f.cops().Move(-3000, -2000);
  const int rightOfMain = f.cops().Left() + f.cops().Width();
  commands::FrmGlobal& g = f.OpenGlobal();
  EXPECT_EQ(g.Left(), rightOfMain);
  EXPECT_EQ(g.Top(), 0);
  f.cops().menus.mnuTopic.Click();
  commands::FrmTopic& t = Must(f.composers().frmTopic.Get(), "topic");
  EXPECT_EQ(t.Left(), rightOfMain);
  EXPECT_EQ(t.Top(), 0);
}

TEST(Composers, TheLogoOpensTheSiteAndMinimisesItsWindow) {
  ComposerFixture f;
  commands::FrmGlobal& g = f.OpenGlobal();
  EXPECT_EQ(g.Image1.MousePointer(), ui::Cursor::Custom);
  g.Image1.Click();
  f.cops().menus.mnuTopic.Click();
  commands::FrmTopic& t = Must(f.composers().frmTopic.Get(), "topic");
  t.Image1.Click();
  EXPECT_EQ(f.shell.opened,
            (std::vector<std::string>{"https://www.corvessa.com/", "https://www.corvessa.com/"}));
  EXPECT_EQ(g.GetWindowState(), ui::WindowState::Minimized);
  EXPECT_EQ(t.GetWindowState(), ui::WindowState::Minimized);
}

TEST(Signature, FromAFreshInstallationToKicksThatCarryIt) {
  ComposerFixture f;
  auto& enable = f.cops().menus.MnuEnableSignature;
  EXPECT_FALSE(enable.Checked());
  enable.Click();  // never set up: the window opens instead of a tick
  commands::FrmSignature& s = Must(f.composers().frmSignature.Get(), "the signature window");
  EXPECT_FALSE(enable.Checked());
  EXPECT_EQ(s.txtMsg.Text(), "");
  s.txtMsg.TypeText("  Room Op ");
  s.CmdSend.Click();
  EXPECT_EQ(f.composers().frmSignature.Get(), nullptr);
  EXPECT_TRUE(f.Lines().empty());
  EXPECT_TRUE(enable.Checked());
  EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Custom"), " (Room Op)");
  EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Enabled"), "1");
  EXPECT_EQ(f.program->SignatureText, " (Room Op)");
  // The window shows the signature without its wrapping again.
  f.cops().menus.Mnusignature.Click();
  EXPECT_EQ(Must(f.composers().frmSignature.Get(), "again").txtMsg.Text(), "Room Op");
  f.cops().txtName.SetText("bob");
  f.Choose(0, "Spam");
  EXPECT_EQ(f.Lines(), std::vector<std::string>{"/kick bob No spamming in this room (Room Op)"});
  // Off and on again.
  enable.Click();
  EXPECT_FALSE(enable.Checked());
  EXPECT_EQ(f.program->SignatureText, "");
  EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Enabled"), "0");
  enable.Click();
  EXPECT_EQ(f.program->SignatureText, " (Room Op)");
}

TEST(Signature, ASignatureSavedWhileSwitchedOffStaysOff) {
  ComposerFixture f;
  f.settings.Store("Vardex", "Signature", "Custom", " (old)");
  f.settings.Store("Vardex", "Signature", "Enabled", "0");
  f.cops().menus.Mnusignature.Click();
  commands::FrmSignature& s = Must(f.composers().frmSignature.Get(), "the signature window");
  EXPECT_EQ(s.txtMsg.Text(), "old");
  s.txtMsg.SetText("new");
  s.CmdSend.Click();
  EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Custom"), " (new)");
  EXPECT_EQ(f.settings.Read("Vardex", "Signature", "Enabled"), "0");
  EXPECT_FALSE(f.cops().menus.MnuEnableSignature.Checked());
  EXPECT_EQ(f.program->SignatureText, "");
  f.cops().menus.MnuEnableSignature.Click();
  EXPECT_EQ(f.program->SignatureText, " (new)");
}

TEST(Signature, StoredValuesThatCannotBeUnwrappedShowSafely) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {")", ""},
      {" (", ""},
      {" ()", ""},
      {" (\xC3\xA9)", "\xC3\xA9"},
      // A hand-made value ending in a two-byte character loses that character whole.
      {"ab\xC3\xA9\xC3\xA9", "\xC3\xA9"},
  };
  for (const auto& [stored, shown] : cases) {
    ComposerFixture f;
    f.settings.Store("Vardex", "Signature", "Custom", stored);
    f.cops().menus.Mnusignature.Click();
    EXPECT_EQ(Must(f.composers().frmSignature.Get(), "signature").txtMsg.Text(), shown) << stored;
  }
}

TEST(Signature, AStartWithTheSignatureOnTicksTheEntryAndKicksCarryIt) {
  ProgramFixture f;
  f.settings.Store("Vardex", "Signature", "Custom", " (Op)");
  f.settings.Store("Vardex", "Signature", "Enabled", "1");
  f.Start();
  EXPECT_TRUE(f.cops().menus.MnuEnableSignature.Checked());
  EXPECT_EQ(f.program->SignatureText, " (Op)");
}

}  // namespace
