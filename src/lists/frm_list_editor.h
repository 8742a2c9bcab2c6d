// The reason list editor (frmEditReasons) and the ad list editor (frmEditAds): one window in
// two configurations. Each edits one list file at a time in a working copy of its own, shows
// its entries in capitals, and writes the file on Save or when the window closes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_file.h"
#include "platform/code_page.h"
#include "platform/settings.h"
#include "ui/control.h"
#include "common/settings_table.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/menu.h"

namespace lists {

// What tells the two editors apart.
struct ListEditorKind {
  const char* formName;
  const char* plainCaption;  // the caption while no file is loaded
  const char* textLabel;
  const setting::Key<setting::Text>* listSetting;  // the setting that names the current file
  const char* filter;
  const char* extension;  // added to a name typed without one in the save dialog
  const char* editMessage;
  const char* updateMessage;
  bool emptiesBoxesAfterUpdate;  // the reason editor's Update ends with empty boxes
  bool changedBeforeLookup;      // the ad editor's Update counts as a change before its checks
};
extern const ListEditorKind kReasonEditor;
extern const ListEditorKind kAdEditor;

inline constexpr char kDeletedRow[] = "*****DELETED*****";
inline constexpr char kRefusedCharacter[] = "Tavik cannot accept this character";
// After the file's name and the failure: what the editor then shows and keeps.
inline constexpr char kOpenedIncomplete[] =
    "). The entries read before that are shown as a new list: they go back to a file only when "
    "you save them under a name.";

struct ListEditorContext {
  ui::Host& host;
  platform::Settings& settings;
  platform::CodePage& codePage;
  const ui::Form& mainWindow;
  std::string programFolder;  // where the file dialogs open
};

class FrmListEditor : public ui::Form {
 public:
  FrmListEditor(const ListEditorKind& kind, ListEditorContext context);

  ui::ListBox LstReason;
  ui::Label Label2;
  ui::TextBox txtReason;
  ui::Label Label1;
  ui::TextBox txtShortName;
  ui::Button cmdAdd, cmdEdit, cmdUpdate, cmdDelete, cmdClear, cmdClose;
  ui::MenuItem mnuFile, mnuNew, mnuOpen, mnuSave, mnuExit;

  void Add();
  void Edit();
  void Update();
  void Delete();
  void Clear();
  void New();
  void Open();
  // Asks for a file name and writes the list there; true when it was written.
  bool Save();
  // What closing needs first: the changes written, or the operator's choice to drop them.
  // False keeps the window open.
  bool MayClose();
  // Close, Exit: closes the window when MayClose allows it.
  void Close();

  const ListEditorKind& Kind() const { return kind_; }
  const std::vector<ListEntry>& Entries() const { return entries_; }
  bool ListChanged() const { return listChanged_; }
  const std::string& ListFileName() const { return listFileName_; }

 private:
  bool HasFile() const { return Caption() != kind_.plainCaption; }
  void Inform(const std::string& message);
  void ResetList();
  enum class ReadResult { Whole, Missing, Incomplete };
  // Reads `path` into the rows. A file read only in part says so to the operator and leaves
  // the window on a new list of those rows, so they never go back over the file unless the
  // operator saves them under a name.
  ReadResult ReadInto(const std::string& path);
  // Writes the working list to ListFileName and points the setting at it; empty when that
  // worked, else what went wrong.
  std::string WriteList();
  ui::FileDialogRequest DialogRequest(std::string fileName) const;
  void FilterBox(ui::TextBox& box);

  const ListEditorKind& kind_;
  ListEditorContext context_;
  std::vector<ListEntry> entries_;  // row i is entry i
  bool listChanged_ = false;
  std::string listFileName_;
  std::string dialogFileName_;  // what the save dialog proposes
  Encoding encoding_ = kNewListEncoding;
};

}  // namespace lists
