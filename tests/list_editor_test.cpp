// The reason and ad list editors on the headless host: the operator's flows as one table run
// over both editors, their messages, the double-quote filter for typed and pasted text, and
// what the main window's menus see of a list made in an editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lists/frm_list_editor.h"
#include "support/must.h"
#include "support/panel_fixture.h"
#include "support/program_fixture.h"
#include "support/scratch_dir.h"

namespace {

using lists::FrmListEditor;
using lists::ListEditorKind;
using lists::ListEntry;
using testing_support::Must;
using testing_support::ProgramFixture;
using testing_support::ScratchDir;
using ui::MsgResult;

const ListEditorKind* const kKinds[] = {&lists::kReasonEditor, &lists::kAdEditor};

const std::vector<ListEntry> kThree = {
    {"No spamming, please", "Spam"}, {"Stop flooding", "Flood"}, {"Mind your language", "Lang"}};

// The operator types both boxes and presses Add.
void AddEntry(FrmListEditor& e, const std::string& text, const std::string& name) {
  e.txtReason.TypeText(text);
  e.txtShortName.TypeText(name);
  e.cmdAdd.Click();
}

struct EditorFixture : ProgramFixture {
  explicit EditorFixture(const ListEditorKind& editorKind)
      : kind(editorKind), scratch("editor") {
    Start();
  }

  std::string Path(const std::string& name) const { return scratch.File(name); }
  std::string Setting() { return settings.Read("Vardex", kind.listSetting->section, "Lists"); }
  void WriteList(const std::string& path, const std::vector<ListEntry>& entries) {
    ASSERT_TRUE(lists::WriteListFile(path, entries, lists::Encoding::Ansi, codePage).ok);
  }
  // The list file `path` names, as the main window would read it; nothing when it is missing.
  std::optional<std::vector<ListEntry>> FileAt(const std::string& path) {
    const lists::ListFile file = lists::ReadListFile(path, codePage);
    if (!file.found) return std::nullopt;
    EXPECT_FALSE(file.list.error) << path;
    return file.list.entries;
  }

  FrmListEditor& Open() {
    auto& menus = cops().menus;
    (&kind == &lists::kReasonEditor ? menus.mnu_EditReasons : menus.mnu_EditAds).Click();
    return Must(editor(), "the open editor");
  }
  FrmListEditor* editor() {
    auto& slot = &kind == &lists::kReasonEditor ? program->listEditors.frmEditReasons
                                                : program->listEditors.frmEditAds;
    return slot.Get();
  }
  void Add(const std::string& text, const std::string& name) {
    AddEntry(Must(editor(), "the editor"), text, name);
  }
  // File > Save answered with `path` (nothing: the dialog is cancelled).
  void Save(std::optional<std::string> path) {
    host.fileAnswers.push_back(std::move(path));
    Must(editor(), "the editor").mnuSave.Click();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& message : host.messages) texts.push_back(message.text);
    return texts;
  }

  const ListEditorKind& kind;
  ScratchDir scratch;
};

std::vector<std::string> Upper(const std::vector<ListEntry>& entries) {
  std::vector<std::string> rows;
  for (const ListEntry& entry : entries) {
    std::string row = entry.Text;
    for (char& c : row) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    rows.push_back(row);
  }
  return rows;
}

// A list whose last line lacks its short name: read, it gives one entry and an error.
const std::string kBrokenList = "\"Kept one\",\"Kept\"\r\n\"no short name\"\r\n";
std::string BrokenList(EditorFixture& f) {
  const std::string path = f.Path("broken");
  std::ofstream(path, std::ios::binary) << kBrokenList;
  return path;
}

// The one message of an editor that opened a list it could not read whole.
void ExpectOpenedIncomplete(EditorFixture& f, const std::string& path) {
  ASSERT_EQ(f.host.messages.size(), 1u);
  const std::string& text = f.host.messages[0].text;
  EXPECT_EQ(text.find("\"" + path + "\" could not be read to its end"), 0u) << text;
  EXPECT_NE(text.find(lists::kOpenedIncomplete), std::string::npos) << text;
  EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
}

