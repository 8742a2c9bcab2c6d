// The log server client: dates, the server's chunks, the messages on the wire, the password at
// rest, and the login and search windows driven through the headless host against the socket
// double.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "logs/log_dates.h"
#include "logs/log_protocol.h"
#include "logs/log_session.h"
#include "logs/stored_password.h"
#include "support/must.h"
#include "support/program_fixture.h"
#include "support/scratch_dir.h"

namespace {

using logs::Date;
using testing_support::Must;
using testing_support::ProgramFixture;

TEST(LogDates, ReadingLikeTheClassicDateReader) {
  const std::pair<const char*, std::optional<Date>> cases[] = {
      {"01/15/06", Date{2006, 1, 15}},
      {"1/5/06", Date{2006, 1, 5}},
      {"12/31/29", Date{2029, 12, 31}},
      {"01/01/30", Date{1930, 1, 1}},
      {"02/29/2000", Date{2000, 2, 29}},
      {"02/29/04", Date{2004, 2, 29}},
      {" 03-04-2007 ", Date{2007, 3, 4}},
      {"03.04.07", Date{2007, 3, 4}},
      {"02/29/1900", std::nullopt},
      {"02/29/05", std::nullopt},
      {"13/01/06", std::nullopt},
      {"04/31/06", std::nullopt},
      {"00/10/06", std::nullopt},
      {"01/15/6", std::nullopt},
      {"01/15/006", std::nullopt},
      {"01-15/06", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"01/15/06x", std::nullopt},
      {"001/15/06", std::nullopt},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(logs::ReadDate(text), date) << text;
}

TEST(LogDates, ArithmeticAcrossMonthsYearsAndLeapDays) {
  struct Case {
    Date from;
    long long days;
    const char* shown;
  };
  const Case cases[] = {
      {{2006, 1, 15}, -7, "01/08/06"}, {{2006, 1, 3}, -7, "12/27/05"},
      {{2004, 3, 5}, -7, "02/27/04"},  {{2000, 3, 1}, -1, "02/29/00"},
      {{1900, 3, 1}, -1, "02/28/00"},  {{2029, 12, 31}, 1, "01/01/30"},
      {{2006, 2, 28}, 1, "03/01/06"},  {{2008, 2, 28}, 1, "02/29/08"},
  };
  for (const Case& c : cases) {
    const Date moved = logs::AddDays(c.from, c.days);
    EXPECT_EQ(logs::FormatDate(moved), c.shown);
    EXPECT_EQ(logs::DaysBetween(c.from, moved), c.days);
  }
  EXPECT_EQ(logs::DaysBetween({2006, 1, 1}, {2006, 1, 31}), 30);
  EXPECT_EQ(logs::DaysBetween({2006, 1, 1}, {2006, 2, 1}), 31);
  EXPECT_EQ(logs::DaysBetween({2006, 2, 1}, {2006, 1, 1}), -31);
}

TEST(LogProtocol, TheMessagesOnTheWire) {
  EXPECT_EQ(logs::LoginMessage("ann", "s3cret"), "ann*s3cret");
  EXPECT_EQ(logs::SearchRequest("/kick", "bob", "01/08/06", "01/15/06", "From User"),
            "/kick*bob*01/08/06*01/15/06*From User*");
  EXPECT_TRUE(logs::HoldsSeparator("bob*01/01/30"));
  EXPECT_TRUE(logs::HoldsSeparator("*"));
  EXPECT_FALSE(logs::HoldsSeparator("bob smith"));
}

// A character's bytes split between pieces wait for each other, in each kind of code page; a
// trail byte that looks like a lead byte is not taken for one.
TEST(LogStream, ACharacterCutBetweenPiecesWaitsForItsOtherBytes) {
  struct Case {
    unsigned codePage;
    std::vector<std::string> pieces;
    std::vector<std::string> given;  // what each piece hands on
  };
  const Case cases[] = {
      {932, {"ab\x82", "\xA0" "c"}, {"ab", "\x82\xA0" "c"}},
      {932, {"\x82\x82\x82", "\xA0"}, {"\x82\x82", "\x82\xA0"}},  // the 2nd 0x82 is a trail
      {932, {"\xA0\xE0", "\x40"}, {"\xA0", "\xE0\x40"}},  // 0xA0 stands alone in 932
      {936, {"x\xA0", "\xA1"}, {"x", "\xA0\xA1"}},
      {949, {"\xB0", "\xA1"}, {"", "\xB0\xA1"}},
      {950, {"\xA4", "", "\x40"}, {"", "", "\xA4\x40"}},
      {1252, {"caf\xE9", "\x82"}, {"caf\xE9", "\x82"}},  // one byte a character
      {65001, {"caf\xC3", "\xA9"}, {"caf", "\xC3\xA9"}},
      {65001, {"\xF0\x9F", "\x98", "\x80!"}, {"", "", "\xF0\x9F\x98\x80!"}},
      {65001, {"\xE0\x80", "\x80"}, {"\xE0\x80", "\x80"}},  // malformed: nothing to wait for
      {65001, {"\xC0", "\xAF"}, {"\xC0", "\xAF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    logs::CharacterPieces pieces(c.codePage);
    std::vector<std::string> given;
    for (const std::string& piece : c.pieces) given.push_back(pieces.Take(piece));
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(pieces.Held(), "");
  }
}

// The setting as protection through FakeSecrets leaves it.
std::string Sealed(const std::string& password) {
  return "dpapi1:" + logs::Base64("sealed:" + std::string(password.rbegin(), password.rend()));
}

TEST(StoredPassword, GivenOutOnlyForTheAddressItWasSavedForAndAClearOneProtectedAtFirstRead) {
  const std::string a = "logs.example.net";
  const std::string b = "10.0.0.6";
  enum class After { Protected, Empty };
  struct Case {
    const char* what;
    std::string password;  // as stored: Sealed(...) or an earlier version's clear text
    std::string server;    // "Ip"
    std::string savedFor;  // "PasswordIp"
    std::string asked;     // the address box
    std::string given;
    After passwordAfter;
    std::string savedForAfter;
    bool secretsBroken = false;
  };
  const Case cases[] = {
      {"saved for A, asked for A", Sealed("s3cret"), a, a, a, "s3cret", After::Protected, a},
      {"saved for A, asked for B", Sealed("s3cret"), a, a, b, "", After::Protected, a},
      {"host names without case", Sealed("s3cret"), a, a, "LOGS.Example.NET", "s3cret",
       After::Protected, a},
      {"a blank makes another address", Sealed("s3cret"), a, a, " " + a, "", After::Protected, a},
      {"an empty box", Sealed("s3cret"), a, a, "", "", After::Protected, a},
      {"saved for B, asked for A", Sealed("other"), b, b, a, "", After::Protected, b},
      // The earlier version that protected it recorded no address: it is the server's.
      {"no address recorded, asked for the server", Sealed("s3cret"), a, "", a, "s3cret",
       After::Protected, a},
      {"no address recorded, asked for another", Sealed("s3cret"), a, "", b, "", After::Protected,
       a},
      // An earlier version connected to B since: the password may be A's or B's.
      {"saved for A, the server now B, asked for A", Sealed("s3cret"), b, a, a, "",
       After::Protected, a},
      {"saved for A, the server now B, asked for B", Sealed("s3cret"), b, a, b, "",
       After::Protected, a},
      {"an earlier version's clear text, asked for its server", "old clear one", a, "", a,
       "old clear one", After::Protected, a},
      {"an earlier version's clear text, asked for another", "old clear one", a, "", b, "",
       After::Protected, a},
      {"clear text beside a stale address", "old clear one", a, b, a, "old clear one",
       After::Protected, a},
      {"clear text and no server", "old clear one", "", "", "", "", After::Protected, ""},
      // Without the service it cannot stay: given out this once, then gone from the store.
      {"clear text, nothing to protect it with", "old clear one", a, "", a, "old clear one",
       After::Empty, a, true},
      // Another user's, or a damaged value: no password, never its bytes.
      {"not base64", "dpapi1:!!!!", a, a, a, "", After::Protected, a},
      {"not this user's", "dpapi1:" + logs::Base64("foreign"), a, a, a, "", After::Protected, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::FakeSettings settings;
    testing_support::FakeSecrets secrets;
    secrets.broken = c.secretsBroken;
    settings.Store("Tavik", "Quibbet", "Password", c.password);
    settings.Store("Tavik", "Quibbet", "Ip", c.server);
    settings.Store("Tavik", "Quibbet", "PasswordIp", c.savedFor);
    EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, c.asked), c.given);
    const std::string after = settings.Read("Tavik", "Quibbet", "Password");
    if (c.passwordAfter == After::Empty) {
      EXPECT_EQ(after, "");
    } else {
      EXPECT_EQ(after.rfind("dpapi1:", 0), 0u) << after;
      EXPECT_EQ(after.find("clear"), std::string::npos) << after;
    }
    EXPECT_EQ(settings.Read("Tavik", "Quibbet", "PasswordIp"), c.savedForAfter);
    EXPECT_EQ(settings.Read("Tavik", "Quibbet", "Ip"), c.server);  // never the reader's to change
    EXPECT_EQ(settings.Read("Vardex", "Quibbet", "PasswordIp"), "");
    // A second read finds it as the first left it.
    const int writes = settings.writes;
    EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, c.asked),
              c.passwordAfter == After::Empty ? "" : c.given);
    EXPECT_EQ(settings.writes, writes);
  }
}

TEST(StoredPassword, SavedForOneAddressAndNothingStoredWithoutProtection) {
  testing_support::FakeSettings settings;
  testing_support::FakeSecrets secrets;
  EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, ""), "");
  settings.Store("Tavik", "Quibbet", "Ip", "10.0.0.5");
  logs::StorePasswordFor(settings, secrets, "10.0.0.5", "n\xC3\xA9w pass");
  EXPECT_EQ(settings.Read("Tavik", "Quibbet", "Password"), Sealed("n\xC3\xA9w pass"));
  EXPECT_EQ(settings.Read("Tavik", "Quibbet", "PasswordIp"), "10.0.0.5");
  EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, "10.0.0.5"), "n\xC3\xA9w pass");
  EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, "10.0.0.50"), "");
  // Without the service nothing is stored rather than the clear text.
  secrets.broken = true;
  logs::StorePasswordFor(settings, secrets, "10.0.0.5", "s3cret");
  EXPECT_EQ(settings.Read("Tavik", "Quibbet", "Password"), "");
  EXPECT_EQ(logs::SavedPasswordFor(settings, secrets, "10.0.0.5"), "");
}

