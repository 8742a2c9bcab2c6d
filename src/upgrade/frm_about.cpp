// The About window: topmost, over the main window and inside the work area; "&Ok" (Enter or Esc)
// closes it, the donation label (clicked, or reached by Tab and pressed with Enter or Space)
// opens the donation page and closes the window.
#include "upgrade/frm_about.h"

#include <algorithm>

#include "common/version.h"
#include "upgrade/web_links.h"

namespace upgrade {

namespace {
constexpr int kRoleLeft = 150, kNamesLeft = 1950, kRowTop = 300, kRow = 330;
ui::Rect Role(int row) { return {kRoleLeft, kRowTop + row * kRow, 1750, 255}; }
ui::Rect Names(int row, int lines = 1) {
  return {kNamesLeft, kRowTop + row * kRow, 2250, 255 * lines};
}
}  // namespace

FrmAbout::FrmAbout(ui::Host& host, platform::Shell& shell, ui::Form& mainWindow)
    : ui::Form("frmAbout", "About Tavik", {0, 0, 4800, 4800}),
      Label1(*this, "Label1", "TAVIK VER " TAVIK_VERSION, {1200, 150, 3300, 375}),
      imgTavik(*this, "imgTavik", "logo1", {150, 120, 900, 900}),
      Frame1(*this, "Frame1", "Development Team", {150, 1140, 4380, 2250}),
      lblDesigner(Frame1, "lblDesigner", "Designer:", Role(0)),
      lblDesignerNames(Frame1, "lblDesignerNames", "Mira Voss", Names(0)),
      lblProgrammer(Frame1, "lblProgrammer", "Programmer:", Role(1)),
      lblProgrammerNames(Frame1, "lblProgrammerNames", "The Tavik team", Names(1)),
      lblGraphics(Frame1, "lblGraphics", "Graphics Designer:", Role(2)),
      lblGraphicsNames(Frame1, "lblGraphicsNames", "Ansel Reyes", Names(2)),
      lblTester(Frame1, "lblTester", "Beta Tester:", Role(3)),
      lblTesterNames(Frame1, "lblTesterNames", "The room operators", Names(3)),
      lblThanks(Frame1, "lblThanks", "Special Thanks To:", Role(4)),
      // Two lines' room: a wide face wraps it.
      lblThanksNames(Frame1, "lblThanksNames", "Everyone who reported a bug", Names(4, 2)),
      Label8(*this, "Label8", "&Ok", {3600, 3600, 900, 375}),
      lblDonation(*this, "lblDonation", "", {150, 3540, 3300, 800}) {
  owner = &mainWindow;
  border = ui::BorderStyle::FixedDialog;
  minButton = false;
  showInTaskbar = false;
  SetBackColor(ui::kPanelGrey);
  for (ui::Control* control : Controls()) control->SetBackColor(ui::kPanelGrey);
  for (ui::Control* control : Frame1.Controls()) control->SetBackColor(ui::kPanelGrey);
  Label8.isDefault = true;
  Label8.isCancel = true;
  lblDonation.underline = true;
  lblDonation.alignment = ui::Alignment::Center;
  lblDonation.SetMousePointer(ui::Cursor::Custom);
  // After "&Ok" for Tab, which has the focus first, so Enter still closes the window.
  lblDonation.tabStop = true;
  onLoad = [this, &host, &mainWindow] {
    SetTopmost(true);
    ui::CentreOver(*this, mainWindow, host.WorkAreas());
    lblDonation.SetCaption(
        "Make A Donation To Tavik's\r\nDeveloper For His Hard Work.\r\n[Click Here]");
  };
  Label8.onClick = [this, &host] { host.Unload(*this); };
  lblDonation.onClick = [this, &host, &shell, &mainWindow] {
    shell.OpenAddress(web_links::kDonation);
    host.Unload(*this);
    mainWindow.SetWindowState(ui::WindowState::Minimized);
  };
}

}  // namespace upgrade
