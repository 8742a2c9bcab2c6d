// The journal kept by the running program: what each command records with each outcome, the
// follow-up's link, what is not kept, the switch, and the status bar's three parts.
#include <gtest/gtest.h>

#include "journal/journal.h"
#include "support/panel_fixture.h"

using journal::Action;
using journal::Outcome;
using testing_support::PanelFixture;
using testing_support::SimRoom;

namespace {

struct Kept {
  Action action;
  std::string nick;
  std::string reason;
  Outcome outcome;
  bool follows;
  bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << journal::ActionWord(k.action) << " " << k.nick << " \"" << k.reason << "\" "
             << journal::OutcomeWord(k.outcome) << (k.follows ? " (follows)" : "");
}

// What the journal's files hold, read afresh, oldest first.
std::vector<Kept> OnDisk(PanelFixture& f) {
  journal::Journal read(f.journalFiles);
  read.Load();
  std::vector<Kept> kept;
  for (std::size_t i = 0; i < read.Count(); ++i) {
    const auto r = read.At(i);
    kept.push_back({r->action, r->nick, r->reason, r->outcome, !r->follows.empty()});
    EXPECT_EQ(r->room, "Lobby");
  }
  EXPECT_EQ(read.TakeUnreadable(), 0);
  return kept;
}

const std::string& OutcomePart(PanelFixture& f) { return f.cops().status.Parts()[2].text; }

// A record of bob in the Lobby, taken an hour ago.
journal::Record HourOld(PanelFixture& f, Action action, const std::string& reason) {
  journal::Record r;
  r.time = f.journalFiles.now - 3600;
  r.room = "Lobby";
  r.action = action;
  r.nick = "bob";
  r.reason = reason;
  r.line = "/" + std::string(journal::ActionWord(action)) + " bob " + reason;
  return r;
}

}  // namespace

TEST(JournalKept, EachCommandIsRecordedWithItsOutcome) {
  struct Case {
    const char* name;
    int button;
    bool refusing;
    std::vector<Kept> expected;
    const char* shown;
    bool warning;
  };
  const std::string flood = "Stop flooding the text";
  const Case cases[] = {
      {"kick",
       0,
       false,
       {{Action::Kick, "bob", flood, Outcome::Taken, false}},
       "Kick bob: taken",
       false},
      {"warn",
       3,
       false,
       {{Action::Warn, "bob", flood, Outcome::Taken, false}},
       "Warn bob: taken",
       false},
      {"punish and its follow-up",
       1,
       false,
       {{Action::Punish, "bob", flood, Outcome::Taken, false},
        {Action::Kick, "bob", flood, Outcome::Taken, true}},
       "Kick bob: taken",
       false},
      {"ban nick and address",
       2,
       false,
       {{Action::Ban, "bob", flood, Outcome::Taken, false},
        {Action::BanAddress, "bob", flood, Outcome::Taken, false},
        {Action::Kick, "bob", flood, Outcome::Taken, true}},
       "Kick bob: taken",
       false},
      {"punish refused",
       1,
       true,
       {{Action::Punish, "bob", flood, Outcome::LeftInBox, false}},
       "Punish bob: NOT taken, still in the room's box",
       true},
      {"kick refused",
       0,
       true,
       {{Action::Kick, "bob", flood, Outcome::LeftInBox, false}},
       "Kick bob: NOT taken, still in the room's box",
       true},
  };
  for (const Case& c : cases) {
    SimRoom::Options options;
    options.neverEmpty = c.refusing;
    PanelFixture f(options);
    f.StartAttached();
    f.cops().txtName.SetText("bob");
    f.Choose(c.button, "Flood");
    f.host.RunFor(4000);
    EXPECT_EQ(OnDisk(f), c.expected) << c.name;
    EXPECT_EQ(OutcomePart(f), c.shown) << c.name;
    EXPECT_EQ(f.cops().status.Parts()[2].warning, c.warning) << c.name;
    EXPECT_EQ(f.cops().status.Parts()[0].text, "Lobby") << c.name;
  }
}

