// The control panel end to end on the simulated desktop: the reason and ad submenus loaded
// from their files, each choice's transcript with its virtual times, custom entries, the
// follow-up kicks, and the ban list window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "commands/frm_ban.h"
#include "commands/frm_msg_box.h"
#include "lists/list_file.h"
#include "support/must.h"
#include "support/panel_fixture.h"
#include "ui/menu.h"

using testing_support::ChooseCaption;
using testing_support::kReasons;
using testing_support::PanelFixture;
using testing_support::ProgramFixture;
using testing_support::SimRoom;

namespace {

// Lines "about 1250 ms apart": each follow-up timer starts when the line before it has been
// taken and fires on the millisecond; typing the follow-up takes the few milliseconds of
// pressing Send. So each gap lies between 1250 ms and 1250 ms plus two sends.
void ExpectGap(platform::Ticks gap, platform::Ticks expected) {
  EXPECT_GE(gap, expected);
  EXPECT_LT(gap, expected + 60);
}

}  // namespace

TEST(ReasonMenus, ShowTheShortNamesThenTheSpecialEntries) {
  PanelFixture f;
  f.StartAttached();
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM KICK]"}));
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"Spam", "Flood", "Language", "[UN PUNISH]",
                                                   "[CUSTOM PUNISH]"}));
  EXPECT_EQ(f.MenuOf(3), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM WARN]"}));
  EXPECT_EQ(f.MenuOf(2), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM BAN]"}));
  EXPECT_EQ(f.program->ListEntries, kReasons);

  // A shorter file after a longer one, and the same file twice: nothing stale or doubled.
  lists::WriteListFile(f.reasonPath, {{"Be nice", "Nice"}}, lists::Encoding::Ansi, f.codePage);
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"Nice", "[UN PUNISH]", "[CUSTOM PUNISH]"}));
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"Nice", "[UN PUNISH]", "[CUSTOM PUNISH]"}));
  EXPECT_EQ(f.program->ListEntries, (std::vector<lists::ListEntry>{{"Be nice", "Nice"}}));

  f.WriteFile(f.reasonPath, "");
  EXPECT_EQ(f.MenuOf(0), std::vector<std::string>{"[CUSTOM KICK]"});
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"[UN PUNISH]", "[CUSTOM PUNISH]"}));
}

// An unchanged list is read again at every press but its entries stay (a 32,767-record pop-up
// is not rebuilt); any change to the records, a Text alone included, rebuilds it.
TEST(ReasonMenus, AnUnchangedListKeepsItsEntriesAndAnyChangeRebuildsThem) {
  PanelFixture f;
  f.StartAttached();
  const auto entriesOf = [&](int button) {
    std::vector<ui::MenuItem*> items;
    f.host.choosePopup = [&](ui::MenuItem& menu, const ui::PopupRequest&) -> ui::MenuItem* {
      items = menu.Children();
      return nullptr;
    };
    f.cops().cmd[button]->Click();
    return items;
  };
  const std::vector<ui::MenuItem*> kick = entriesOf(0);
  ASSERT_EQ(kick.size(), 4u);
  EXPECT_EQ(entriesOf(0), kick);
  // The other menus loading the same records leave the Kick entries standing for them.
  const std::vector<ui::MenuItem*> punish = entriesOf(1);
  entriesOf(3);
  EXPECT_EQ(entriesOf(0), kick);
  EXPECT_EQ(entriesOf(1), punish);

  // Same short names, another text: rebuilt, and the choice sends the new text.
  std::vector<lists::ListEntry> changed = kReasons;
  changed[0].Text = "No spamming, please";
  lists::WriteListFile(f.reasonPath, changed, lists::Encoding::Ansi, f.codePage);
  EXPECT_NE(entriesOf(0), kick);
  EXPECT_EQ(f.program->ListEntries, changed);
  f.cops().txtName.SetText("bob");
  const auto start = f.Now();
  f.Choose(0, "Spam");
  f.host.RunFor(500);
  const auto sent = f.Since(start);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "/kick bob No spamming, please");
  // Punish was loaded from the old records: its next load rebuilds it too.
  EXPECT_NE(entriesOf(1), punish);
  EXPECT_EQ(f.MenuOf(1), (std::vector<std::string>{"Spam", "Flood", "Language", "[UN PUNISH]",
                                                   "[CUSTOM PUNISH]"}));

  // A list emptied and written back as it was: rebuilt (the menu showed the empty list between).
  const std::vector<ui::MenuItem*> again = entriesOf(0);
  f.WriteFile(f.reasonPath, "");
  EXPECT_EQ(f.MenuOf(0), std::vector<std::string>{"[CUSTOM KICK]"});
  lists::WriteListFile(f.reasonPath, changed, lists::Encoding::Ansi, f.codePage);
  EXPECT_NE(entriesOf(0), again);
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "Flood", "Language", "[CUSTOM KICK]"}));
}

