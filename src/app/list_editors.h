// The reason and ad list editors' openers: "&Edit Ads", "Edit &Reasons", "[ADD REASONS]" and
// the Ads button when no ad list is set up. Each editor is modeless, one at a time. Before the
// program ends, an open editor is closed the way its own Close button does, so unsaved changes
// are written or given up only by the operator's choice.
#pragma once

#include "app/frm_cops.h"
#include "app/services.h"
#include "lists/frm_list_editor.h"
#include "ui/window_slot.h"

namespace app {

class ListEditors {
 public:
  ListEditors(FrmCops& cops, const Services& services);

  lists::FrmListEditor& OpenReasons();
  lists::FrmListEditor& OpenAds();
  // True when every open editor has closed (false: the operator kept one open).
  bool CloseAll();
  // What closing them would write, written, and the windows left open: a list with a file is
  // written, the operator is asked about a new one.
  void KeepChanges();

  ui::WindowSlot<lists::FrmListEditor> frmEditReasons;
  ui::WindowSlot<lists::FrmListEditor> frmEditAds;

 private:
  lists::FrmListEditor& Open(ui::WindowSlot<lists::FrmListEditor>& slot,
                             const lists::ListEditorKind& kind);

  FrmCops& cops_;
  Services services_;
};

}  // namespace app
