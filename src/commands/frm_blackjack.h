// frmBlackJack: the remote for the room's BlackJack game, five buttons, five fixed lines.
// Opening it parks the main window in the tray.
#pragma once

#include <functional>

#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace commands {

class FrmBlackJack : public ui::Form {
 public:
  FrmBlackJack(ui::Host& host, roomlink::RoomLink& room, std::function<void()> sendMainToTray);

  ui::Frame Frame1;
  ui::Button cmdOn, cmdOff;
  ui::Frame Frame2;
  ui::Button cmdPlay, cmdHit, cmdHold;
};

}  // namespace commands
