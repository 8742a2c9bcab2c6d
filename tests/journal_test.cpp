// The journal: what each line is taken for, the records read back, the follow-up link, the
// history line, the reader against files torn, edited and filled with garbage, and the CSV.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <map>

#include "journal/csv.h"
#include "support/fake_journal_files.h"

namespace {

using journal::Action;
using journal::Journal;
using journal::Outcome;
using journal::Record;
using testing_support::FakeJournalFiles;

constexpr std::int64_t kNow = 1798761600 + 20 * journal::kDay;  // 2027-01-21 00:00 UTC

Record Make(std::int64_t time, Action action, std::string nick, std::string reason = "",
            Outcome outcome = Outcome::Taken, std::string room = "Lobby") {
  Record r;
  r.time = time;
  r.room = std::move(room);
  r.action = action;
  r.nick = std::move(nick);
  r.reason = std::move(reason);
  r.line = "/" + std::string(journal::ActionWord(action)) + " " + r.nick;
  r.outcome = outcome;
  return r;
}

TEST(JournalLines, EachLineIsDescribedByItsCommand) {
  struct Case {
    const char* line;
    Action action;
    const char* nick;
    const char* reason;
  };
  const Case cases[] = {
      {"/kick bob Spam -- op", Action::Kick, "bob", "Spam -- op"},
      {"/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@", Action::Kick, "bob",
       ":@YOU HAVE BEEN BANNED FROM THIS SERVER:@"},
      {"/punish bob 2h 2h", Action::Punish, "bob", ""},
      {"/unpunish bob", Action::Unpunish, "bob", ""},
      {"/ban bob", Action::Ban, "bob", ""},
      {"/banip bob", Action::BanAddress, "bob", ""},
      {"/banlist add deny ip 10.0.0.1 255.255.255.0 no-expire", Action::BanAddress, "10.0.0.1", ""},
      {"(st)bob smith(st), Stop that", Action::Warn, "bob smith", "Stop that"},
      {"/oplist add bob +", Action::OpList, "bob", ""},
      {"/oplist list 3", Action::OpList, "", ""},
      {"/blockmic bob", Action::Status, "bob", ""},
      {"/Topic Welcome all", Action::Topic, "", "Welcome all"},
      {"/msg 'op' (*)GLOBAL MESSAGE TO OPS(*): HELLO", Action::Global, "", "HELLO"},
      {"/stat", Action::Other, "", ""},
      {"Visit our site", Action::Other, "", ""},
  };
  for (const Case& c : cases) {
    const journal::Note note = journal::Describe(c.line);
    EXPECT_EQ(note.action, c.action) << c.line;
    EXPECT_EQ(note.nick, c.nick) << c.line;
    EXPECT_EQ(note.reason, c.reason) << c.line;
  }
}

TEST(JournalLines, EveryActionAndOutcomeComesBackAsWritten) {
  for (int a = 0; a < journal::kActionCount; ++a) {
    for (int o = 0; o < journal::kOutcomeCount; ++o) {
      Record r = Make(kNow + a * 61 + o, static_cast<Action>(a), "b\to\\b", "line\r\nbreak",
                      static_cast<Outcome>(o), "Room, \"one\"");
      r.follows = "punish 2027-01-20T10:00:00Z";
      const std::string text = journal::FormatLine(r);
      ASSERT_EQ(text.find('\n'), text.size() - 1);  // one record, one line
      const auto back = journal::ParseLine(std::string_view(text).substr(0, text.size() - 1));
      ASSERT_TRUE(back) << text;
      EXPECT_EQ(back->time, r.time);
      EXPECT_EQ(back->action, r.action);
      EXPECT_EQ(back->outcome, r.outcome);
      EXPECT_EQ(back->nick, r.nick);
      EXPECT_EQ(back->reason, r.reason);
      EXPECT_EQ(back->room, r.room);
      EXPECT_EQ(back->line, r.line);
      EXPECT_EQ(back->follows, r.follows);
    }
  }
}

TEST(JournalLines, TimesOutsideTheCalendarAreNoTimes) {
  EXPECT_EQ(journal::TimeText(kNow), "2027-01-21T00:00:00Z");
  EXPECT_EQ(journal::TimeFromText("2027-01-21T00:00:00Z"), kNow);
  for (const char* bad : {"2027-02-31T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-21T24:00:00Z",
                          "2027-01-21 00:00:00Z", "2027-01-21T00:00:00", "+027-01-21T00:00:00Z"}) {
    EXPECT_FALSE(journal::TimeFromText(bad)) << bad;
  }
  EXPECT_EQ(journal::MonthFile(kNow), "2027-01.tsv");
}

TEST(Journal, AFollowUpKickNamesThePunishOrBanItFollows) {
  FakeJournalFiles files;
  Journal j(files);
  ASSERT_TRUE(j.Add(Make(kNow - 100, Action::Punish, "Bob", "", Outcome::Taken), false));
  ASSERT_TRUE(j.Add(Make(kNow - 90, Action::Ban, "bob", "", Outcome::LeftInBox), false));
  ASSERT_TRUE(
      j.Add(Make(kNow - 80, Action::Punish, "bob", "", Outcome::Taken, "Other room"), false));
  ASSERT_TRUE(j.Add(Make(kNow - 99, Action::Kick, "bob", "Spam"), true));
  ASSERT_TRUE(j.Add(Make(kNow - 98, Action::Kick, "bob", "Spam"), false));
  ASSERT_EQ(j.Count(), 5u);
  // The taken punish of this room, not the ban the room left in its box nor the other room's.
  EXPECT_EQ(j.At(3)->follows, "punish " + journal::TimeText(kNow - 100));
  EXPECT_EQ(j.At(4)->follows, "");  // not a follow-up
}

TEST(Journal, HistoryLineCountsByKindWithTheLatestAndItsAge) {
  FakeJournalFiles files;
  Journal j(files);
  const std::int64_t edge = kNow - journal::kHistoryDays * journal::kDay;
  j.Add(Make(edge, Action::Ban, "bob"), false);               // exactly 30 days: out
  j.Add(Make(edge + 1, Action::Warn, "BOB", "Caps"), false);  // just inside
  j.Add(Make(kNow - 5 * journal::kDay, Action::Warn, "bob", "Caps"), false);
  j.Add(Make(kNow - 4 * journal::kDay, Action::Kick, "bob", "", Outcome::LeftInBox), false);
  j.Add(Make(kNow - 3 * journal::kDay - 50, Action::Kick, "Bob", "Spam"), false);
  j.Add(Make(kNow - 60, Action::Warn, "bob", "", Outcome::Taken, "Elsewhere"), false);
  j.Add(Make(kNow - 60, Action::Kick, "alice", "Spam"), false);

  EXPECT_EQ(j.HistoryLine("bOb", "Lobby", kNow),
            "bOb: 2 warns, 1 kick in 30 days; last: kick \"Spam\", 3 days ago");
  EXPECT_EQ(j.HistoryLine("bob", "", kNow),
            "bob: 3 warns, 1 kick in 30 days; last: warn, 1 minute ago");
  EXPECT_EQ(j.HistoryLine("carol", "Lobby", kNow), "carol: nothing in 30 days");
  EXPECT_EQ(j.HistoryLine("alice", "Elsewhere", kNow), "alice: nothing in 30 days");
  EXPECT_EQ(j.HistoryLine("bob", "Lobby", kNow + 27 * journal::kDay), "bob: nothing in 30 days");
  struct AgeCase {
    std::int64_t age;
    const char* text;
  };
  for (const AgeCase& c :
       {AgeCase{0, "just now"}, AgeCase{59, "just now"}, AgeCase{120, "2 minutes ago"},
        AgeCase{3600, "1 hour ago"}, AgeCase{journal::kDay, "1 day ago"}}) {
    EXPECT_EQ(j.HistoryLine("alice", "Lobby", kNow - 60 + c.age),
              std::string("alice: 1 kick in 30 days; last: kick \"Spam\", ") + c.text);
  }
}

// Thousands of nicks, their records interleaved: each keeps its own history, written and after
// a fresh read of the files, through every growth of the nick table.
TEST(Journal, EachOfThousandsOfNicksKeepsItsOwnHistory) {
  FakeJournalFiles files;
  constexpr int kNicks = 5000;
  auto warns = [](int nick) { return 1 + nick % 3; };
  {
    Journal j(files);
    for (int round = 0; round < 3; ++round) {
      for (int n = 0; n < kNicks; ++n) {
        if (round >= warns(n)) continue;
        ASSERT_TRUE(
            j.Add(Make(kNow - 100 + round, Action::Warn, "Nick" + std::to_string(n)), false));
      }
    }
    EXPECT_EQ(j.HistoryLine("NICK4999", "Lobby", kNow),
              "NICK4999: 2 warns in 30 days; last: warn, 1 minute ago");
  }
  Journal again(files);
  for (int n = 0; n < kNicks; ++n) {
    const std::string nick = "nick" + std::to_string(n);
    const int count = warns(n);
    ASSERT_EQ(again.HistoryLine(nick, "Lobby", kNow), nick + ": " + std::to_string(count) +
                                                          (count == 1 ? " warn" : " warns") +
                                                          " in 30 days; last: warn, 1 minute ago");
  }
  EXPECT_EQ(again.HistoryLine("nick5000", "", kNow), "nick5000: nothing in 30 days");
  EXPECT_EQ(again.HistoryLine("nick", "", kNow), "nick: nothing in 30 days");
}
TEST(Journal, ReaderSkipsAndCountsWhatIsNoRecordAndKeepsTheRest) {
  FakeJournalFiles files;
  const std::string good1 = journal::FormatLine(Make(kNow - 30, Action::Warn, "bob", "Caps"));
  const std::string good2 = journal::FormatLine(Make(kNow - 20, Action::Kick, "bob", "Spam"));
  std::string edited = good1;
  edited.replace(edited.find("Caps"), 4, "Nice");
  struct Case {
    const char* what;
    std::string file;
    int unreadable;
    std::size_t kept;
  };
  const Case cases[] = {
      {"whole", std::string(journal::kHeader) + "\n" + good1 + good2, 0, 2},
      {"torn last line", good1 + good2.substr(0, 25), 1, 1},
      {"edited by hand", edited + good1 + good2, 1, 2},
      {"garbage", std::string("\x00\xff\xfe\x01 junk\n", 10) + good1 + "\x80\x80\t\t\n" + good2, 2,
       2},
      {"over-long", good1 + std::string(100000, 'x') + "\n" + good2, 1, 2},
      {"CRLF line ends", good1.substr(0, good1.size() - 1) + "\r\n" + good2, 0, 2},
  };
  for (const Case& c : cases) {
    files.files = {{"2027-01.tsv", c.file}, {"notes.txt", "not ours"}};
    // The same file read in pieces of 7 bytes, one piece a call, gives the same index.
    Journal pieces(files, 7);
    int calls = 0;
    while (!pieces.LoadSome(1)) ++calls;
    EXPECT_GT(calls, 10) << c.what;
    EXPECT_EQ(pieces.Count(), c.kept) << c.what;
    EXPECT_EQ(pieces.TakeUnreadable(), c.unreadable) << c.what;
    Journal j(files);
    j.Load();
    EXPECT_EQ(j.TakeUnreadable(), c.unreadable) << c.what;
    EXPECT_EQ(j.TakeUnreadable(), 0) << c.what;  // told once
    EXPECT_EQ(j.Count(), c.kept) << c.what;
    // Still appendable: the next record is read back whole, on a line of its own.
    ASSERT_TRUE(j.Add(Make(kNow, Action::Punish, "bob"), false)) << c.what;
    Journal again(files);
    again.Load();
    EXPECT_EQ(again.Count(), c.kept + 1) << c.what;
    EXPECT_EQ(again.TakeUnreadable(), c.unreadable) << c.what;
    EXPECT_EQ(again.At(again.Count() - 1)->action, Action::Punish) << c.what;
  }
}

// Records written while the index is still being read, to a file the read has finished, to
// the one it is in, to one it has yet to reach (torn at its end) and to a month begun during
// the read: each is indexed exactly once, and a follow-up finds its punish without the read.
TEST(Journal, RecordsWrittenDuringTheIndexReadAreIndexedOnce) {
  FakeJournalFiles files;
  const std::int64_t nov = 1793491200 + 3600;  // 2026-11-01 01:00 UTC
  const std::int64_t dec = 1796083200 + 3600;  // 2026-12-01 01:00 UTC
  std::string november, december, october;
  for (int i = 0; i < 20; ++i) {
    october += journal::FormatLine(Make(nov - 20 * journal::kDay + i, Action::Warn, "old"));
    november += journal::FormatLine(Make(nov + i, Action::Warn, "bob"));
  }
  december = journal::FormatLine(Make(dec, Action::Kick, "bob"));
  december += december.substr(0, 12);  // torn
  files.files["2026-10.tsv"] = october;
  files.files["2026-11.tsv"] = november;
  files.files["2026-12.tsv"] = december;

  Journal j(files, 64);
  ASSERT_FALSE(j.LoadSome(october.size() + 200));  // October read, inside November
  ASSERT_TRUE(j.Add(Make(nov - 19 * journal::kDay, Action::Ban, "old"), false));  // read
  ASSERT_TRUE(j.Add(Make(nov + 50, Action::Punish, "bob"), false));               // reading
  ASSERT_TRUE(j.Add(Make(dec + 50, Action::Warn, "carol"), false));               // ahead
  ASSERT_TRUE(j.Add(Make(kNow, Action::Punish, "Bob"), false));                   // new month
  ASSERT_TRUE(j.Add(Make(kNow + 1, Action::Kick, "bob"), true));
  EXPECT_FALSE(j.Loaded());
  EXPECT_EQ(files.files["2026-12.tsv"].substr(december.size(), 1), "\n")
      << "a record after a torn line starts on a line of its own";

  j.Load();
  ASSERT_EQ(j.Count(), 20u + 20u + 1u + 5u);
  EXPECT_EQ(j.TakeUnreadable(), 1);  // the torn line
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < j.Count(); ++i) {
    const auto r = j.At(i);
    ASSERT_TRUE(r) << i;
    ++seen[r->nick + " " + std::string(journal::ActionWord(r->action))];
  }
  EXPECT_EQ(seen, (std::map<std::string, int>{{"old warn", 20},
                                              {"old ban", 1},
                                              {"bob warn", 20},
                                              {"bob punish", 1},
                                              {"bob kick", 2},
                                              {"carol warn", 1},
                                              {"Bob punish", 1}}));
  EXPECT_EQ(j.At(j.Count() - 1)->follows, "punish " + journal::TimeText(kNow));
  EXPECT_EQ(j.HistoryLine("bob", "Lobby", kNow + 2),
            "bob: 1 kick, 1 punish in 30 days; last: kick, just now");

