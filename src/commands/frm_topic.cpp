// The topic and signature windows, and the signature's switch.
#include "commands/frm_topic.h"

#include "commands/lines.h"
#include "common/product.h"
#include "common/settings_table.h"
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

void Signature::Show(bool on) {
  enableEntry_.SetChecked(on);
  // Stored text may have been edited by hand: the kick lines it ends stay one line each.
  signatureText_ =
      on ? text::OneLine(setting::Store(settings_).Text(setting::kSignatureCustom)) : "";
}

void Signature::Load() {
  if (setting::Store(settings_).On(setting::kSignatureEnabled)) Show(true);
}

void Signature::ToggleEnabled() {
  setting::Store stored(settings_);
  if (stored.Absent(setting::kSignatureEnabled)) {
    if (openWindow_) openWindow_();
    return;
  }
  // The mark, and the signature the lines carry, are what was stored.
  Show(stored.SetOn(setting::kSignatureEnabled, !stored.On(setting::kSignatureEnabled)));
}

void Signature::Save(const std::string& typed) {
  setting::Store stored(settings_);
  const std::string wrapped = " (" + text::TrimBlanks(typed) + ")";
  stored.SetText(setting::kSignatureCustom, wrapped);
  // The first signature switches it on; one saved while it is off leaves it off.
  if (stored.Absent(setting::kSignatureEnabled)) stored.SetOn(setting::kSignatureEnabled, true);
  Show(stored.On(setting::kSignatureEnabled));
}

std::string Signature::Unwrapped() const {
  const std::string stored = setting::Store(settings_).Text(setting::kSignatureCustom);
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
