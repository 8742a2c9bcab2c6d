// The list editors.
#include "lists/frm_list_editor.h"

#include <algorithm>

#include "common/product.h"

namespace lists {

const ListEditorKind kReasonEditor{
    "frmEditReasons",
    "Edit Reasons",
    "Reason:",
    &setting::kReasonList,
    "Reasons Files (*.r)|*.r",
    "r",
    "Please Select A Reason First",
    "Please Select A Reason Then Click 'Edit'\r\nWhen Reason Is Edited Then Click 'Update'",
    true,
    false,
};

const ListEditorKind kAdEditor{
    "frmEditAds",
    "Edit Ads",
    "Ad:",
    &setting::kAdList,
    "Ad Files (*.a)|*.a",
    "a",
    "Please Select A Ad First",
    "Please Select An Ad Then Click 'Edit'\r\nWhen Ad Is Edited Then Click 'Update'",
    false,
    true,
};

FrmListEditor::FrmListEditor(const ListEditorKind& kind, ListEditorContext context)
    : ui::Form(kind.formName, kind.plainCaption, {0, 0, 6600, 4950}),
      LstReason(*this, "LstReason", {120, 120, 6240, 2400}),
      Label2(*this, "Label2", kind.textLabel, {120, 2670, 1140, 255}),
      txtReason(*this, "txtReason", {1320, 2640, 5040, 315}),
      Label1(*this, "Label1", "Short Name:", {120, 3090, 1140, 255}),
      txtShortName(*this, "txtShortName", {1320, 3060, 5040, 315}),
      cmdAdd(*this, "cmdAdd", "&Add", {120, 3540, 975, 375}),
      cmdEdit(*this, "cmdEdit", "&Edit", {1170, 3540, 975, 375}),
      cmdUpdate(*this, "cmdUpdate", "&Update", {2220, 3540, 975, 375}),
      cmdDelete(*this, "cmdDelete", "&Delete", {3270, 3540, 975, 375}),
      cmdClear(*this, "cmdClear", "&Clear", {4320, 3540, 975, 375}),
      // "C&lose": "&Clear" has the C.
      cmdClose(*this, "cmdClose", "C&lose", {5385, 3540, 975, 375}),
      mnuFile(*this, "mnuFile", "&File"),
      mnuNew(mnuFile, "mnuNew", "&New"),
      mnuOpen(mnuFile, "mnuOpen", "&Open"),
      mnuSave(mnuFile, "mnuSave", "&Save"),
      mnuExit(mnuFile, "mnuExit", "&Exit"),
      kind_(kind),
      context_(std::move(context)) {
  owner = &context_.mainWindow;
  maxButton = false;
  cmdClose.isCancel = true;  // Esc closes, as in any dialog
  // Enter adds what the two boxes hold: the entry just typed goes into the list, never lost to
  // a close or over a row that an Update would overwrite. A focused button takes Enter itself.
  cmdAdd.isDefault = true;
  cmdAdd.onClick = [this] { Add(); };
  cmdEdit.onClick = [this] { Edit(); };
  cmdUpdate.onClick = [this] { Update(); };
  cmdDelete.onClick = [this] { Delete(); };
  cmdClear.onClick = [this] { Clear(); };
  cmdClose.onClick = [this] { Close(); };
  mnuNew.onClick = [this] { New(); };
  mnuOpen.onClick = [this] { Open(); };
  mnuSave.onClick = [this] { Save(); };
  mnuExit.onClick = [this] { Close(); };
  FilterBox(txtReason);
  FilterBox(txtShortName);
  onQueryUnload = [this](bool& cancel) { cancel = !MayClose(); };
  onLoad = [this] {
    SetTopmost(true);
    ui::CentreOver(*this, context_.mainWindow, context_.host.WorkAreas());
    SetBackColor(ui::kPanelGrey);
    for (ui::Control* control : std::initializer_list<ui::Control*>{
             &LstReason, &txtReason, &txtShortName, &Label1, &Label2}) {
      control->SetBackColor(ui::kPanelGrey);
      control->SetForeColor(ui::Rgb(255, 255, 255));
    }
    setting::Store stored(context_.settings);
    const std::string path = stored.Text(*kind_.listSetting);
    if (!path.empty() && ReadInto(path) == ReadResult::Whole) {
      SetCaption(path);
      listFileName_ = path;
    } else if (!path.empty()) {
      // The main window's menus treat the list as not set up from now on.
      stored.Delete(*kind_.listSetting);
    }
  };
}

void FrmListEditor::FilterBox(ui::TextBox& box) {
  box.onKeyPress = [this](char32_t& key) {
    if (key != U'"') return;
    key = 0;
    context_.host.MsgBox(kRefusedCharacter, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation,
                         product::kTitle);
  };
  box.onPaste = [this](std::string& text) {
    FieldText filtered = FilterFieldText(text);
    text = std::move(filtered.text);
    if (filtered.quotesRemoved) {
      context_.host.MsgBox(kRefusedCharacter, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation,
                           product::kTitle);
    }
  };
}

void FrmListEditor::Inform(const std::string& message) {
  context_.host.MsgBox(message, ui::MsgButtons::Ok, ui::MsgIcon::Information, product::kTitle);
}

void FrmListEditor::ResetList() {
  LstReason.Clear();
  txtReason.SetText("");
  txtShortName.SetText("");
  entries_.clear();
}

FrmListEditor::ReadResult FrmListEditor::ReadInto(const std::string& path) {
  ListFile file = ReadListFile(path, context_.codePage);
  // Worded before the entries move into the editor.
  const std::string refused = RefusalMessage(file.list, path);
  const std::string changed = ChangedMessage(file.list, path);
  encoding_ = file.found ? file.encoding : kNewListEncoding;
  std::vector<std::string> rows = LstReason.Items();
  for (ListEntry& entry : file.list.entries) {
    rows.push_back(context_.codePage.UpperCase(entry.Text));
    entries_.push_back(std::move(entry));
  }
  LstReason.SetItems(std::move(rows));
  if (!file.found) return ReadResult::Missing;
  if (!refused.empty()) {
    // Nothing of it is shown, and a save never goes over it unasked.
    SetCaption(kind_.plainCaption);
    listFileName_.clear();
    context_.host.MsgBox(refused, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
    return ReadResult::Incomplete;
  }
  if (!changed.empty()) {
    context_.host.MsgBox(changed, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  }
  if (!file.list.error) return ReadResult::Whole;
  SetCaption(kind_.plainCaption);
  listFileName_.clear();
  context_.host.MsgBox("\"" + path + "\" could not be read to its end (" +
                           file.list.error->description + kOpenedIncomplete,
                       ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  return ReadResult::Incomplete;
}

void FrmListEditor::Add() {
  if (txtReason.Text().empty() || txtShortName.Text().empty()) {
    Inform("Please Fill In Both Fields");
    txtReason.SetFocus();
    return;
  }
  if (entries_.size() >= static_cast<std::size_t>(kMaxEntries)) {
    Inform("A list holds at most " + std::to_string(kMaxEntries) + " entries.");
    return;
  }
  listChanged_ = true;
  entries_.push_back({txtReason.Text(), txtShortName.Text()});
  LstReason.AddItem(context_.codePage.UpperCase(txtReason.Text()));
  txtReason.SetText("");
  txtShortName.SetText("");
}

void FrmListEditor::Edit() {
  const int row = LstReason.ListIndex();
  if (row < 0) {
    Inform(kind_.editMessage);
    return;
  }
  const ListEntry& entry = entries_[static_cast<std::size_t>(row)];
  txtReason.SetText(entry.Text);
  txtShortName.SetText(entry.ShortName);
}

void FrmListEditor::Update() {
  if (!HasFile()) listChanged_ = true;
  if (txtReason.Text().empty() || txtShortName.Text().empty()) {
    Inform("Please Fill In Both Fields");
    txtReason.SetFocus();
    return;
  }
  if (kind_.changedBeforeLookup) listChanged_ = true;
  const int row = LstReason.ListIndex();
  if (row < 0) {
    Inform(kind_.updateMessage);
    return;
  }
  entries_[static_cast<std::size_t>(row)] = {txtReason.Text(), txtShortName.Text()};
  LstReason.ReplaceItem(row, context_.codePage.UpperCase(txtReason.Text()));
  if (kind_.emptiesBoxesAfterUpdate) {
    txtReason.SetText("");
    txtShortName.SetText("");
    listChanged_ = true;
  }
}

void FrmListEditor::Delete() {
  const int row = LstReason.ListIndex();
  if (row < 0) {
    Inform("Cannot delete, list is empty");
    return;
  }
  listChanged_ = true;
  entries_[static_cast<std::size_t>(row)].Text.clear();  // never written
  LstReason.ReplaceItem(row, kDeletedRow);
}

void FrmListEditor::Clear() {
  txtReason.SetText("");
  txtShortName.SetText("");
}

void FrmListEditor::New() {
  listChanged_ = false;
  dialogFileName_.clear();
  encoding_ = kNewListEncoding;
  SetCaption(kind_.plainCaption);
  ResetList();
  txtReason.SetFocus();
}

void FrmListEditor::Open() {
  const std::optional<std::string> path = context_.host.OpenFileDialog(DialogRequest(""));
  if (!path) return;
  dialogFileName_ = *path;
  setting::Store(context_.settings).SetText(*kind_.listSetting, *path);
  SetCaption(*path);
  listFileName_ = *path;
  listChanged_ = false;
  ResetList();
  txtReason.SetFocus();
  ReadInto(*path);
}

bool FrmListEditor::Save() {
  if (!listChanged_) {
    Inform("Please Add New Data First");
    return false;
  }
  const std::optional<std::string> path =
      context_.host.SaveFileDialog(DialogRequest(dialogFileName_));
  if (!path) return false;  // the changes stay, to be saved or dropped later
  dialogFileName_ = *path;
  listFileName_ = *path;
  const std::string failure = WriteList();
  if (!failure.empty()) {
    context_.host.MsgBox(failure, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
    return false;
  }
  listChanged_ = false;
  // From now on the window edits the saved file: its caption says which, and closing writes
  // later changes back to it, as a Windows editor does after "Save As".
  SetCaption(*path);
  return true;
}

std::string FrmListEditor::WriteList() {
  const WriteResult result = WriteListFile(listFileName_, entries_, encoding_, context_.codePage);
  if (!result.ok) return result.message;
  encoding_ = result.encoding;
  setting::Store(context_.settings).SetText(*kind_.listSetting, listFileName_);
  return "";
}

bool FrmListEditor::MayClose() {
  if (!listChanged_) return true;
  if (!HasFile()) {
    const ui::MsgResult answer =
        context_.host.MsgBox("Do you want to save the new list?", ui::MsgButtons::YesNoCancel,
                             ui::MsgIcon::Question, product::kTitle);
    if (answer == ui::MsgResult::No) return true;
    return answer == ui::MsgResult::Yes && Save();
  }
  const std::string failure = WriteList();
  if (failure.empty()) {
    listChanged_ = false;
    return true;
  }
  return context_.host.MsgBox(failure + "\r\n\r\nClose the window and lose the changes?",
                              ui::MsgButtons::YesNo, ui::MsgIcon::Exclamation,
                              product::kTitle) == ui::MsgResult::Yes;
}

void FrmListEditor::Close() {
  if (MayClose()) context_.host.Unload(*this);
}

ui::FileDialogRequest FrmListEditor::DialogRequest(std::string fileName) const {
  return {kind_.filter, context_.programFolder, std::move(fileName), kind_.extension};
}

}  // namespace lists