TEST(StoredPassword, Base64BothWays) {
  for (const std::string& bytes :
       {std::string(), std::string("f"), std::string("fo"), std::string("foo"), std::string("foob"),
        std::string("\0\xFF\x80 z", 5)}) {
    EXPECT_EQ(logs::FromBase64(logs::Base64(bytes)), bytes);
  }
  EXPECT_EQ(logs::Base64("foobar"), "Zm9vYmFy");
  for (const char* bad : {"Zm9", "Zm9v!mFy", "=Zm9", "Zg==Zg==", "Z===", "Zh==", "Zm9="}) {
    EXPECT_EQ(logs::FromBase64(bad), std::nullopt) << bad;
  }
}

struct SessionFixture : ProgramFixture {
  SessionFixture() {
    Start();
    cops().txtName.SetText("bob");
  }
  logs::LogSession& session() { return program->logSession; }
  logs::FrmQuibbetLogin& OpenLogin() {
    cops().menus.adv.mnuQuibbet.Click();
    return Must(session().frmQuibbetLogin.Get(), "the login window");
  }
  logs::FrmAccess* access() { return session().frmAccess.Get(); }
  // Opens the login window, fills it, connects and sends the login.
  logs::FrmQuibbetLogin& Authenticate() {
    logs::FrmQuibbetLogin& w = OpenLogin();
    w.txtQuibbetIp.SetText("logs.example.net");
    w.txtUserName.SetText("ann");
    w.txtPass.SetText("s3cret");
    w.cmdConnect.Click();
    logSocket.Connected();
    return w;
  }
  // ... and the server accepts with `date`.
  logs::FrmAccess& LogIn(const std::string& date = "01/15/06") {
    Authenticate();
    logSocket.Data("@@*~**`" + date);
    return Must(access(), "the log window");
  }
};