  Journal again(files);  // and the files read afresh agree
  again.Load();
  EXPECT_EQ(again.Count(), j.Count());
  EXPECT_EQ(again.TakeUnreadable(), 1);
}

TEST(Journal, AnAppendThatFailsIsReportedAndTheNextStartsOnItsOwnLine) {
  FakeJournalFiles files;
  Journal j(files);
  ASSERT_TRUE(j.Add(Make(kNow - 10, Action::Warn, "bob"), false));
  files.failAppends = true;
  files.tornAt = 20;
  EXPECT_FALSE(j.Add(Make(kNow - 5, Action::Kick, "bob"), false));
  files.failAppends = false;
  ASSERT_TRUE(j.Add(Make(kNow, Action::Ban, "bob"), false));
  Journal again(files);
  again.Load();
  EXPECT_EQ(again.Count(), 2u);
  EXPECT_EQ(again.TakeUnreadable(), 1);
}

TEST(Journal, ClearRemovesTheFilesAndTheIndex) {
  FakeJournalFiles files;
  Journal j(files);
  j.Add(Make(kNow, Action::Warn, "bob"), false);
  ASSERT_TRUE(j.Clear());
  EXPECT_TRUE(files.files.empty());
  EXPECT_EQ(j.Count(), 0u);
  EXPECT_EQ(j.HistoryLine("bob", "", kNow), "bob: nothing in 30 days");
}

TEST(JournalCsv, FieldsAreQuotedAndFormulasDisarmed) {
  struct Case {
    const char* field;
    const char* cell;
  };
  const Case cases[] = {
      {"bob", "bob"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(journal::CsvField(c.field), c.cell) << c.field;
  EXPECT_EQ(journal::CsvStart().substr(0, 3), "\xEF\xBB\xBF");
  Record r = Make(kNow, Action::Kick, "=bob", "Spam, again");
  r.line = "/kick =bob Spam, again";
  EXPECT_EQ(journal::CsvRow(r, 3600),
            "2027-01-21 01:00:00,Lobby,kick,'=bob,\"Spam, again\",taken,,\"/kick =bob Spam, "
            "again\"\r\n");
}

}  // namespace
