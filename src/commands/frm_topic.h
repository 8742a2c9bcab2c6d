// frmTopic sets the room topic; frmSignature edits the signature that kick lines carry. Both
// close after a successful Set. The signature's on/off switch is the main window's
// "E&nable Signature" entry, driven by Signature.
#pragma once

#include <functional>
#include <string>

#include "commands/composer_window.h"
#include "platform/settings.h"
#include "ui/menu.h"

namespace commands {

class FrmTopic : public ComposerWindow {
 public:
  explicit FrmTopic(ComposerContext context);
  void SetTopic();
};

// The signature: its stored text (" (" + signature + ")"), whether it is switched on, and the
// program-wide SignatureText that kick lines append (empty while it is off).
class Signature {
 public:
  Signature(platform::Settings& settings, std::string& signatureText, ui::MenuItem& enableEntry,
            std::function<void()> openWindow);

  // Start-up: a signature switched on is active and its entry ticked.
  void Load();
  // "E&nable Signature": before any signature was set up it opens the signature window;
  // afterwards it switches the signature off and on.
  void ToggleEnabled();
  // Stores a signature typed in the window. Saved while switched off, it stays off; the first
  // signature ever saved switches it on.
  void Save(const std::string& typed);
  // The stored signature without its wrapping, as the window shows it.
  std::string Unwrapped() const;

 private:
  // The mark and the signature the lines carry, for the switch `on`.
  void Show(bool on);

  platform::Settings& settings_;
  std::string& signatureText_;
  ui::MenuItem& enableEntry_;
  std::function<void()> openWindow_;
};

class FrmSignature : public ComposerWindow {
 public:
  FrmSignature(ComposerContext context, Signature& signature);
  void SetSignature();

 private:
  Signature& signature_;
};

}  // namespace commands