TEST(LogSession, AnAcceptedLoginFillsTheDatesAndShowsTheSearchWindow) {
  SessionFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  EXPECT_EQ(w.lblStat.Caption(), "Status: Idle");
  EXPECT_TRUE(w.Topmost());
  w.txtQuibbetIp.SetText("logs.example.net");
  w.txtUserName.SetText("ann");
  w.txtPass.SetText("s3cret");
  w.cmdConnect.Click();
  EXPECT_EQ(w.lblStat.Caption(), "Status: Connecting");
  ASSERT_EQ(f.logSocket.connects.size(), 1u);
  EXPECT_EQ(f.logSocket.connects[0],
            (std::pair<std::string, std::uint16_t>{"logs.example.net", 1979}));
  EXPECT_EQ(f.settings.Read("Tavik", "Quibbet", "Ip"), "logs.example.net");
  EXPECT_EQ(f.settings.Read("Tavik", "Quibbet", "UserName"), "ann");
  EXPECT_EQ(f.settings.Read("Vardex", "Quibbet", "Ip"), "");
  logs::FrmAccess& a = Must(f.access(), "the log window, made hidden at Connect");
  EXPECT_FALSE(a.Visible());

  f.logSocket.Connected();
  EXPECT_EQ(w.lblStat.Caption(), "Status: Authenticating Login");
  EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{"ann*s3cret"});
  f.logSocket.Data("@@*~**`01/15/06");
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(a.Visible());
  EXPECT_EQ(a.txtFInnishDate.Text(), "01/15/06");
  EXPECT_EQ(a.txtStartDate.Text(), "01/08/06");
  EXPECT_EQ(a.lblDays.Caption(), "Duration 7 Days");
  EXPECT_EQ(a.txtNick.Text(), "bob");
  EXPECT_TRUE(a.opts[3]->Value());
  EXPECT_TRUE(a.OptChk[1]->Value());
}

TEST(LogSession, ConnectNeedsAllThreeBoxesAndBlanksCountAsFilled) {
  SessionFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  w.txtQuibbetIp.SetText("127.0.0.1");
  w.txtUserName.SetText(" ");
  w.cmdConnect.Click();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "Plz Include  Quibbets Ip,Username & Password");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::None);
  EXPECT_TRUE(f.logSocket.connects.empty());
  EXPECT_EQ(f.settings.Read("Tavik", "Quibbet", "Ip"), "");
  w.txtPass.SetText(" ");
  w.cmdConnect.Click();
  EXPECT_EQ(f.logSocket.connects.size(), 1u);
  f.logSocket.Connected();
  EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{" * "});
}