TEST(ReasonMenus, WithoutAReasonFileOnlyAddReasonsShowsAndOpensTheEditor) {
  for (bool configured : {false, true}) {
    PanelFixture f;
    if (configured) {
      std::filesystem::remove(f.reasonPath);  // set, but the file is gone
    }
    f.StartAttached();
    if (!configured) f.settings.Store("Vardex", "Reason", "Lists", "");
    for (int button : {0, 1, 2, 3}) {
      EXPECT_EQ(f.MenuOf(button), std::vector<std::string>{"[ADD REASONS]"}) << button;
      f.Choose(button, "[ADD REASONS]");
      lists::FrmListEditor* editor = f.program->listEditors.frmEditReasons.Get();
      ASSERT_NE(editor, nullptr) << button;
      EXPECT_TRUE(editor->Visible());
      EXPECT_EQ(editor->Caption(), "Edit Reasons");
      f.host.Unload(*editor);
    }
    EXPECT_TRUE(f.room.lines.empty());
  }
}

TEST(ReasonMenus, AFileWithABrokenLastRecordShowsTheErrorAndKeepsTheGoodEntries) {
  PanelFixture f;
  f.WriteFile(f.reasonPath, "\"Spam here\",\"Spam\"\r\n\"no short name\"\r\n");
  f.StartAttached();
  EXPECT_EQ(f.MenuOf(0), (std::vector<std::string>{"Spam", "[CUSTOM KICK]"}));
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].title, "Error Number: 62");
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(f.host.messages[0].text, "Input past end of file");
}

TEST(Moderation, EachReasonChoiceTypesItsLineAndFollowUp) {
  struct Case {
    const char* name;
    int button;
    const char* banMode;  // "BanSettings"/"Index"
    std::vector<std::pair<std::string, platform::Ticks>> expected;
  } cases[] = {
      {"kick", 0, "2", {{"/kick bob Stop flooding the text (op)", 0}}},
      {"warn", 3, "2", {{"(st)bob(st), Stop flooding the text", 0}}},
      {"punish", 1, "2", {{"/punish bob ", 0}, {"/Kick bob Stop flooding the text (op)", 1250}}},
      {"ban ip",
       2,
       "0",
       {{"/banip bob", 0},
        {"/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''Stop flooding the text",
         1250}}},
      {"ban nick",
       2,
       "1",
       {{"/ban bob", 0},
        {"/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''Stop flooding the text",
         1250}}},
      {"ban nick and ip",
       2,
       "2",
       {{"/ban bob", 0},
        {"/banip bob", 1250},
        {"/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''Stop flooding the text",
         2500}}},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    f.settings.Store("Vardex", "Signature", "Enabled", "1");
    f.settings.Store("Vardex", "Signature", "Custom", " (op)");
    f.settings.Store("Vardex", "BanSettings", "Index", c.banMode);
    f.StartAttached();
    f.cops().txtName.SetText("bob");
    const auto start = f.Now();
    f.Choose(c.button, "Flood");
    f.host.RunFor(4000);
    const auto got = f.Since(start);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    EXPECT_LT(got[0].second, 40u) << "the command goes out at once";
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.expected[i].first) << c.name;
      if (i > 0) {
        ExpectGap(got[i].second - got[i - 1].second,
                  c.expected[i].second - c.expected[i - 1].second);
      }
    }
    EXPECT_FALSE(f.program->moderation.ReasonPending) << c.name;
    EXPECT_FALSE(f.program->moderation.BanNoticePending) << c.name;
    EXPECT_EQ(f.program->moderation.KickReason, "") << c.name;
  }
}

