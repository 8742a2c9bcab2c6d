// The upgrade window: topmost, over the main window and inside the work area. "&Get It Now"
// hands the download page to the operator's default browser and ends Tavik (so the new version
// can be installed over it); when no browser came up it says so, shows the page's address and
// puts it on the clipboard, and Tavik carries on.
#include "upgrade/frm_upgrade.h"

#include <utility>

#include "common/product.h"

namespace upgrade {

std::string NoBrowserMessage(const UpgradePages& pages) {
  return "The download page could not be opened in a browser.\r\nPlease Visit " + pages.download +
         "\r\n(The address is on the clipboard.)";
}

std::string UpgradeLabel(const std::string& newVersion) {
  return "A Newer Version Of Tavik Is\r\nAvailable. Ver " + newVersion;
}

FrmUpgrade::FrmUpgrade(ui::Host& host, platform::Shell& shell, ui::Form& mainWindow,
                       const std::string& newVersion, UpgradePages pages,
                       std::function<void()> endProgram)
    : ui::Form("frmUpgrade", "Tavik Upgrade Available", {0, 0, 5310, 2220}),
      Image1(*this, "Image1", "logo1", {150, 150, 900, 900}),
      Image2(*this, "Image2", "logo2", {4170, 150, 900, 900}),
      lblUpgrade(*this, "lblUpgrade", "", {1170, 300, 2880, 600}),
      cmdGet(*this, "cmdGet", "&Get It Now", {450, 1320, 2010, 420}),
      Command1(*this, "Command1", "Get It &Later", {2760, 1320, 2010, 420}) {
  owner = &mainWindow;
  border = ui::BorderStyle::FixedDialog;
  minButton = false;
  showInTaskbar = false;
  SetBackColor(ui::kPanelGrey);
  for (ui::Control* control : Controls()) control->SetBackColor(ui::kPanelGrey);
  Image1.stretch = true;
  Image2.stretch = true;
  lblUpgrade.alignment = ui::Alignment::Center;
  Command1.isCancel = true;  // Esc is "later", never "now"
  onLoad = [this, &host, &mainWindow, newVersion] {
    SetTopmost(true);
    ui::CentreOver(*this, mainWindow, host.WorkAreas());
    lblUpgrade.SetCaption(UpgradeLabel(newVersion));
  };
  cmdGet.onClick = [this, &host, &shell, pages = std::move(pages),
                    endProgram = std::move(endProgram)] {
    if (leaving_) return;  // a second click that the pending events below would run
    leaving_ = true;
    if (!shell.OpenAddress(pages.download)) {
      // Ending now would leave the operator with neither the page nor Tavik.
      host.SetClipboardText(pages.download);
      host.MsgBox(NoBrowserMessage(pages), ui::MsgButtons::Ok, ui::MsgIcon::Exclamation,
                  product::kTitle);
      host.Unload(*this);
      return;
    }
    host.DoEvents();
    host.Unload(*this);
    if (endProgram) endProgram();
  };
  Command1.onClick = [this, &host] { host.Unload(*this); };
}

}  // namespace upgrade