TEST(LogSession, RefusalsErrorsAndTheServersClose) {
  SessionFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  w.txtQuibbetIp.SetText("127.0.0.1");
  w.txtUserName.SetText("ann");
  w.txtPass.SetText("wrong");
  w.cmdConnect.Click();
  f.logSocket.Connected();
  f.logSocket.Data("@@**~*`");
  EXPECT_EQ(w.lblStat.Caption(), "Status: Invalid Password/UserName");
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_TRUE(w.Visible());

  w.cmdConnect.Click();  // again, as the operator may
  f.logSocket.Error(10061, "The log server refused the connection.");
  EXPECT_EQ(w.lblStat.Caption(), "Status: Login Failed, The log server refused the connection.");
  EXPECT_NE(f.session().frmQuibbetLogin.Get(), nullptr);

  f.LogIn();
  f.logSocket.ClosedByServer();
  EXPECT_EQ(f.session().frmQuibbetLogin.Get(), nullptr);
  EXPECT_EQ(f.access(), nullptr);
  EXPECT_TRUE(f.host.messages.empty());
}

// A socket that cannot be set up (its message window cannot be made) fails at once, and the
// login window says so as for any other failure: it never stays at "Connecting".
TEST(LogSession, ASocketThatCannotBeSetUpFailsThroughTheLoginStatus) {
  SessionFixture f;
  f.logSocket.cannotBeSetUp = true;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  w.txtQuibbetIp.SetText("logs.example.net");
  w.txtUserName.SetText("ann");
  w.txtPass.SetText("s3cret");
  w.cmdConnect.Click();
  EXPECT_EQ(w.lblStat.Caption(), "Status: Login Failed, The network is not ready.");
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_TRUE(f.logSocket.sent.empty());
  EXPECT_TRUE(w.Visible());
  ASSERT_NE(f.access(), nullptr);
  EXPECT_FALSE(f.access()->tmrLogin.Enabled());
}

TEST(LogSession, ClosingEitherWindowEndsTheSession) {
  for (bool closeLogin : {true, false}) {
    SessionFixture f;
    logs::FrmAccess& a = f.LogIn();
    if (closeLogin) {
      f.host.CloseBox(Must(f.session().frmQuibbetLogin.Get(), "login"));
    } else {
      f.host.CloseBox(a);
    }
    EXPECT_EQ(f.session().frmQuibbetLogin.Get(), nullptr);
    EXPECT_EQ(f.access(), nullptr);
    EXPECT_FALSE(f.logSocket.open);
  }
}

TEST(LogSession, SearchesSendTheRequestAndTheLogArrivesInOrder) {
  SessionFixture f;
  logs::FrmAccess& a = f.LogIn();
  a.txtNick.SetText("  bob smith ");
  a.opts[0]->SetValue(true);
  a.cmdSearch.Click();
  EXPECT_EQ(f.logSocket.sent.back(), "/kick*bob smith*01/08/06*01/15/06*From User*");
  f.logSocket.Data("first part, ");
  f.logSocket.Data("then @@**~*` not a marker here");
  f.logSocket.Data("\xE9t\xE9");  // the server's code page
  EXPECT_EQ(a.txtLogs.Text(), "first part, then @@**~*` not a marker here\xC3\xA9t\xC3\xA9");
  // A second search clears the earlier text first.
  a.OptChk[0]->SetValue(true);
  a.txtStartDate.SetText("1/1/06");
  a.cmdSearch.Click();
  EXPECT_EQ(a.txtLogs.Text(), "");
  EXPECT_EQ(f.logSocket.sent.back(), "/kick*bob smith*1/1/06*01/15/06*On User*");
  EXPECT_EQ(a.lblDays.Caption(), "Duration 14 Days");
}