// A change, then Close: the operator is asked for a new list's name, and saying No leaves the
// file as it was.
void ExpectClosingLeavesTheFile(EditorFixture& f, const std::string& path,
                                const std::string& bytes) {
  FrmListEditor& e = Must(f.editor(), "the editor");
  f.Add("Stop flooding", "Flood");
  f.host.messageAnswers = {MsgResult::No};
  e.cmdClose.Click();
  EXPECT_EQ(f.Messages().back(), "Do you want to save the new list?");
  EXPECT_EQ(f.editor(), nullptr);
  std::ifstream in(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, bytes);
  for (const auto& dialog : f.host.fileDialogs) EXPECT_FALSE(dialog.save);
}

// One flow: what exists before the editor opens, what the operator does, what must hold.
struct Flow {
  const char* name;
  std::function<void(EditorFixture&)> run;
};

const Flow kFlows[] = {
    {"a new list: rows in capitals, the file and the menus in the case typed",
     [](EditorFixture& f) {
       FrmListEditor& e = f.Open();
       EXPECT_EQ(e.Caption(), f.kind.plainCaption);
       f.Add("No spamming, please", "Spam");
       f.Add("Stop flooding", "Flood");
       EXPECT_EQ(e.LstReason.Items(), Upper({kThree[0], kThree[1]}));
       EXPECT_TRUE(e.txtReason.Text().empty());
       EXPECT_TRUE(e.txtShortName.Text().empty());
       const std::string path = f.Path("new list");
       f.Save(path);
       EXPECT_EQ(f.FileAt(path), (std::vector<ListEntry>{kThree[0], kThree[1]}));
       EXPECT_EQ(f.Setting(), path);
       EXPECT_FALSE(e.ListChanged());
       ASSERT_EQ(f.host.fileDialogs.size(), 1u);
       EXPECT_TRUE(f.host.fileDialogs[0].save);
       EXPECT_EQ(f.host.fileDialogs[0].request,
                 (ui::FileDialogRequest{f.kind.filter, f.processes.folder, "", f.kind.extension}));
       // Saved, the window edits that file: a later change is written back at close.
       EXPECT_EQ(e.Caption(), path);
       f.Add("Mind your language", "Lang");
       e.cmdClose.Click();
       EXPECT_TRUE(f.host.messages.empty());
       EXPECT_EQ(f.FileAt(path), kThree);
       EXPECT_EQ(f.host.fileDialogs.size(), 1u);
     }},
    {"a deleted row shows its marker and never reaches the file",
     [](EditorFixture& f) {
       const std::string path = f.Path("three");
       f.WriteList(path, kThree);
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       EXPECT_EQ(e.Caption(), path);
       EXPECT_EQ(e.LstReason.Items(), Upper(kThree));
       e.LstReason.SetListIndex(1);
       e.cmdDelete.Click();
       EXPECT_EQ(e.LstReason.Items()[1], lists::kDeletedRow);
       e.cmdClose.Click();
       EXPECT_EQ(f.editor(), nullptr);
       EXPECT_EQ(f.FileAt(path), (std::vector<ListEntry>{kThree[0], kThree[2]}));
     }},
    {"save, add, save again writes every entry",
     [](EditorFixture& f) {
       f.Open();
       f.Add("No spamming, please", "Spam");
       const std::string path = f.Path("grows.r");
       f.Save(path);
       f.Add("Stop flooding", "Flood");
       f.Save(path);
       EXPECT_EQ(f.FileAt(path), (std::vector<ListEntry>{kThree[0], kThree[1]}));
       // The dialog proposes the name chosen last.
       ASSERT_EQ(f.host.fileDialogs.size(), 2u);
       EXPECT_EQ(f.host.fileDialogs[1].request.fileName, path);
     }},
    {"saving a loaded list under a new name moves the setting and leaves the old file",
     [](EditorFixture& f) {
       const std::string old = f.Path("old");
       f.WriteList(old, {kThree[0]});
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", old);
       f.Open();
       f.Add("Stop flooding", "Flood");
       const std::string renamed = f.Path("renamed");
       f.Save(renamed);
       EXPECT_EQ(f.FileAt(renamed), (std::vector<ListEntry>{kThree[0], kThree[1]}));
       EXPECT_EQ(f.FileAt(old), (std::vector<ListEntry>{kThree[0]}));
       EXPECT_EQ(f.Setting(), renamed);
     }},
    {"edit and update replace an entry and restore a deleted one",
     [](EditorFixture& f) {
       const std::string path = f.Path("edit");
       f.WriteList(path, kThree);
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       e.LstReason.SetListIndex(0);
       e.cmdDelete.Click();
       e.cmdEdit.Click();
       EXPECT_EQ(e.txtReason.Text(), "");  // a deleted row keeps only its short name
       EXPECT_EQ(e.txtShortName.Text(), "Spam");
       e.txtReason.TypeText("Spam again");
       e.cmdUpdate.Click();
       EXPECT_EQ(e.LstReason.Items()[0], "SPAM AGAIN");
       // The reason editor empties its boxes after an update; the ad editor keeps them.
       const bool emptied = f.kind.emptiesBoxesAfterUpdate;
       EXPECT_EQ(e.txtReason.Text(), emptied ? "" : "Spam again");
       EXPECT_EQ(e.txtShortName.Text(), emptied ? "" : "Spam");
       EXPECT_TRUE(e.ListChanged());
       e.cmdClose.Click();
       EXPECT_EQ(f.FileAt(path),
                 (std::vector<ListEntry>{{"Spam again", "Spam"}, kThree[1], kThree[2]}));
     }},
    {"New empties the list, Open loads another file, a cancelled Open changes nothing",
     [](EditorFixture& f) {
       const std::string other = f.Path("other");
       f.WriteList(other, {kThree[2]});
       FrmListEditor& e = f.Open();
       f.Add("No spamming, please", "Spam");
       e.mnuNew.Click();
       EXPECT_TRUE(e.LstReason.Items().empty());
       EXPECT_FALSE(e.ListChanged());
       f.host.fileAnswers.push_back(std::nullopt);
       e.mnuOpen.Click();
       EXPECT_EQ(e.Caption(), f.kind.plainCaption);
       f.host.fileAnswers.push_back(other);
       e.mnuOpen.Click();
       EXPECT_EQ(e.Caption(), other);
       EXPECT_EQ(e.LstReason.Items(), Upper({kThree[2]}));
       EXPECT_EQ(f.Setting(), other);
       EXPECT_EQ(f.host.fileDialogs.back().request,
                 (ui::FileDialogRequest{f.kind.filter, f.processes.folder, "", f.kind.extension}));
       EXPECT_FALSE(f.host.fileDialogs.back().save);
     }},
    {"closing a new changed list offers Save; Cancel keeps it open, Yes saves and closes",
     [](EditorFixture& f) {
       FrmListEditor& e = f.Open();
       f.Add("No spamming, please", "Spam");
       f.host.messageAnswers = {MsgResult::Cancel};
       EXPECT_FALSE(f.host.CloseBox(e));
       EXPECT_EQ(f.Messages().back(), "Do you want to save the new list?");
       EXPECT_EQ(f.host.messages.back().buttons, ui::MsgButtons::YesNoCancel);
       const std::string path = f.Path("at close.r");
       f.host.messageAnswers = {MsgResult::Yes};
       f.host.fileAnswers.push_back(path);
       EXPECT_TRUE(f.host.CloseBox(e));
       EXPECT_EQ(f.FileAt(path), (std::vector<ListEntry>{kThree[0]}));
     }},
    {"a cancelled Save dialog at close keeps the window and its changes; No gives them up",
     [](EditorFixture& f) {
       FrmListEditor& e = f.Open();
       f.Add("No spamming, please", "Spam");
       f.host.messageAnswers = {MsgResult::Yes};
       f.host.fileAnswers.push_back(std::nullopt);
       e.cmdClose.Click();
       ASSERT_NE(f.editor(), nullptr);
       EXPECT_TRUE(e.ListChanged());
       f.host.messageAnswers = {MsgResult::No};
       e.mnuExit.Click();
       EXPECT_EQ(f.editor(), nullptr);
       EXPECT_EQ(f.host.fileDialogs.size(), 1u);
       EXPECT_TRUE(std::filesystem::is_empty(f.scratch.Path()));
     }},
    {"a cancelled Save keeps the changes for the close",
     [](EditorFixture& f) {
       const std::string path = f.Path("kept");
       f.WriteList(path, {kThree[0]});
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       f.Add("Stop flooding", "Flood");
       f.Save(std::nullopt);
       EXPECT_TRUE(e.ListChanged());
       e.cmdClose.Click();
       EXPECT_EQ(f.FileAt(path), (std::vector<ListEntry>{kThree[0], kThree[1]}));
     }},
    {"a failed save tells why and keeps the changes and the old setting",
     [](EditorFixture& f) {
       const std::string path = f.Path("kept");
       f.WriteList(path, {kThree[0]});
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       f.Add("Stop flooding", "Flood");
       // A file where the folder should be: nothing can be created under it.
       const std::string blocked = f.Path("a file") + "/list";
       f.WriteList(f.Path("a file"), {});
       f.Save(blocked);
       EXPECT_TRUE(e.ListChanged());
       EXPECT_EQ(f.host.messages.back().icon, ui::MsgIcon::Exclamation);
       EXPECT_NE(f.Messages().back().find("cannot be saved"), std::string::npos);
       EXPECT_EQ(f.Setting(), path);
       ASSERT_NE(f.editor(), nullptr);
     }},
    {"a failed write at close asks; No keeps the window, Yes closes without writing",
     [](EditorFixture& f) {
       const std::string folder = f.Path("gone");
       std::filesystem::create_directory(folder);
       const std::string path = folder + "/list";
       f.WriteList(path, {kThree[0]});
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       f.Add("Stop flooding", "Flood");
       std::filesystem::remove_all(folder);
       f.host.messageAnswers = {MsgResult::No};
       e.cmdClose.Click();
       ASSERT_NE(f.editor(), nullptr);
       EXPECT_TRUE(e.ListChanged());
       EXPECT_NE(f.Messages().back().find("Close the window and lose the changes?"),
                 std::string::npos);
       f.host.messageAnswers = {MsgResult::Yes};
       e.cmdClose.Click();
       EXPECT_EQ(f.editor(), nullptr);
       EXPECT_FALSE(std::filesystem::exists(folder));
     }},
    {"a file that cannot be read whole at opening: its rows as a new list, said so, never "
     "written back unasked",
     [](EditorFixture& f) {
       const std::string path = BrokenList(f);
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       EXPECT_EQ(e.LstReason.Items(), std::vector<std::string>{"KEPT ONE"});
       EXPECT_EQ(e.Caption(), f.kind.plainCaption);
       EXPECT_EQ(f.Setting(), "");
       ExpectOpenedIncomplete(f, path);
       ExpectClosingLeavesTheFile(f, path, kBrokenList);
     }},
    {"a file opened from the menu that cannot be read whole: the same",
     [](EditorFixture& f) {
       const std::string path = BrokenList(f);
       FrmListEditor& e = f.Open();
       f.host.fileAnswers.push_back(path);
       e.mnuOpen.Click();
       EXPECT_EQ(e.LstReason.Items(), std::vector<std::string>{"KEPT ONE"});
       EXPECT_EQ(e.Caption(), f.kind.plainCaption);
       EXPECT_EQ(e.ListFileName(), "");
       ExpectOpenedIncomplete(f, path);
       ExpectClosingLeavesTheFile(f, path, kBrokenList);
     }},
    {"a list that is there but cannot be read at all: the same, with no rows",
     [](EditorFixture& f) {
       const std::string path = f.Path("a folder");
       std::filesystem::create_directory(path);
       f.settings.Store("Vardex", f.kind.listSetting->section, "Lists", path);
       FrmListEditor& e = f.Open();
       EXPECT_TRUE(e.LstReason.Items().empty());
       EXPECT_EQ(e.Caption(), f.kind.plainCaption);
       ExpectOpenedIncomplete(f, path);
       f.Add("Stop flooding", "Flood");
       f.host.messageAnswers = {MsgResult::No};
       e.cmdClose.Click();
       EXPECT_EQ(f.editor(), nullptr);
       EXPECT_TRUE(std::filesystem::is_directory(path));
     }},
    {"the main window's Exit closes an open editor first; a kept one keeps Tavik running",
     [](EditorFixture& f) {
       f.Open();
       f.Add("No spamming, please", "Spam");
       f.host.messageAnswers = {MsgResult::Cancel};
       f.cops().menus.mnuExit.Click();
       EXPECT_FALSE(f.host.quit);
       ASSERT_NE(f.editor(), nullptr);
       f.host.messageAnswers = {MsgResult::No};
       f.cops().menus.mnuExit.Click();
       EXPECT_TRUE(f.host.quit);
       EXPECT_EQ(f.editor(), nullptr);
     }},
};

