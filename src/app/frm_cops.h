// frmCops, the main window: the control panel with the nick box, the logo, the menus and the
// four timers. It lives from start to end of the program. It handles its own preferences
// (always on top, button colour, punish time, ban mode), the logo animation, the start-up
// steps that set it up and the shutdown; the subsystems built after it attach their handlers
// to its controls, menus and timers.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/cops_menus.h"
#include "app/services.h"
#include "hotkeys/trigger.h"
#include "roomlink/desktop_watch.h"
#include "roomlink/watching.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace app {

inline constexpr const char* kPunishTimeTexts[9] = {
    " hour", " 2 hours", " 4 hours", " 6 hours", " 12 hours", "", " day", " 2 days", " 3 days"};
inline constexpr int kPunishTimeSeparator = 5;
// The first activation's slower work waits this long: its timer's tick follows the first paint.
inline constexpr int kFirstShownMs = 1;

class FrmCops : public ui::Form {
 public:
  FrmCops(const Services& services, SharedValues& values);
  ~FrmCops() override;

  // Controls, in tab order.
  ui::Image Image2;
  ui::Image wink;
  ui::Label Label1;
  ui::TextBox txtName;
  ui::Frame frControl;
  std::array<std::unique_ptr<ui::Button>, 7> cmd;
  ui::Button CmdUnpunish;
  ui::Image imgMic, imgWave, imgHold, imgX;
  ui::Label lblBlend;
  ui::Label Line1;
  ui::Image Image1;
  // The attached room, the nick's history, the last line's outcome.
  ui::StatusBar status;

  ui::Timer CheckForName;
  ui::Timer TimerWink;
  ui::Timer Kicker;
  ui::Timer banban;
  // Runs the first activation's slower work once, after the window has been drawn.
  ui::Timer FirstShown;
  // The hotkeys' half second after one fired (hotkeys::Trigger), and the key-state reading that
  // stands in for input events while a program of higher rights has the focus
  // (roomlink::DesktopWatch).
  ui::Timer HotkeyLatch;
  ui::Timer KeyState;
  // Whether Tavik watches the desktop: CheckForName runs exactly while it does.
  roomlink::Watching watching;

  CopsMenus menus;

  // Animation state of the logo.
  int WinkElapsed = 0;
  bool WinkShown = false;

  // Start-up steps from always-on-top to the button colours, in their order.
  void FormLoad();
  // The first activation applies the personnel caption and starts FirstShown; later ones do
  // nothing.
  void FormActivate();
  // Raised once, after the window's first paint (FirstShown's tick).
  std::function<void()> onFirstShown;
  // Raised by every close request (Exit, the close box, the end of the session): true when
  // the program ended, false when it goes on (the window then stays).
  std::function<bool()> onClose;
  bool RaiseClose();
  // The logo's animation, once.
  void StartLogo();
  // The window's position, for the next start.
  void StorePosition();
  void ToggleAlwaysOnTop();
  void ChooseButtonColor();
  void ChoosePunishTime(int index);
  void ChooseBanMode(int index);
  void ApplyButtonColor(ui::Color color);
  void WinkTick();
  // The ban mode: 0 ban ip, 1 ban nick, 2 ban nick and ip; its menu's marks show it.
  int BanMode() const;
  // Pops `menu` up at the middle of the window, centred on that point.
  void PopupAtMiddle(ui::MenuItem& menu);
  // Minimises the window and opens a page of the maker's site.
  void OpenWebPage(const char* address);

 private:
  void PlaceWindow();
  void ShowBanMode();

  Services services_;
  SharedValues& values_;
  bool activated_ = false;
  int banMode_ = 2;
  ui::Color lastColor_ = 0;  // the colour dialog opens on the colour chosen last in this run
};

}  // namespace app
