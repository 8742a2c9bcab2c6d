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
      {"01/15/06", Date{2006, 1, 15}},   {"1/5/06", Date{2006, 1, 5}},
      {"12/31/29", Date{2029, 12, 31}},  {"01/01/30", Date{1930, 1, 1}},
      {"02/29/2000", Date{2000, 2, 29}}, {"02/29/04", Date{2004, 2, 29}},
      {" 03-04-2007 ", Date{2007, 3, 4}}, {"03.04.07", Date{2007, 3, 4}},
      {"02/29/1900", std::nullopt},      {"02/29/05", std::nullopt},
      {"13/01/06", std::nullopt},        {"04/31/06", std::nullopt},
      {"00/10/06", std::nullopt},        {"01/15/6", std::nullopt},
      {"01/15/006", std::nullopt},       {"01-15/06", std::nullopt},
      {"", std::nullopt},                {"yesterday", std::nullopt},
      {"01/15/06x", std::nullopt},       {"001/15/06", std::nullopt},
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
      {{2006, 1, 15}, -7, "01/08/06"},  {{2006, 1, 3}, -7, "12/27/05"},
      {{2004, 3, 5}, -7, "02/27/04"},   {{2000, 3, 1}, -1, "02/29/00"},
      {{1900, 3, 1}, -1, "02/28/00"},   {{2029, 12, 31}, 1, "01/01/30"},
      {{2006, 2, 28}, 1, "03/01/06"},   {{2008, 2, 28}, 1, "02/29/08"},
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

TEST(StoredPassword, ProtectedAtRestAndAClearOneFromAnEarlierInstallationStillRead) {
  testing_support::FakeSettings settings;
  testing_support::FakeSecrets secrets;
  EXPECT_EQ(logs::ReadPassword(settings, secrets), "");
  settings.Store("Tavik", "Quibbet", "Password", "old clear one");
  EXPECT_EQ(logs::ReadPassword(settings, secrets), "old clear one");
  logs::StorePassword(settings, secrets, "n\xC3\xA9w pass");
  const std::string stored = settings.Read("Tavik", "Quibbet", "Password");
  EXPECT_EQ(stored.rfind("dpapi1:", 0), 0u);
  EXPECT_EQ(stored.find("pass"), std::string::npos);
  EXPECT_EQ(logs::ReadPassword(settings, secrets), "n\xC3\xA9w pass");
  // Another user's (or a damaged) value reads as no password, never as its bytes.
  settings.Store("Tavik", "Quibbet", "Password", "dpapi1:!!!!");
  EXPECT_EQ(logs::ReadPassword(settings, secrets), "");
  // Without the service nothing is stored rather than the clear text.
  secrets.broken = true;
  logs::StorePassword(settings, secrets, "s3cret");
  EXPECT_EQ(settings.Read("Tavik", "Quibbet", "Password"), "");
}

TEST(StoredPassword, Base64BothWays) {
  for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"),
                                   std::string("foo"), std::string("foob"),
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
  EXPECT_EQ(f.logSocket.connects[0], (std::pair<std::string, std::uint16_t>{"logs.example.net", 1979}));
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
      {"31 days Nick-Ip, Yes", "01/01/06", "02/01/06", 2, "bob", {ui::MsgResult::Yes}, warning,
       true},
      {"31 days Nick-Ip, No", "01/01/06", "02/01/06", 2, "bob", {ui::MsgResult::No}, warning,
       false},
      {"31 days On User", "01/01/06", "02/01/06", 0, "bob", {}, nullptr, true},
      {"31 days From User", "01/01/06", "02/01/06", 1, "bob", {}, nullptr, true},
      {"no match chosen", "01/01/06", "01/31/06", -1, "bob", {},
       "Choose 'On User' Or 'From User' Or 'Nick-Ip'", false},
      {"no nick", "01/01/06", "01/31/06", 1, "", {}, "Enter A Nick First", false},
      {"a nick of blanks goes as an empty field", "01/01/06", "01/31/06", 1, "   ", {}, nullptr,
       true},
      {"a start that is no date", "soon", "01/31/06", 1, "bob", {},
       "This Isn 't A Valid Date, Date Format Must Be\r\nMM/DD/YY", false},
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

TEST(LogSession, TheStoredLoginFillsTheWindowAndAClearPasswordIsProtectedAtConnect) {
  SessionFixture f;
  f.settings.Store("Tavik", "Quibbet", "Ip", "10.0.0.5");
  f.settings.Store("Tavik", "Quibbet", "UserName", "ann");
  f.settings.Store("Tavik", "Quibbet", "Password", "clear one");
  logs::FrmQuibbetLogin& w = f.OpenLogin();
  EXPECT_EQ(w.txtQuibbetIp.Text(), "10.0.0.5");
  EXPECT_EQ(w.txtPass.Text(), "clear one");
  EXPECT_EQ(w.txtPass.GetStyle(), ui::TextBox::Style::Password);
  w.cmdConnect.Click();
  EXPECT_EQ(f.settings.Read("Tavik", "Quibbet", "Password").rfind("dpapi1:", 0), 0u);
  f.logSocket.Connected();
  EXPECT_EQ(f.logSocket.sent, std::vector<std::string>{"ann*clear one"});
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
