// The composer windows' openers and the signature's switch: "&Global Msg" and the "&G Msg"
// button, both "Op &List Options" entries, "&Set Topic", "Edit &Signature" and
// "E&nable Signature". Each window is modeless, one at a time; opening an open one brings it
// forward.
#pragma once

#include "app/frm_cops.h"
#include "app/services.h"
#include "commands/composer_window.h"
#include "commands/frm_global.h"
#include "commands/frm_topic.h"
#include "roomlink/room_link.h"
#include "ui/window_slot.h"

namespace app {

class Composers {
 public:
  Composers(FrmCops& cops, const Services& services, SharedValues& values,
            roomlink::RoomLink& room);

  void OpenGlobal();
  void OpenOpList();
  void OpenTopic();
  void OpenSignature();

  ui::WindowSlot<commands::FrmGlobal> frmGlobal;
  ui::WindowSlot<commands::FrmOpLlist> frmOpLlist;
  ui::WindowSlot<commands::FrmTopic> frmTopic;
  ui::WindowSlot<commands::FrmSignature> frmSignature;
  commands::Signature signature;

 private:
  template <typename Window, typename... Extra>
  void Open(ui::WindowSlot<Window>& slot, Extra&... extra);

  commands::ComposerContext context_;
};

}  // namespace app