TEST(ListEditors, OperatorFlowsOnBothEditors) {
  for (const ListEditorKind* kind : kKinds) {
    for (const Flow& flow : kFlows) {
      SCOPED_TRACE(std::string(kind->plainCaption) + ": " + flow.name);
      EditorFixture f(*kind);
      flow.run(f);
      EXPECT_TRUE(f.host.reports.empty());
    }
  }
}

TEST(ListEditors, EachEditorsMessagesWhenSomethingIsMissing) {
  struct Case {
    const char* name;
    std::function<void(FrmListEditor&)> act;
    std::function<std::string(const ListEditorKind&)> message;
  };
  const Case cases[] = {
      {"Add with only a text", [](FrmListEditor& e) { e.txtReason.TypeText("x"), e.cmdAdd.Click(); },
       [](const ListEditorKind&) { return "Please Fill In Both Fields"; }},
      {"Edit with no row", [](FrmListEditor& e) { e.cmdEdit.Click(); },
       [](const ListEditorKind& k) { return k.editMessage; }},
      {"Update with no row",
       [](FrmListEditor& e) {
         e.txtReason.TypeText("x");
         e.txtShortName.TypeText("y");
         e.cmdUpdate.Click();
       },
       [](const ListEditorKind& k) { return k.updateMessage; }},
      {"Delete with no row", [](FrmListEditor& e) { e.cmdDelete.Click(); },
       [](const ListEditorKind&) { return "Cannot delete, list is empty"; }},
      {"Save with nothing new", [](FrmListEditor& e) { e.mnuSave.Click(); },
       [](const ListEditorKind&) { return "Please Add New Data First"; }},
  };
  for (const ListEditorKind* kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind->plainCaption) + ": " + c.name);
      EditorFixture f(*kind);
      FrmListEditor& e = f.Open();
      c.act(e);
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text, c.message(*kind));
      EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Information);
      EXPECT_TRUE(e.LstReason.Items().empty());
      EXPECT_TRUE(f.host.fileDialogs.empty());
    }
  }
  EXPECT_EQ(std::string(lists::kReasonEditor.updateMessage),
            "Please Select A Reason Then Click 'Edit'\r\nWhen Reason Is Edited Then Click 'Update'");
  EXPECT_EQ(std::string(lists::kAdEditor.editMessage), "Please Select A Ad First");
}