TEST(LogSession, SearchChecksAndTheThirtyDayWarning) {
  struct Case {
    const char* name;
    const char* start;
    const char* finish;
    int match;  // OptChk index to select; -1: none
    const char* nick;
    std::vector<ui::MsgResult> answers;
    const char* message;  // the message shown; nullptr: none
    bool sent;
  };
  const char* const warning =
      "*Warning* Seaching Connection Logs Over 30 Days Duration\r\nWill Result In Slow Retrieval "
      "And Make Take Up To 5\r\nMinutes Or Longer To Return. Do You Wish To Continue?";
  const Case cases[] = {
      {"30 days Nick-Ip", "01/01/06", "01/31/06", 2, "bob", {}, nullptr, true},
      {"31 days Nick-Ip, Yes",
       "01/01/06",
       "02/01/06",
       2,
       "bob",
       {ui::MsgResult::Yes},
       warning,
       true},
      {"31 days Nick-Ip, No",
       "01/01/06",
       "02/01/06",
       2,
       "bob",
       {ui::MsgResult::No},
       warning,
       false},
      {"31 days On User", "01/01/06", "02/01/06", 0, "bob", {}, nullptr, true},
      {"31 days From User", "01/01/06", "02/01/06", 1, "bob", {}, nullptr, true},
      {"no match chosen",
       "01/01/06",
       "01/31/06",
       -1,
       "bob",
       {},
       "Choose 'On User' Or 'From User' Or 'Nick-Ip'",
       false},
      {"no nick", "01/01/06", "01/31/06", 1, "", {}, "Enter A Nick First", false},
      {"a nick of blanks goes as an empty field",
       "01/01/06",
       "01/31/06",
       1,
       "   ",
       {},
       nullptr,
       true},
      {"a start that is no date",
       "soon",
       "01/31/06",
       1,
       "bob",
       {},
       "This Isn 't A Valid Date, Date Format Must Be\r\nMM/DD/YY",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    logs::FrmAccess& a = f.LogIn();
    a.txtLogs.AppendText("earlier log");
    a.txtStartDate.SetText(c.start);
    a.txtFInnishDate.SetText(c.finish);
    if (c.match >= 0) {
      a.OptChk[c.match]->SetValue(true);
    } else {
      for (auto& option : a.OptChk) option->SetValue(false);
    }
    a.txtNick.SetText(c.nick);
    f.host.messageAnswers.assign(c.answers.begin(), c.answers.end());
    const std::size_t before = f.logSocket.sent.size();
    a.cmdSearch.Click();
    if (c.message) {
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(f.host.messages.empty());
    }
    EXPECT_EQ(f.logSocket.sent.size() - before, c.sent ? 1u : 0u);
    EXPECT_EQ(a.txtLogs.Text().empty(), c.sent);
  }
}

TEST(LogSession, ADateBoxLeftWithNoDateSaysSoAndKeepsTheFocus) {
  SessionFixture f;
  logs::FrmAccess& a = f.LogIn();
  a.txtStartDate.SetText("01/40/06");
  a.txtStartDate.onLostFocus();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "This Isn 't A Valid Date, Date Format Must Be\r\nMM/DD/YY");
  EXPECT_EQ(a.txtStartDate.SelLength(), 8);
  // A good date lets the focus go where the operator sent it.
  a.txtFInnishDate.SetText("2/1/2006");
  a.txtFInnishDate.onLostFocus();
  EXPECT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(a.txtFInnishDate.SelLength(), 0);
}

TEST(LogSession, SavingWritesTheLogAndALineEndOrSaysWhyNot) {
  SessionFixture f;
  testing_support::ScratchDir dir("logs");
  logs::FrmAccess& a = f.LogIn();
  a.mnuSave.Click();
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "No Logs");
  EXPECT_TRUE(f.host.fileDialogs.empty());

  f.logSocket.Data("line one\r\n\xE9t\xE9\r\n");
  const std::string path = dir.File("saved.txt");
  f.host.fileAnswers.push_back(path);
  a.mnuSave.Click();
  ASSERT_EQ(f.host.fileDialogs.size(), 1u);
  EXPECT_EQ(f.host.fileDialogs[0].request,
            (ui::FileDialogRequest{"Quibbet Logs (*.txt)|*.txt", f.processes.folder, "", "txt"}));
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "line one\r\n\xE9t\xE9\r\n\r\n");

  f.host.fileAnswers.push_back(dir.File("missing folder") + "/saved.txt");
  a.mnuSave.Click();
  EXPECT_NE(f.host.messages.back().text.find("The log cannot be saved"), std::string::npos);
  f.host.fileAnswers.push_back(std::nullopt);  // cancelled: nothing more
  const std::size_t shown = f.host.messages.size();
  a.mnuSave.Click();
  EXPECT_EQ(f.host.messages.size(), shown);
}

TEST(LogSession, AnErrorAfterLoginBringsTheLoginWindowBackToSayWhy) {
  SessionFixture f;
  f.LogIn();
  logs::FrmQuibbetLogin& w = Must(f.session().frmQuibbetLogin.Get(), "login");
  ASSERT_FALSE(w.Visible());
  f.logSocket.Error(10054, "The log server reset the connection.");
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.lblStat.Caption(), "Status: Login Failed, The log server reset the connection.");
}

// What an earlier version left: the login for 10.0.0.5 with its password in the clear.
struct EarlierLoginFixture : SessionFixture {
  EarlierLoginFixture() {
    settings.Store("Tavik", "Quibbet", "Ip", "10.0.0.5");
    settings.Store("Tavik", "Quibbet", "UserName", "ann");
    settings.Store("Tavik", "Quibbet", "Password", "clear one");
  }
  std::string Stored(const char* key) { return settings.Read("Tavik", "Quibbet", key); }
};