TEST(Moderation, TheFollowUpActsOnTheNickBoxAsItIsWhenTheTimerFires) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(2, "Spam");  // default mode: ban nick and ip
  f.host.RunFor(600);
  f.cops().txtName.SetText("carol");
  f.host.RunFor(3000);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"/ban bob", "/banip carol",
                                                 "/Kick carol :@YOU HAVE BEEN BANNED FROM THIS "
                                                 "SERVER:@''\r\n''No spamming in this room"}));
}

TEST(Moderation, ASecondPunishBeforeTheFollowUpGivesOneKickWithTheNewReason) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(1, "Spam");
  f.host.RunFor(300);
  f.Choose(1, "Language");
  f.host.RunFor(3000);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"/punish bob ", "/punish bob ",
                                                 "/Kick bob Watch your language"}));
}

TEST(Moderation, PunishCarriesThePunishTimeTwice) {
  PanelFixture f;
  f.settings.Store("Vardex", "Punish", "Time", " 12 hours");
  f.settings.Store("Vardex", "Punish", "Checked", "4");
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(1, "Spam");
  f.host.RunFor(1500);
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"/punish bob 12 hours  12 hours",
                                                 "/Kick bob No spamming in this room"}));
}

TEST(Moderation, UnPunishSendsWithANickAndOnlyTypesWithout) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.Choose(1, "[UN PUNISH]");
  f.cops().txtName.SetText("");
  f.Choose(1, "[UN PUNISH]");
  f.host.RunFor(2000);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"/unpunish bob"});
  EXPECT_EQ(f.room.BoxText(), "/unpunish ");
  EXPECT_FALSE(f.cops().Kicker.Enabled());
}

TEST(CustomEntry, OkUsesTheTextOnceAndCancelSendsNothing) {
  PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");

  f.AnswerCustom("be kind");
  f.Choose(3, "[CUSTOM WARN]");
  EXPECT_EQ(f.lastAction, "Custom Warn");
  f.Choose(3, "Spam");  // a list entry again: the list text, not the custom one

  f.AnswerCustom(std::nullopt);
  f.Choose(0, "[CUSTOM KICK]");
  EXPECT_EQ(f.lastAction, "Custom Kick");
  EXPECT_EQ(f.program->moderation.CustomText, "") << "a cancelled entry leaves nothing";

  f.AnswerCustom("");  // accepted but empty: a kick has no reason and sends nothing
  f.Choose(0, "[CUSTOM KICK]");

  f.AnswerCustom("rude");
  f.Choose(1, "[CUSTOM PUNISH]");
  f.host.RunFor(1500);
  EXPECT_EQ(f.lastAction, "Custom Punish");
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"(st)bob(st), be kind",
                                                 "(st)bob(st), No spamming in this room",
                                                 "/punish bob ", "/Kick bob rude"}));
  EXPECT_EQ(f.program->moderation.CustomText, "");
}

