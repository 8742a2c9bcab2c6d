// The composer windows' wiring.
#include "app/composers.h"

namespace app {

Composers::Composers(FrmCops& cops, const Services& services, SharedValues& values,
                     roomlink::RoomLink& room)
    : frmGlobal(services.host),
      frmOpLlist(services.host),
      frmTopic(services.host),
      frmSignature(services.host),
      signature(services.settings, values.SignatureText, cops.menus.MnuEnableSignature,
                [this] { OpenSignature(); }),
      context_{services.host, services.settings, services.shell, services.codePage, room,
               cops, cops.txtName} {
  CopsMenus& m = cops.menus;
  m.mnuGlobal_.onClick = [this] { OpenGlobal(); };
  cops.cmd[6]->onClick = [this] { OpenGlobal(); };
  m.adv.mnu_OpLists.onClick = [this] { OpenOpList(); };
  m.advCopy.mnu_OpLists.onClick = [this] { OpenOpList(); };
  m.mnuTopic.onClick = [this] { OpenTopic(); };
  m.Mnusignature.onClick = [this] { OpenSignature(); };
  m.MnuEnableSignature.onClick = [this] { signature.ToggleEnabled(); };
}

template <typename Window, typename... Extra>
void Composers::Open(ui::WindowSlot<Window>& slot, Extra&... extra) {
  Window& window =
      slot.Open([this, &extra...] { return std::make_unique<Window>(context_, extra...); });
  context_.host.Show(window);
}

void Composers::OpenGlobal() { Open(frmGlobal); }
void Composers::OpenOpList() { Open(frmOpLlist); }
void Composers::OpenTopic() { Open(frmTopic); }
void Composers::OpenSignature() { Open(frmSignature, signature); }

}  // namespace app
