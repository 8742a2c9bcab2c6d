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

TEST(LogProtocol, TheMarkersCountOnlyAtTheStartOfAChunk) {
  using logs::ChunkKind;
  const std::tuple<std::string, ChunkKind, std::string> cases[] = {
      {"@@**~*`", ChunkKind::Refused, ""},
      {"@@*~**`01/15/06", ChunkKind::Accepted, "01/15/06"},
      {"@@*~**`01/15/06 and more", ChunkKind::Accepted, "01/15/06"},
      {"@@*~**`", ChunkKind::Accepted, ""},
      {"log line @@**~*`", ChunkKind::LogText, ""},
      {"@@**~*", ChunkKind::LogText, ""},  // half a marker; the rest would come apart
      {"", ChunkKind::LogText, ""},
      {"kick bob", ChunkKind::LogText, ""},
      {std::string("@@*~**`\0\0", 9), ChunkKind::Accepted, std::string("\0\0", 2)},
  };
  for (const auto& [bytes, kind, date] : cases) {
    const logs::Chunk chunk = logs::Classify(bytes);
    EXPECT_EQ(chunk.kind, kind) << bytes;
    EXPECT_EQ(chunk.serverDate, date) << bytes;
  }
  EXPECT_EQ(logs::LoginMessage("ann", "s3cret"), "ann*s3cret");
  EXPECT_EQ(logs::SearchRequest("/kick", "bob", "01/08/06", "01/15/06", "From User"),
            "/kick*bob*01/08/06*01/15/06*From User*");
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
  // Opens the login window, fills it and connects; the server accepts with `date`.
  logs::FrmAccess& LogIn(const std::string& date = "01/15/06") {
    logs::FrmQuibbetLogin& w = OpenLogin();
    w.txtQuibbetIp.SetText("logs.example.net");
    w.txtUserName.SetText("ann");
    w.txtPass.SetText("s3cret");
    w.cmdConnect.Click();
    logSocket.Connected();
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

}  // namespace