TEST(JournalKept, LinesNotTypedForALineBeforeAndWithoutARoomSaySo) {
  PanelFixture f;
  f.Start();  // no room search has run: nothing is attached
  EXPECT_EQ(f.cops().status.Parts()[0].text, "No room found");
  f.cops().txtName.SetText("bob");
  f.Choose(3, "Flood");
  EXPECT_EQ(OutcomePart(f), "Warn bob: NOT typed, no room to type into");
  EXPECT_TRUE(f.cops().status.Parts()[2].warning);

  // A kick asked for while a refused punish is being pressed waits behind it and is never typed.
  SimRoom::Options refusing;
  refusing.neverEmpty = true;
  PanelFixture g(refusing);
  g.StartAttached();
  g.cops().txtName.SetText("bob");
  g.At(100, [&] { g.Choose(0, "Spam"); });
  g.Choose(1, "Flood");
  g.host.RunFor(4000);
  const auto kept = OnDisk(g);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].outcome, Outcome::LeftInBox);
  EXPECT_EQ(kept[1].action, Action::Kick);
  EXPECT_EQ(kept[1].outcome, Outcome::NotTyped);
  EXPECT_EQ(OutcomePart(g), "Punish bob: NOT taken, still in the room's box");
}

TEST(JournalKept, LinesTypedForTheOperatorToFinishAreNotKept) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("");
  f.Choose(1, "[UN PUNISH]");  // "/unpunish " typed for the operator
  f.host.RunFor(500);
  f.cops().menus.adv.mnuSetConnections.Click();
  f.host.RunFor(500);
  EXPECT_TRUE(OnDisk(f).empty());
  EXPECT_EQ(f.journalFiles.appends, 0);
}

TEST(JournalKept, KeepJournalSwitchesRecordingOffAndClearAsksThenRemoves) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(3, "Flood");
  ASSERT_EQ(OnDisk(f).size(), 1u);
  EXPECT_EQ(f.cops().status.Parts()[1].text,
            "bob: 1 warn in 30 days; last: warn \"Stop flooding the text\", just now");

  f.cops().menus.mnuKeepJournal.Click();
  EXPECT_FALSE(f.cops().menus.mnuKeepJournal.Checked());
  EXPECT_EQ(f.settings.Read("Vardex", "Journal", "Keep"), "0");
  f.Choose(0, "Flood");
  EXPECT_EQ(OnDisk(f).size(), 1u);
  EXPECT_EQ(OutcomePart(f), "Kick bob: taken");  // still shown
  f.cops().menus.mnuKeepJournal.Click();
  EXPECT_TRUE(f.cops().menus.mnuKeepJournal.Checked());

  f.host.messageAnswer = ui::MsgResult::No;
  f.cops().menus.mnuClearJournal.Click();
  EXPECT_EQ(OnDisk(f).size(), 1u);
  f.host.messageAnswer = ui::MsgResult::Yes;
  f.cops().menus.mnuClearJournal.Click();
  EXPECT_TRUE(f.journalFiles.files.empty());
  EXPECT_EQ(f.cops().status.Parts()[1].text, "bob: nothing in 30 days");
}

TEST(JournalKept, InTheTrayALineNotTakenComesAsANotification) {
  SimRoom::Options refusing;
  refusing.neverEmpty = true;
  PanelFixture f(refusing);
  f.StartAttached();
  f.program->InTray = true;
  f.cops().txtName.SetText("bob");
  f.Choose(1, "Flood");
  f.host.RunFor(2000);
  ASSERT_EQ(f.tray.notified.size(), 1u);
  EXPECT_NE(f.tray.notified[0].find("Punish bob: NOT taken, still in the room's box"),
            std::string::npos);
}

