// The BlackJack remote.
#include "commands/frm_blackjack.h"

#include <string>

#include "commands/lines.h"

namespace commands {

FrmBlackJack::FrmBlackJack(ui::Host& host, roomlink::RoomLink& room,
                           std::function<void()> sendMainToTray)
    : ui::Form("frmBlackJack", "Black Jack", {0, 0, 2760, 2900}),
      Frame1(*this, "Frame1", "Game", {120, 120, 2400, 900}),
      cmdOn(Frame1, "cmdOn", "O&N", {150, 330, 1000, 400}),
      cmdOff(Frame1, "cmdOff", "&OFF", {1250, 330, 1000, 400}),
      Frame2(*this, "Frame2", "Actions", {120, 1140, 2400, 1250}),
      cmdPlay(Frame2, "cmdPlay", "PL&AY", {150, 330, 2100, 360}),
      cmdHit(Frame2, "cmdHit", "&HIT", {150, 780, 1000, 360}),
      cmdHold(Frame2, "cmdHold", "HOL&D", {1250, 780, 1000, 360}) {
  border = ui::BorderStyle::FixedToolWindow;
  minButton = false;
  const std::pair<ui::Button*, const char*> buttons[] = {{&cmdOn, lines::kBlackJackOn},
                                                         {&cmdOff, lines::kBlackJackOff},
                                                         {&cmdPlay, lines::kBlackJackPlay},
                                                         {&cmdHit, lines::kBlackJackHit},
                                                         {&cmdHold, lines::kBlackJackHold}};
  for (auto [button, line] : buttons) {
    button->onClick = [&room, text = std::string(line)] { room.SendText(text, false, true); };
  }
  onLoad = [this, &host, sendMainToTray = std::move(sendMainToTray)] {
    SetTopmost(true);
    SetBackColor(ui::kPanelGrey);
    Frame1.SetBackColor(ui::kPanelGrey);
    Frame2.SetBackColor(ui::kPanelGrey);
    // At the screen's left edge, half way down, and wholly inside the work area there.
    const ui::Point wanted{0, host.ScreenSize().height / 2};
    const std::vector<ui::Rect> areas = host.WorkAreas();
    const ui::Size size{Width(), Height()};
    const ui::Point at =
        areas.empty()
            ? wanted
            : ui::HeldInside(wanted, size,
                             ui::WorkAreaOf({wanted.x, wanted.y, size.width, size.height}, areas));
    Move(at.x, at.y);
    if (sendMainToTray) sendMainToTray();
  };
}

}  // namespace commands
