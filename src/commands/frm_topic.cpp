// The topic and signature windows, and the signature's switch.
#include "commands/frm_topic.h"

#include "commands/lines.h"
#include "common/product.h"
#include "common/text.h"

namespace commands {

FrmTopic::FrmTopic(ComposerContext context)
    : ComposerWindow(context, "frmTopic", "New Topic", {6300, 1950}, "&Set") {
  onLoad = [this] {
    SetTopmost(true);
    Place(false);
  };
  onActivate = [this] { txtMsg.SetFocus(); };
  Image1.onClick = [this] { OpenSite(true); };
  CmdSend.onClick = [this] { SetTopic(); };
}

void FrmTopic::SetTopic() {
  if (RefuseEmpty("Please Type Your Topic First")) return;
  // A topic that did not reach the room keeps its window open, to be set again.
  if (!Send(lines::Topic(txtMsg.Text()))) return;
  context_.host.Unload(*this);
}

Signature::Signature(platform::Settings& settings, std::string& signatureText,
                     ui::MenuItem& enableEntry, std::function<void()> openWindow)
    : settings_(settings),
      signatureText_(signatureText),
      enableEntry_(enableEntry),
      openWindow_(std::move(openWindow)) {}

std::string Signature::Read(const char* key) const {
  return settings_.Read(product::kSettingsApp, "Signature", key);
}

void Signature::Store(const char* key, const std::string& value) {
  settings_.Store(product::kSettingsApp, "Signature", key, value);
}

void Signature::Load() {
  if (Read("Enabled") == "1") {
    signatureText_ = Read("Custom");
    enableEntry_.SetChecked(true);
  }
}

void Signature::ToggleEnabled() {
  if (Read("Enabled").empty()) {
    if (openWindow_) openWindow_();
    return;
  }
  if (enableEntry_.Checked()) {
    enableEntry_.SetChecked(false);
    Store("Enabled", "0");
    signatureText_.clear();
  } else {
    Store("Enabled", "1");
    enableEntry_.SetChecked(true);
    signatureText_ = Read("Custom");
  }
}

void Signature::Save(const std::string& typed) {
  const std::string wrapped = " (" + text::TrimBlanks(typed) + ")";
  Store("Custom", wrapped);
  const std::string enabled = Read("Enabled");
  if (enabled.empty()) {
    enableEntry_.SetChecked(true);
    Store("Enabled", "1");
  }
  if (enableEntry_.Checked()) signatureText_ = wrapped;
}

std::string Signature::Unwrapped() const {
  const std::string stored = Read("Custom");
  // Without its first two characters and its last one (" (" and ")"); a value too short for
  // that (the program never writes one) shows nothing. Counted in characters, so a hand-made
  // value never shows half a character.
  std::size_t at = 0;
  std::size_t characters = 0;
  std::size_t afterSecond = 0;
  std::size_t lastStart = 0;
  while (at < stored.size()) {
    lastStart = at;
    text::NextCharacter(stored, at);
    if (++characters == 2) afterSecond = at;
  }
  if (characters < 3) return "";
  return stored.substr(afterSecond, lastStart - afterSecond);
}

FrmSignature::FrmSignature(ComposerContext context, Signature& signature)
    : ComposerWindow(context, "frmSignature", "Personnel Signature", {6300, 1950}, "&Set"),
      signature_(signature) {
  onLoad = [this] {
    SetTopmost(true);
    Place(false);
    txtMsg.SetText(signature_.Unwrapped());
  };
  onActivate = [this] { txtMsg.SetFocus(); };
  Image1.onClick = [this] { OpenSite(true); };
  CmdSend.onClick = [this] { SetSignature(); };
}

void FrmSignature::SetSignature() {
  if (RefuseEmpty("Please Type Your Signature First")) return;
  signature_.Save(txtMsg.Text());
  context_.host.Unload(*this);
}

}  // namespace commands