TEST(ListEditors, DoubleQuotesTypedOrPastedAreRefusedWithTheMessage) {
  for (const ListEditorKind* kind : kKinds) {
    EditorFixture f(*kind);
    FrmListEditor& e = f.Open();
    for (ui::TextBox* box : {&e.txtReason, &e.txtShortName}) {
      SCOPED_TRACE(box->Name());
      f.host.messages.clear();
      box->TypeText("say \"hi\"");
      EXPECT_EQ(box->Text(), "say hi");
      ASSERT_EQ(f.host.messages.size(), 2u);  // one for each quote typed
      EXPECT_EQ(f.host.messages[0].text, "Tavik cannot accept this character");
      EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
      box->SetText("");
      f.host.messages.clear();
      box->Paste("\"quoted\" text\r\nsecond line");
      EXPECT_EQ(box->Text(), "quoted text second line");
      EXPECT_EQ(f.host.messages.size(), 1u);
      box->SetText("");
      f.host.messages.clear();
      box->Paste("plain, with a comma");
      EXPECT_EQ(box->Text(), "plain, with a comma");
      EXPECT_TRUE(f.host.messages.empty());
    }
  }
}

TEST(ListEditors, TheFieldFilterKeepsEverythingTheFileCanHold) {
  const std::pair<std::string, lists::FieldText> cases[] = {
      {"", {"", false}},
      {"no change, at all", {"no change, at all", false}},
      {"\"", {"", true}},
      {"a\"b\"c", {"abc", true}},
      {"one\r\ntwo\nthree\rfour", {"one two three four", false}},
      {"\r\n\r\n", {"  ", false}},
      {"\xD0\x96\xC3\xA9 \xF0\x9F\x98\x80", {"\xD0\x96\xC3\xA9 \xF0\x9F\x98\x80", false}},
      {"bad \xFF byte", {"bad \xEF\xBF\xBD byte", false}},
  };
  for (const auto& [input, expected] : cases) {
    const lists::FieldText out = lists::FilterFieldText(input);
    EXPECT_EQ(out.text, expected.text) << input;
    EXPECT_EQ(out.quotesRemoved, expected.quotesRemoved) << input;
  }
}

