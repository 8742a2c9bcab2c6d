// A line the room's box cannot hold whole (an ANSI window given Cyrillic): it goes out as the
// room has it, and the status bar and the journal say which characters were lost.
#include <gtest/gtest.h>

#include "app/journal_keeper.h"
#include "roomlink/room_link.h"
#include "support/panel_fixture.h"

using testing_support::PanelFixture;

namespace {

// The journal's records as read afresh from its files.
std::vector<journal::Record> Records(PanelFixture& f) {
  journal::Journal read(f.journalFiles);
  read.Load();
  std::vector<journal::Record> records;
  for (std::size_t i = 0; i < read.Count(); ++i) records.push_back(*read.At(i));
  return records;
}

}  // namespace

TEST(LostCharacters, AreTheLineCharactersTheBoxDoesNotHoldEachOnce) {
  const struct {
    const char* meant;
    const char* held;
    const char* lost;
  } cases[] = {
      {"/kick carol Спам ok", "/kick carol ???? ok", "Спам"},
      {"мама", "????", "ма"},
      {"Ωμέγα и café", "????? ? café", "Ωμέγαи"},
      {"Lily🦊", "Lily??", "🦊"},
      {"/kick carol café", "/kick carol café", ""},
      {"/kick carol Спам", "", ""},  // nothing shows yet: nothing to judge by
  };
  for (const auto& c : cases)
    EXPECT_EQ(roomlink::LostCharacters(c.meant, c.held), c.lost) << c.meant;
}

TEST(LostCharacters, AreToldByTheirScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"Спам", "the room's window cannot show Cyrillic; lost: С п а м"},
      {"Ωи", "the room's window cannot show Greek and Cyrillic; lost: Ω и"},
      {"🦊", "the room's window cannot show emoji; lost: 🦊"},
      {"ŋ", "the room's window cannot show some characters; lost: ŋ"},
      {"иŋ", "the room's window cannot show Cyrillic and some other characters; lost: и ŋ"},
  };
  for (const auto& [lost, text] : cases) EXPECT_EQ(app::JournalKeeper::LossText(lost), text);
}

TEST(LostCharacters, ACyrillicReasonIntoAnAnsiRoomGoesOutAsTheRoomHasItAndIsTold) {
  testing_support::SimRoom::Options ansi;
  ansi.ansiBox = true;
  PanelFixture f(ansi);
  f.StartAttached();
  f.cops().txtName.SetText("carol");
  f.AnswerCustom("Спам ok");
  f.Choose(0, "[CUSTOM KICK]");
  f.host.RunFor(500);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"/kick carol ???? ok"});
  EXPECT_EQ(f.cops().status.Parts()[2].text,
            "Kick carol: taken, but the room's window cannot show Cyrillic; lost: С п а м");
  EXPECT_TRUE(f.cops().status.Parts()[2].warning);
  EXPECT_TRUE(f.host.messages.empty());
  const auto records = Records(f);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].line, "/kick carol ???? ok");
  EXPECT_EQ(records[0].reason, "Спам ok (the room's window cannot show Cyrillic; lost: С п а м)");
  EXPECT_EQ(records[0].outcome, journal::Outcome::Taken);
}

TEST(LostCharacters, AUnicodeRoomOrAnAnsiOneGivenItsOwnCharactersLosesNothing) {
  for (const bool ansiBox : {false, true}) {
    testing_support::SimRoom::Options options;
    options.ansiBox = ansiBox;
    PanelFixture f(options);
    f.StartAttached();
    f.cops().txtName.SetText("carol");
    f.AnswerCustom(ansiBox ? "pas de café" : "Спам ok");
    f.Choose(0, "[CUSTOM KICK]");
    f.host.RunFor(500);
    EXPECT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(f.cops().status.Parts()[2].text, "Kick carol: taken") << ansiBox;
    EXPECT_FALSE(f.cops().status.Parts()[2].warning) << ansiBox;
  }
}