TEST(CustomEntry, AnEmptyCustomBanStillBansAndTheNoticeCarriesNoReason) {
  PanelFixture f;
  f.settings.Store("Vardex", "BanSettings", "Index", "1");
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.AnswerCustom("");
  f.Choose(2, "[CUSTOM BAN]");
  f.host.RunFor(1500);
  EXPECT_EQ(f.lastAction, "Custom Ban");
  EXPECT_EQ(f.Texts(),
            (std::vector<std::string>{
                "/ban bob", "/Kick bob :@YOU HAVE BEEN BANNED FROM THIS SERVER:@''\r\n''"}));
}

TEST(CustomEntry, TheWindowIsTopmostAndCentredOverTheMainWindow) {
  PanelFixture f;
  f.StartAttached();
  ui::Form* seen = nullptr;
  ui::Point at;
  bool topmost = false;
  f.host.onModalShown = [&](ui::Form& form) {
    seen = &form;
    at = {form.Left(), form.Top()};
    topmost = form.Topmost();
    static_cast<commands::FrmMsgBox&>(form).cmdCancle.Click();
  };
  f.cops().txtName.SetText("bob");
  f.Choose(0, "[CUSTOM KICK]");
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(topmost);
  const auto& main = f.cops();
  EXPECT_EQ(at.x, main.Left() + main.Width() / 2 - seen->Width() / 2);
  EXPECT_EQ(at.y, main.Top() + main.Height() / 2 - seen->Height() / 2);
}

TEST(Ads, AChosenAdIsSentOrWithCtrlPutOnTheClipboard) {
  PanelFixture f;
  f.SetAds({{"Visit our forum at example.org", "Forum"}, {"Be excellent", "Excellent"}});
  f.StartAttached();
  f.Choose(5, "Forum");
  f.keyboard.down[platform::kVkControl] = true;
  f.Choose(5, "Excellent");
  f.keyboard.down[platform::kVkControl] = false;
  f.host.RunFor(100);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"Visit our forum at example.org"});
  EXPECT_EQ(f.host.clipboard, "Be excellent");
  EXPECT_EQ(f.program->ListEntries.size(), 2u);
  f.MenuOf(0);
  EXPECT_EQ(f.program->ListEntries, kReasons) << "a reason load takes the array back";
}

TEST(Ads, WithoutAnAdFileTheEditorOpensInsteadOfAMenu) {
  PanelFixture f;
  f.StartAttached();
  f.cops().cmd[5]->Click();
  EXPECT_NE(f.program->listEditors.frmEditAds.Get(), nullptr) << "the ad editor opened";
  EXPECT_TRUE(f.host.popupsShown.empty());
}

TEST(Ads, AnEmptyAdFileOffersOnlyAnEntryThatSendsNothing) {
  PanelFixture f;
  f.SetAds({});
  f.StartAttached();
  EXPECT_EQ(f.MenuOf(5), std::vector<std::string>{"Reasons"});
  f.Choose(5, "Reasons");
  f.host.RunFor(100);
  EXPECT_TRUE(f.room.lines.empty());
}

// Tab runs from the nick box through the panel in reading order, "&Mic" last.
TEST(ControlPanel, TabGoesThroughTheButtonsInReadingOrder) {
  PanelFixture f;
  std::vector<std::string> captions;
  for (const ui::Control* control : f.cops().frControl.Controls()) {
    captions.push_back(control->Caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"&Kick", "&Punish", "&Ban", "&Warn", "U&sers",
                                                "&Ads", "&G Msg", "&Mic"}));
  const auto& top = f.cops().Controls();
  const auto at = [&](const ui::Control& c) { return std::find(top.begin(), top.end(), &c); };
  EXPECT_LT(at(f.cops().txtName), at(f.cops().frControl));
}