TEST(LogSession, AClearPasswordIsProtectedWhenTheLoginWindowFirstReadsIt) {
  EarlierLoginFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  EXPECT_EQ(w.txtQuibbetIp.Text(), "10.0.0.5");
  EXPECT_EQ(w.txtUserName.Text(), "ann");
  EXPECT_EQ(w.txtPass.Text(), "clear one");
  EXPECT_EQ(w.txtPass.GetStyle(), ui::TextBox::Style::Password);
  EXPECT_EQ(f.Stored("Password"), Sealed("clear one"));
  EXPECT_EQ(f.Stored("PasswordIp"), "10.0.0.5");
  EXPECT_TRUE(f.logSocket.connects.empty());
  EXPECT_EQ(w.lblPlain.Caption(), "The connection is not encrypted.");
  // One line under the status, as wide as the window's other rows.
  EXPECT_GE(w.lblPlain.Bounds().top, w.lblStat.Bounds().top + w.lblStat.Bounds().height);
  EXPECT_GE(w.lblPlain.Bounds().top, w.cmdConnect.Bounds().top + w.cmdConnect.Bounds().height);
  EXPECT_EQ(w.lblPlain.Bounds().width, w.Frame1.Bounds().width);
  EXPECT_EQ(w.lblPlain.BackColor(), ui::kPanelGrey);
}

TEST(LogSession, TheSavedPasswordIsFilledInAndSentOnlyForItsAddress) {
  EarlierLoginFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  struct Step {
    const char* what;
    const char* address;   // typed over the address box's whole text; nullptr: left
    const char* password;  // then typed over the password box's; nullptr: left
    std::string box;       // the password box before Connect
    const char* login;     // what Connect sends, once connected; nullptr: no connection
    std::string savedFor;  // "PasswordIp" afterwards
  };
  const Step steps[] = {
      {"the saved address", nullptr, nullptr, "clear one", "ann*clear one", "10.0.0.5"},
      {"another address", "10.0.0.6", nullptr, "", nullptr, "10.0.0.5"},
      {"back to the saved one", "10.0.0.5", nullptr, "clear one", "ann*clear one", "10.0.0.5"},
      {"a new password for another", "10.0.0.6", "other", "other", "ann*other", "10.0.0.6"},
      {"the first address again", "10.0.0.5", nullptr, "", nullptr, "10.0.0.6"},
      {"its own password typed", "10.0.0.5", "clear one", "clear one", "ann*clear one", "10.0.0.5"},
      {"the address typed again", "10.0.0.5", nullptr, "clear one", "ann*clear one", "10.0.0.5"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.address) {
      w.txtQuibbetIp.SelectAll();
      w.txtQuibbetIp.TypeText(step.address);
    }
    if (step.password) {
      w.txtPass.SelectAll();
      w.txtPass.TypeText(step.password);
    }
    EXPECT_EQ(w.txtPass.Text(), step.box);
    const std::size_t connects = f.logSocket.connects.size();
    const std::size_t messages = f.host.messages.size();
    f.logSocket.sent.clear();
    w.cmdConnect.Click();
    if (step.login) {
      ASSERT_EQ(f.logSocket.connects.size(), connects + 1);
      EXPECT_EQ(f.logSocket.connects.back().first, w.txtQuibbetIp.Text());
      f.logSocket.Connected();
      EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{step.login});
      f.logSocket.Data("@@**~*`");  // refused: the window stays for the next step
    } else {
      EXPECT_EQ(f.logSocket.connects.size(), connects);
      ASSERT_EQ(f.host.messages.size(), messages + 1);
      EXPECT_EQ(f.host.messages.back().text, logs::kMissingLogin);
    }
    EXPECT_EQ(f.Stored("PasswordIp"), step.savedFor);
    EXPECT_EQ(f.Stored("Ip"), step.savedFor);
    EXPECT_EQ(f.Stored("Password").rfind("dpapi1:", 0), 0u);
  }
}

TEST(LogSession, AnAddressChangedWhileConnectingGetsNoLogin) {
  EarlierLoginFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  w.cmdConnect.Click();
  ASSERT_EQ(f.logSocket.connects.size(), 1u);
  // Changed and typed back: the box shows the saved password again, for the same address.
  w.txtQuibbetIp.SetText("10.0.0.");
  w.txtQuibbetIp.SetText("10.0.0.5");
  f.logSocket.Connected();
  EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{"ann*clear one"});

  w.cmdConnect.Click();
  w.txtQuibbetIp.SelectAll();
  w.txtQuibbetIp.TypeText("10.0.0.6");
  w.txtPass.TypeText("other");
  f.logSocket.sent.clear();
  f.logSocket.Connected();  // to 10.0.0.5, while the boxes say 10.0.0.6 and its password
  EXPECT_TRUE(f.logSocket.sent.empty());
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_EQ(w.lblStat.Caption(),
            "Status: Login Failed, the address was changed while connecting; press Connect "
            "again.");
}