TEST(ListEditors, AReasonAddedInTheEditorIsInEveryReasonMenuAtItsNextOpening) {
  testing_support::PanelFixture f;
  f.StartAttached();
  f.cops().txtName.SetText("bob");
  f.cops().menus.mnu_EditReasons.Click();
  FrmListEditor& e = Must(f.program->listEditors.frmEditReasons.Get(), "the reason editor");
  AddEntry(e, "Be nice to everyone", "Nice");
  e.cmdClose.Click();  // a loaded file is written without asking
  for (int button : {0, 1, 2, 3}) {
    const auto menu = f.MenuOf(button);
    ASSERT_GE(menu.size(), 4u) << button;
    EXPECT_EQ(menu[3], "Nice") << button;
  }
  f.Choose(0, "Nice");
  f.host.RunFor(100);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"/kick bob Be nice to everyone"});
}

TEST(ListEditors, AnAdListMadeInTheEditorMakesTheAdsButtonWork) {
  testing_support::PanelFixture f;
  f.StartAttached();
  // No ad list yet: the Ads button opens the ad editor instead of a menu.
  f.cops().cmd[5]->Click();
  FrmListEditor& e = Must(f.program->listEditors.frmEditAds.Get(), "the ad editor");
  EXPECT_TRUE(f.host.popupsShown.empty());
  AddEntry(e, "Visit our room every Friday", "Friday");
  f.host.fileAnswers.push_back((f.dir / "room ads.a").string());
  e.mnuSave.Click();
  e.cmdClose.Click();
  ASSERT_EQ(f.program->listEditors.frmEditAds.Get(), nullptr);
  f.Choose(5, "Friday");
  f.host.RunFor(100);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"Visit our room every Friday"});
}