// Every menu a panel button opens opens beside that button, never over it, so the second
// click of a double-click never lands on an entry.
TEST(ControlPanel, EachButtonsMenuOpensBesideThatButton) {
  PanelFixture f;
  f.SetAds(kReasons);
  f.StartAttached();
  const ui::Rect frame = f.cops().frControl.Bounds();
  std::vector<ui::Button*> buttons;
  for (int i = 0; i < 6; ++i) buttons.push_back(f.cops().cmd[static_cast<std::size_t>(i)].get());
  buttons.push_back(&f.cops().CmdUnpunish);
  for (ui::Button* button : buttons) {
    SCOPED_TRACE(button->Caption());
    std::optional<ui::Rect> beside;
    f.host.choosePopup = [&](ui::MenuItem&, const ui::PopupRequest& request) -> ui::MenuItem* {
      beside = request.beside;
      return nullptr;
    };
    button->Click();
    ASSERT_TRUE(beside.has_value());
    const ui::Rect own = button->Bounds();
    EXPECT_EQ(*beside,
              (ui::Rect{frame.left + own.left, frame.top + own.top, own.width, own.height}));
  }
  EXPECT_EQ(f.host.popupsShown.size(), buttons.size());
  EXPECT_TRUE(f.room.lines.empty());
}

TEST(ControlPanel, UsersMicAndGlobalButtonsNeverLoadAList) {
  PanelFixture f;
  f.StartAttached();
  f.cops().cmd[4]->Click();
  f.cops().CmdUnpunish.Click();
  f.cops().cmd[6]->Click();
  EXPECT_EQ(f.program->ListEntries, std::vector<lists::ListEntry>(1));
  EXPECT_EQ(f.host.popupsShown, (std::vector<std::string>{"mnuWatch", "MnuBlockMic"}));
}

namespace {

commands::FrmBan& OpenBan(PanelFixture& f, const char* entry) {
  testing_support::Must(f.cops().FindMenu(entry), entry).Click();
  return testing_support::Must(f.program->frmBan.Get(), "the ban list window");
}

}  // namespace

TEST(BanWindow, EachModeTypesItsTrimmedLineAndCloses) {
  struct Case {
    const char* entry;
    const char* mode;
    const char* input;
    const char* line;
  } cases[] = {
      {"mnu_BanNick", "Ban Nick", "  troll  ", "/banlist add deny nick troll no-expire"},
      {"mnuNick", "Un Ban Nick", "troll ", "/banlist remove nick troll"},
      {"mnu_BanIp", "Ban Ip", " 10.0.0.7", "/banlist add deny ip 10.0.0.7 255.255.255.0 no-expire"},
      {"mnuIp", "Un Ban Ip", "10.0.0.7", "/banlist remove ip 10.0.0.7"},
      {"mnu_AllowNick", "Allow Nick", "friend", "/banlist add allow nick friend no-expire"},
      {"mnuAllowIp", "Allow Ip", "10.0.0.7",
       "/banlist add allow ip 10.0.0.7 255.255.255.255 no-expire"},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    f.StartAttached();
    f.cops().txtName.SetText("nicky");
    auto& window = OpenBan(f, c.entry);
    EXPECT_EQ(window.lblBan.Caption(), c.mode);
    EXPECT_TRUE(window.Topmost());
    const bool nickMode = std::string(c.mode).find("Nick") != std::string::npos;
    EXPECT_EQ(window.txtBan.Text(), nickMode ? "nicky" : "") << c.mode;
    window.txtBan.SetText(c.input);
    window.cmdOK.Click();
    f.host.RunFor(50);
    EXPECT_EQ(f.Texts(), std::vector<std::string>{c.line}) << c.mode;
    EXPECT_EQ(f.program->frmBan.Get(), nullptr) << "closed after Ok";
  }
}

TEST(BanWindow, OnlyADottedIPv4AddressIsAnAddress) {
  const std::pair<const char*, bool> cases[] = {
      {"10.1.2.3", true},
      {"0.0.0.0", true},
      {"255.255.255.255", true},
      {"192.168.0.10", true},
      {"999.1.2", false},
      {"999.1.2.3", false},
      {"256.1.2.3", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"1.2.3.", false},
      {".1.2.3", false},
      {"1..2.3", false},
      {"01.2.3.4", false},
      {"1.2.3.4 255.0.0.0", false},
      {"1.2.3.a", false},
      {"-1.2.3.4", false},
      {"1.2.3.4/24", false},
      {"1234.1.1.1", false},
      {"", false},
      {"bob", false},
      {"\xEF\xBC\x91.2.3.4", false},
  };
  for (const auto& [text, address] : cases)
    EXPECT_EQ(commands::IsDottedIPv4(text), address) << text;
}

