// The list editors' wiring.
#include "app/list_editors.h"

namespace app {

ListEditors::ListEditors(FrmCops& cops, const Services& services)
    : frmEditReasons(services.host), frmEditAds(services.host), cops_(cops), services_(services) {
  cops_.menus.mnu_EditAds.onClick = [this] { OpenAds(); };
  cops_.menus.mnu_EditReasons.onClick = [this] { OpenReasons(); };
}

lists::FrmListEditor& ListEditors::Open(ui::WindowSlot<lists::FrmListEditor>& slot,
                                        const lists::ListEditorKind& kind) {
  lists::FrmListEditor& editor = slot.Open([this, &kind] {
    return std::make_unique<lists::FrmListEditor>(
        kind, lists::ListEditorContext{services_.host, services_.settings, services_.codePage,
                                       cops_, services_.processes.ProgramFolder()});
  });
  services_.host.Show(editor);
  return editor;
}

lists::FrmListEditor& ListEditors::OpenReasons() { return Open(frmEditReasons, lists::kReasonEditor); }
lists::FrmListEditor& ListEditors::OpenAds() { return Open(frmEditAds, lists::kAdEditor); }

void ListEditors::KeepChanges() {
  for (auto* slot : {&frmEditReasons, &frmEditAds}) {
    if (lists::FrmListEditor* editor = slot->Get()) editor->MayClose();
  }
}

bool ListEditors::CloseAll() {
  for (auto* slot : {&frmEditReasons, &frmEditAds}) {
    if (lists::FrmListEditor* editor = slot->Get()) {
      if (!editor->MayClose()) return false;
      services_.host.Unload(*editor);
    }
  }
  return true;
}

}  // namespace app