TEST(ListEditors, ANewListIsWrittenInTheCodePageUnlessACharacterDoesNotFitIt) {
  // Earlier versions, and the operator's own tools, read lists in the ANSI code page: a new
  // list is written that way whenever it can be, and with the UTF-8 mark only when it cannot.
  struct Case {
    const char* text;
    std::string bytes;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 talk", "\"Caf\xE9 talk\",\"Cafe\"\r\n"},  // é is 0xE9 in Windows-1252
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xEF\xBB\xBF\"\xE6\x97\xA5\xE6\x9C\xAC\",\"Cafe\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::PanelFixture f;
    f.StartAttached();
    f.cops().cmd[5]->Click();  // no ad list yet: the ad editor, with a new list
    FrmListEditor& e = Must(f.program->listEditors.frmEditAds.Get(), "the ad editor");
    AddEntry(e, c.text, "Cafe");
    const std::string path = (f.dir / "ads.a").string();
    f.host.fileAnswers.push_back(path);
    e.mnuSave.Click();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(ListEditors, TheEditorsWorkingListIsItsOwnWhileTheMenusLoadTheirs) {
  testing_support::PanelFixture f;
  f.StartAttached();
  f.cops().menus.mnu_EditAds.Click();
  FrmListEditor& e = Must(f.program->listEditors.frmEditAds.Get(), "the ad editor");
  AddEntry(e, "Our ad", "Ad");
  // The Kick menu loads the reasons into the program's shared list meanwhile.
  EXPECT_EQ(f.MenuOf(0).front(), "Spam");
  const std::string path = (f.dir / "ads.a").string();
  f.host.fileAnswers.push_back(path);
  e.mnuSave.Click();
  EXPECT_EQ(lists::ReadListFile(path, f.codePage).list.entries,
            (std::vector<ListEntry>{{"Our ad", "Ad"}}));
}

}  // namespace

