// The upgrade check at start-up and its menu entry "&Check Ver @ Startup". The version page is
// fetched in the background: the windows answer while it comes, and the upgrade window appears
// when (and only when) a newer version is announced. Closing Tavik meanwhile drops the fetch.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/code_page.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/menu.h"
#include "ui/window_slot.h"
#include "upgrade/frm_upgrade.h"

namespace upgrade {

struct UpgradeContext {
  ui::Host& host;
  platform::Settings& settings;
  platform::Http& http;
  platform::CodePage& codePage;
  platform::Shell& shell;
  ui::Form& mainWindow;
  ui::MenuItem& mnuCheckNew;
  std::string& NewVersion;  // the number the page announced, as it wrote it
  std::function<void()> endProgram;
};

class UpgradeCheck {
 public:
  // A page that has not come in full by then counts as no page.
  static constexpr unsigned kTimeoutMs = 10000;
  // The page's start is all that is read; more is not kept.
  static constexpr std::size_t kPageBytes = 4096;

  explicit UpgradeCheck(UpgradeContext context);
  ~UpgradeCheck();
  UpgradeCheck(const UpgradeCheck&) = delete;
  UpgradeCheck& operator=(const UpgradeCheck&) = delete;

  // At the main window's first activation: the check mark from the setting, and the check
  // unless it is switched off.
  void AtStartup();
  // Asks the site for its newest version, unless the check is switched off. `done` runs once,
  // later, with true when a version newer than this one is announced (every failure is false,
  // quietly); it does not run when the program ends first or the setting is "0".
  void CheckForUpgrade(std::function<void(bool newer)> done);
  // The menu entry: switches the check at the next start on or off; runs no check.
  void ToggleCheckNew();
  // The program is ending: a pending fetch is dropped and nothing more is shown.
  void Stop();

  ui::WindowSlot<FrmUpgrade> frmUpgrade;

 private:
  // "Check"/"Version": anything but "0" (nothing stored too) is on.
  bool On() const;
  std::string Site() const;
  void ShowUpgrade();

  UpgradeContext c_;
  bool stopped_ = false;
};

}  // namespace upgrade
