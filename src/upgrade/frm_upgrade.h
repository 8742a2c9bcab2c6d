// frmUpgrade: a newer version is out; fetch it now (which ends the program) or later.
#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace upgrade {

struct UpgradePages {
  std::string download;  // opened by "&Get It Now", named when it cannot be
};

class FrmUpgrade : public ui::Form {
 public:
  // `endProgram` ends Tavik the way Exit does.
  FrmUpgrade(ui::Host& host, platform::Shell& shell, ui::Form& mainWindow,
             const std::string& newVersion, UpgradePages pages, std::function<void()> endProgram);

  ui::Image Image1, Image2;
  ui::Label lblUpgrade;
  ui::Button cmdGet, Command1;

 private:
  bool leaving_ = false;
};

// The label's two lines for `newVersion`.
std::string UpgradeLabel(const std::string& newVersion);
// What "&Get It Now" says when no browser could be started: the download page's address, which
// it puts on the clipboard.
std::string NoBrowserMessage(const UpgradePages& pages);

}  // namespace upgrade