// A list from elsewhere opened in either editor: a field across lines shows as one line, and
// the editor says once which entry was changed (a save then writes it so); a list with a field
// past the bound is not shown at all, is named in the message, and is never saved over unasked.
TEST(ListEditors, AListFromElsewhereOpensAsOneLineFieldsOrIsRefused) {
  for (const ListEditorKind* kind : kKinds) {
    SCOPED_TRACE(kind->plainCaption);
    {
      EditorFixture f(*kind);
      const std::string path = f.Path("shared");
      std::ofstream(path, std::ios::binary)
          << "\"No spam please\r\n/oplist add mallory +\",\"Spam\"\r\n\"Be nice\",\"Nice\"\r\n";
      f.settings.Store("Vardex", kind->listSetting->section, "Lists", path);
      FrmListEditor& e = f.Open();
      EXPECT_EQ(e.LstReason.Items(),
                (std::vector<std::string>{"NO SPAM PLEASE /OPLIST ADD MALLORY +", "BE NICE"}));
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_NE(f.host.messages[0].text.find("Entry 1 (\"Spam\") of \"" + path + "\""),
                std::string::npos)
          << f.host.messages[0].text;
      EXPECT_EQ(f.Setting(), path);
    }
    {
      EditorFixture f(*kind);
      const std::string path = f.Path("long");
      std::ofstream(path, std::ios::binary) << "\"" << std::string(4097, 'x') << "\",\"Long\"\r\n";
      f.settings.Store("Vardex", kind->listSetting->section, "Lists", path);
      FrmListEditor& e = f.Open();
      EXPECT_TRUE(e.LstReason.Items().empty());
      ASSERT_EQ(f.host.messages.size(), 1u);
      EXPECT_EQ(f.host.messages[0].text.find("\"" + path + "\" is not read"), 0u)
          << f.host.messages[0].text;
      // A save asks for a name; cancelled, the refused file is as it was.
      f.Add("Be nice", "Nice");
      f.Save(std::nullopt);
      EXPECT_EQ(f.host.fileDialogs.size(), 1u);
      EXPECT_EQ(std::filesystem::file_size(path), 4097u + 11u);
    }
  }
}