TEST(BanWindow, EveryAddressModeRefusesANonAddressSayingWhichBoxAndSendsNothing) {
  for (const char* entry : {"mnu_BanIp", "mnuIp", "mnuAllowIp"}) {
    PanelFixture f;
    f.StartAttached();
    auto& window = OpenBan(f, entry);
    window.txtBan.SetText(" 999.1.2 ");
    window.cmdOK.Click();
    f.host.RunFor(50);
    EXPECT_TRUE(f.room.lines.empty()) << entry;
    EXPECT_EQ(f.room.BoxText(), "") << entry;
    ASSERT_NE(f.program->frmBan.Get(), nullptr) << entry << ": the window stays to be corrected";
    EXPECT_EQ(f.cops().status.Parts()[2].text,
              window.lblBan.Caption() +
                  ": the Ban List box holds \"999.1.2\", not an IPv4 address (four numbers 0 "
                  "to 255 with dots, as 10.1.2.3); nothing sent")
        << entry;
    EXPECT_TRUE(f.cops().status.Parts()[2].warning) << entry;
    EXPECT_EQ(window.txtBan.SelLength(), 9) << entry << ": the wrong text is selected";
    window.txtBan.SetText("10.1.2.3");
    window.cmdOK.Click();
    f.host.RunFor(50);
    EXPECT_EQ(f.room.lines.size(), 1u) << entry;
    EXPECT_EQ(f.program->frmBan.Get(), nullptr) << entry;
  }
}

TEST(BanWindow, EmptyInputKeepsTheWindowOpenAndSendsNothing) {
  PanelFixture f;
  f.StartAttached();
  auto& window = OpenBan(f, "mnu_BanNick");  // empty nick box
  window.cmdOK.Click();
  EXPECT_NE(f.program->frmBan.Get(), nullptr);
  EXPECT_TRUE(f.room.lines.empty());
  window.CmdClose.Click();
  EXPECT_EQ(f.program->frmBan.Get(), nullptr);
  EXPECT_TRUE(f.room.lines.empty());
}

TEST(BanWindow, PersonnelCaptionIsStoredUntrimmedAndRefilledOnEveryActivation) {
  PanelFixture f;
  f.StartAttached();
  auto& window = OpenBan(f, "mnuPc");
  EXPECT_EQ(window.txtBan.Text(), "Control Panel");
  EXPECT_EQ(window.txtBan.SelLength(), 13) << "the text is selected";
  window.txtBan.SetText("typed, then discarded");
  window.RaiseActivate();  // the operator comes back from the main window
  EXPECT_EQ(window.txtBan.Text(), "Control Panel");
  window.txtBan.SetText("  Night Crew ");
  window.cmdOK.Click();
  EXPECT_EQ(f.cops().frControl.Caption(), "  Night Crew ");
  EXPECT_EQ(f.settings.Read("Vardex", "Personnel", "Caption"), "  Night Crew ");
  EXPECT_TRUE(f.room.lines.empty());
}

TEST(BanWindow, AnotherOpenerChangesTheOpenWindowInPlace) {
  PanelFixture f;
  f.StartAttached();
  auto& first = OpenBan(f, "mnu_BanIp");
  first.txtBan.SetText("1.2.3.4");
  auto& second = OpenBan(f, "mnuIp");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.lblBan.Caption(), "Un Ban Ip");
  EXPECT_EQ(second.txtBan.Text(), "1.2.3.4");
}