// The server's reply, however TCP cuts it: at every byte into two pieces, and byte by byte.
TEST(LogSession, TheLoginReplyCutAtEveryByteEndsAsWhenItCameWhole) {
  enum class End { Refused, Accepted, NotAReply };
  struct Case {
    const char* name;
    std::string reply;
    End end;
    std::string finish;  // the finish date box after an acceptance
    std::string log;     // the log text after it
  };
  const Case cases[] = {
      {"refusal", "@@**~*`", End::Refused, "", ""},
      {"refusal with more after it", "@@**~*`@@*~**`01/15/06", End::Refused, "", ""},
      {"acceptance", "@@*~**`01/15/06", End::Accepted, "01/15/06", ""},
      {"acceptance and log", "@@*~**`01/15/06kick bob @@**~*`\xE9", End::Accepted, "01/15/06",
       "kick bob @@**~*`\xC3\xA9"},
      {"acceptance whose date is a marker", "@@*~**`@@**~*`x!", End::Accepted, "@@**~*`x", "!"},
      {"no reply", "hello", End::NotAReply, "", ""},
      {"half a marker, then other bytes", "@@*~*x", End::NotAReply, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> cuts;
    for (std::size_t at = 0; at <= c.reply.size(); ++at) {
      cuts.push_back({c.reply.substr(0, at), c.reply.substr(at)});
    }
    std::vector<std::string> bytes;
    for (char b : c.reply) bytes.emplace_back(1, b);
    cuts.push_back(bytes);
    for (const auto& pieces : cuts) {
      SCOPED_TRACE(std::string(c.name) + ", first piece of " + std::to_string(pieces[0].size()));
      SessionFixture f;
      logs::FrmQuibbetLogin& w = f.Authenticate();
      logs::FrmAccess& a = Must(f.access(), "the log window");
      for (const std::string& piece : pieces) f.logSocket.Data(piece);
      switch (c.end) {
        case End::Refused:
          EXPECT_EQ(w.lblStat.Caption(), "Status: Invalid Password/UserName");
          EXPECT_FALSE(f.logSocket.open);
          EXPECT_FALSE(a.Visible());
          break;
        case End::NotAReply:
          EXPECT_EQ(w.lblStat.Caption(),
                    std::string("Status: Login Failed, ") + logs::kNotALoginReply);
          EXPECT_FALSE(f.logSocket.open);
          EXPECT_FALSE(a.Visible());
          break;
        case End::Accepted:
          EXPECT_TRUE(f.logSocket.open);
          EXPECT_TRUE(a.Visible());
          EXPECT_FALSE(w.Visible());
          EXPECT_EQ(a.txtFInnishDate.Text(), c.finish);
          EXPECT_EQ(a.txtStartDate.Text(), c.finish == "01/15/06" ? "01/08/06" : "");
          break;
      }
      EXPECT_EQ(a.txtLogs.Text(), c.log);
      EXPECT_TRUE(f.host.messages.empty());
    }
  }
}

// Once logged in every byte is log text, markers included, and nothing is dropped however
// long the piece.
TEST(LogSession, ALogBeginningWithEitherMarkerIsLogText) {
  const std::string tail(2 * 1024 * 1024, 'x');
  for (const std::string marker : {"@@**~*`", "@@*~**`"}) {
    SCOPED_TRACE(marker);
    SessionFixture f;
    logs::FrmAccess& a = f.LogIn();
    const std::string piece = marker + "12/31/29 rest of the line\r\n" + tail;
    f.logSocket.Data(piece);
    f.logSocket.Data(marker);
    EXPECT_EQ(a.txtLogs.Text(), piece + marker);
    EXPECT_TRUE(f.logSocket.open);
    EXPECT_EQ(a.txtFInnishDate.Text(), "01/15/06");
    EXPECT_TRUE(a.Visible());
    EXPECT_TRUE(f.host.messages.empty());
  }
}

TEST(LogSession, ADoubleByteOrUtf8CharacterCutBetweenPiecesArrivesWhole) {
  struct Case {
    unsigned codePage;
    std::vector<std::string> pieces;
    std::string shown;
  };
  const Case cases[] = {
      {932, {"@@*~**`01/15/06ab\x82", "\xA0" "c"}, "ab\xE4\xBE\xA0" "c"},  // U+4FA0
      {936, {"@@*~**`01/15/06\x81", "\x41"}, "\xE4\xB9\x81"},              // U+4E41
      {949, {"@@*~**`01/15/06", "\x81", "\x42"}, "\xE4\xB9\x82"},
      {950, {"@@*~**`01/15/06\x81\x43\x81", "\x44"}, "\xE4\xB9\x83\xE4\xB9\x84"},
      {65001, {"@@*~**`01/15/06caf\xC3", "\xA9"}, "caf\xC3\xA9"},
      {65001, {"@@*~**`01/15/06\xF0\x9F", "\x98", "\x80"}, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    SessionFixture f;
    f.codePage.number = c.codePage;
    f.Authenticate();
    for (const std::string& piece : c.pieces) f.logSocket.Data(piece);
    EXPECT_EQ(Must(f.access(), "the log window").txtLogs.Text(), c.shown);
  }
}

// A "*" would move where the server splits the fields: the box is named and nothing is sent.
TEST(LogSession, AStarInAnyFieldIsRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* box;
    const char* user;
    const char* password;
    const char* nick;
  };
  const Case cases[] = {
      {"user name", "ann*x", "s3cret", "bob"},
      {"password", "ann", "s3*cret", "bob"},
      {"nick", "ann", "s3cret", "bob*01/01/30*12/31/29*Nick-Ip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    SessionFixture f;
    logs::FrmQuibbetLogin& w = f.OpenLogin();
    w.txtQuibbetIp.SetText("logs.example.net");
    w.txtUserName.SetText(c.user);
    w.txtPass.SetText(c.password);
    w.cmdConnect.Click();
    const bool loginRefused = std::string(c.box) != "nick";
    if (loginRefused) {
      EXPECT_TRUE(f.logSocket.connects.empty());
      EXPECT_EQ(w.lblStat.Caption(), "Status: Idle");
      EXPECT_EQ(f.settings.Read("Tavik", "Quibbet", "UserName"), "");
    } else {
      f.logSocket.Connected();
      f.logSocket.Data("@@*~**`01/15/06");
      logs::FrmAccess& a = Must(f.access(), "the log window");
      a.txtLogs.AppendText("earlier log");
      a.txtNick.SetText(c.nick);
      a.cmdSearch.Click();
      EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{"ann*s3cret"});
      EXPECT_EQ(a.txtLogs.Text(), "earlier log");
    }
    ASSERT_EQ(f.host.messages.size(), 1u);
    const std::string& message = f.host.messages[0].text;
    EXPECT_EQ(message.find(std::string("The ") + c.box + " may not hold a \"*\""), 0u) << message;
    EXPECT_NE(message.find("Nothing was sent"), std::string::npos) << message;
  }
}

// The boxes changed to hold a "*" between the Connect and the connection: no login goes out.
TEST(LogSession, AStarTypedAfterConnectStillKeepsTheLoginBack) {
  SessionFixture f;
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  w.txtQuibbetIp.SetText("logs.example.net");
  w.txtUserName.SetText("ann");
  w.txtPass.SetText("s3cret");
  w.cmdConnect.Click();
  w.txtPass.SetText("s3*cret");
  f.logSocket.Connected();
  EXPECT_TRUE(f.logSocket.sent.empty());
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_EQ(w.lblStat.Caption().rfind("Status: Login Failed, ", 0), 0u);
}

TEST(LogSession, ALoginReplyThatNeverComesTimesOutAndClosesTheSocket) {
  SessionFixture f;
  logs::FrmQuibbetLogin& w = f.Authenticate();
  f.logSocket.Data("@@*~**`01/1");  // part of an acceptance, then nothing
  f.host.RunFor(logs::kLoginTimeoutMs / 2);
  EXPECT_EQ(w.lblStat.Caption(), "Status: Authenticating Login");
  EXPECT_TRUE(f.logSocket.open);
  f.host.RunFor(logs::kLoginTimeoutMs);
  EXPECT_EQ(w.lblStat.Caption(), std::string("Status: Login Failed, ") + logs::kLoginTimedOut);
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(Must(f.access(), "the log window").Visible());
  // Connect again: a fresh attempt with a fresh time-out, and a reply in time stops it.
  w.cmdConnect.Click();
  f.logSocket.Connected();
  f.logSocket.Data("@@*~**`01/15/06");
  f.host.RunFor(3 * logs::kLoginTimeoutMs);
  EXPECT_TRUE(f.logSocket.open);
  EXPECT_TRUE(Must(f.access(), "the log window").Visible());
  EXPECT_EQ(w.lblStat.Caption(), "Status: Authenticating Login");
}

TEST(LogSession, ARefusalOrAnErrorStopsTheLoginTimeOut) {
  for (bool refused : {true, false}) {
    SessionFixture f;
    logs::FrmQuibbetLogin& w = f.Authenticate();
    if (refused) {
      f.logSocket.Data("@@**~*`");
    } else {
      f.logSocket.Error(10054, "The log server reset the connection.");
    }
    const std::string status = w.lblStat.Caption();
    f.host.RunFor(3 * logs::kLoginTimeoutMs);
    EXPECT_EQ(w.lblStat.Caption(), status);
  }
}

// A server that streams on and on: what fits is kept, ending on a whole character, and the
// connection closes with a message that says the log was cut.
TEST(LogSession, TheLogStopsAtItsLimitWithAMessageKeepingWhatArrived) {
  SessionFixture f;
  logs::FrmAccess& a = f.LogIn();
  const std::string mebibyte(1024 * 1024, 'x');
  while (a.txtLogs.Text().size() + mebibyte.size() < logs::kMaxLogText) {
    f.logSocket.Data(mebibyte);
  }
  f.logSocket.Data(std::string(logs::kMaxLogText - 1 - a.txtLogs.Text().size(), 'y'));
  ASSERT_EQ(a.txtLogs.Text().size(), logs::kMaxLogText - 1);
  EXPECT_TRUE(f.logSocket.open);
  EXPECT_TRUE(f.host.messages.empty());
  f.logSocket.Data("\xE9 and more");  // "é" takes two bytes: it no longer fits
  EXPECT_FALSE(f.logSocket.open);
  EXPECT_EQ(a.txtLogs.Text().size(), logs::kMaxLogText - 1);
  EXPECT_EQ(a.txtLogs.Text().back(), 'y');
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, logs::kLogCut);
  EXPECT_TRUE(a.Visible());  // kept, to be read and saved
}

}  // namespace