TEST(JournalKept, TheIndexIsReadAfterStartUpAndWhatCouldNotBeReadIsToldOnce) {
  PanelFixture f;
  const journal::Record r = HourOld(f, Action::Kick, "Spam");
  f.journalFiles.files["2027-01.tsv"] =
      journal::FormatLine(r) + "garbage\n" + journal::FormatLine(r).substr(0, 9);
  ASSERT_TRUE(f.program->Start());
  EXPECT_FALSE(f.program->journalKeeper.journal.Loaded()) << "not read during the start";
  f.host.RunFor(1100);  // the first paint, the index read, the room attached
  EXPECT_TRUE(f.program->journalKeeper.journal.Loaded());
  EXPECT_FALSE(f.program->journalKeeper.loader.Enabled()) << "no tick once it is read";
  EXPECT_EQ(OutcomePart(f), "2 lines of the journal could not be read and were skipped");
  EXPECT_TRUE(f.cops().status.Parts()[2].warning);
  f.cops().txtName.SetText("bob");
  EXPECT_EQ(f.cops().status.Parts()[1].text,
            "bob: 1 kick in 30 days; last: kick \"Spam\", 1 hour ago");
  EXPECT_EQ(OutcomePart(f), "2 lines of the journal could not be read and were skipped");
  f.Choose(3, "Flood");
  EXPECT_EQ(OutcomePart(f), "Warn bob: taken");  // told once: not again
  journal::Journal read(f.journalFiles);
  read.Load();
  EXPECT_EQ(read.Count(), 2u);
}

// A large journal is still being read after start-up (held here, as a slow disk would): the
// lines sent meanwhile and their history wait for nothing, and once the read ends the history
// shows in full, the records written meanwhile counted once.
TEST(JournalKept, NothingWaitsForTheIndexReadAndTheHistoryFollowsIt) {
  PanelFixture f;
  const journal::Record r = HourOld(f, Action::Warn, "Caps");
  std::string month;
  for (int i = 0; i < 4000; ++i) month += journal::FormatLine(r);  // over a tick's piece
  f.journalFiles.files["2027-01.tsv"] = month;
  ASSERT_TRUE(f.program->Start());
  f.host.RunFor(1);  // the first paint: the read begins
  auto& keeper = f.program->journalKeeper;
  ASSERT_TRUE(keeper.loader.Enabled());
  keeper.loader.SetEnabled(false);
  f.host.RunFor(1100);  // the room attached
  ASSERT_FALSE(keeper.journal.Loaded());

  f.CaptureFromUserMenu("bob");
  EXPECT_EQ(f.cops().menus.MnuUsersHistory.Caption(), "bob: reading the journal\u2026");
  f.cops().txtName.SetText("bob");
  f.Choose(1, "Flood");
  f.host.RunFor(2000);  // the punish, then its follow-up kick
  EXPECT_EQ(OutcomePart(f), "Kick bob: taken");
  EXPECT_EQ(f.cops().status.Parts()[1].text, "bob: reading the journal\u2026");
  EXPECT_FALSE(keeper.journal.Loaded()) << "a line or a history line finished the read";

  keeper.loader.SetEnabled(true);
  f.host.RunFor(50);
  ASSERT_TRUE(keeper.journal.Loaded());
  EXPECT_FALSE(keeper.loader.Enabled());
  const std::string history =
      "bob: 4000 warns, 1 kick, 1 punish in 30 days; last: kick \"Stop flooding the text\", "
      "just now";
  EXPECT_EQ(f.cops().status.Parts()[1].text, history);
  EXPECT_EQ(f.cops().menus.MnuUsersHistory.Caption(), history);
  EXPECT_EQ(keeper.journal.Count(), 4002u);
  const std::vector<Kept> kept = OnDisk(f);
  ASSERT_EQ(kept.size(), 4002u);
  EXPECT_EQ(kept[4000],
            (Kept{Action::Punish, "bob", "Stop flooding the text", Outcome::Taken, false}));
  EXPECT_EQ(kept[4001],
            (Kept{Action::Kick, "bob", "Stop flooding the text", Outcome::Taken, true}));
}
