// The upgrade check. The setting "Check"/"Version" is "0" (off), "1" (on) or anything else,
// empty on a first run, which counts as on. The check mark goes on as the check starts: the
// operator sees at once that it is switched on, and the upgrade window, which is modal, keeps
// the menu out of reach until it closes anyway.
#include "upgrade/upgrade_check.h"

#include <memory>
#include <optional>
#include <utility>

#include "common/product.h"
#include "common/settings_table.h"
#include "upgrade/version_page.h"
#include "upgrade/web_links.h"

namespace upgrade {

namespace {}  // namespace

UpgradeCheck::UpgradeCheck(UpgradeContext context)
    : frmUpgrade(context.host), c_(std::move(context)) {
  c_.mnuCheckNew.onClick = [this] { ToggleCheckNew(); };
}

UpgradeCheck::~UpgradeCheck() { Stop(); }

bool UpgradeCheck::On() const { return setting::Store(c_.settings).On(setting::kCheckVersion); }

std::string UpgradeCheck::Site() const {
  return web_links::MakerSite(setting::Store(c_.settings).Text(setting::kSite));
}

void UpgradeCheck::AtStartup() {
  if (!On()) {
    c_.mnuCheckNew.SetChecked(false);
    return;
  }
  c_.mnuCheckNew.SetChecked(true);
  CheckForUpgrade([this](bool newer) {
    if (newer) ShowUpgrade();
  });
}

void UpgradeCheck::CheckForUpgrade(std::function<void(bool newer)> done) {
  if (stopped_ || !On()) return;
  c_.http.Get(Site() + web_links::kVersionPage, kTimeoutMs, kPageBytes,
              [this, done = std::move(done)](std::optional<std::string> body) {
                if (stopped_) return;
                std::optional<Announcement> announced;
                if (body) announced = ReadVersionPage(c_.codePage.ToUtf8(*body));
                if (announced) c_.NewVersion = announced->text;
                if (done) done(AnnouncesNewer(announced));
              });
}

void UpgradeCheck::ToggleCheckNew() {
  // The mark shows what was stored.
  c_.mnuCheckNew.SetChecked(setting::Store(c_.settings).SetOn(setting::kCheckVersion, !On()));
}

void UpgradeCheck::Stop() {
  stopped_ = true;
  c_.http.Cancel();
}

void UpgradeCheck::ShowUpgrade() {
  const std::string site = Site();
  auto& window = frmUpgrade.Open([this, &site] {
    return std::make_unique<FrmUpgrade>(c_.host, c_.shell, c_.mainWindow, c_.NewVersion,
                                        UpgradePages{site + web_links::kDownloadPage},
                                        c_.endProgram);
  });
  c_.host.Show(window, true);
}

}  // namespace upgrade
