// frmCops, the main window: the control panel with the nick box, the logo, the menus and the
// four timers. It lives from start to end of the program.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/cops_menus.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace app {

class Program;

class FrmCops : public ui::Form {
 public:
  explicit FrmCops(Program& program);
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

  ui::Timer CheckForName;
  ui::Timer TimerWink;
  ui::Timer Kicker;
  ui::Timer banban;

  CopsMenus menus;

  // Animation state of the logo.
  int WinkElapsed = 0;
  bool WinkShown = false;

  // Start-up steps and the window-level preferences.
  void FormLoad();
  void FormActivate();
  void Shutdown();
  void ToggleAlwaysOnTop();
  void ChooseButtonColor();
  void ChoosePunishTime(int index);
  void ChooseBanMode(int index);
  void ApplyButtonColor(ui::Color color);
  void WinkTick();
  // The four reason submenus, in the order kick, punish, warn, ban.
  void LoadReasonMenus();
  // The first ticked ban mode, -1 when none is.
  int BanMode() const;
  // Opens the ban list window in `mode`, its input set to `input` when given.
  void OpenBanWindow(const char* mode, const std::string* input);

 private:
  void PlaceWindow();
  void PopupAtMiddle(ui::MenuItem& menu);
  void WireControlPanel();
  void WireFileMenu();
  void OpenWebPage(const char* address);

  Program& program_;
  std::array<std::function<void()>, 4> reasonLoaders_;  // by button: kick, punish, ban, warn
  bool activated_ = false;
  ui::Color lastColor_ = 0;  // the colour dialog opens on the colour chosen last in this run
};

// A stored whole number of twips, or nothing when the text is not one.
std::optional<int> ParseWholeNumber(const std::string& text);

}  // namespace app
