// frmGlobal, a message to the friends, ops and/or owners of the room as a server private
// message, and frmOpLlist, an op list or friend command on one nick. Both stay open for the
// next line and remember the last choice.
#pragma once

#include <optional>
#include <string>

#include "commands/composer_window.h"
#include "commands/lines.h"

namespace commands {

// The audience of a choice box text; nothing for a text that is not one of the items.
std::optional<lines::GlobalAudience> AudienceOf(const std::string& choice);
// The op list window's line for a choice box text and a trimmed nick; empty for a text that
// is not one of the items.
std::string OpListLine(const std::string& choice, const std::string& nick);

class FrmGlobal : public ChoiceComposer {
 public:
  explicit FrmGlobal(ComposerContext context);
  void SendMessage();
};

class FrmOpLlist : public ChoiceComposer {
 public:
  explicit FrmOpLlist(ComposerContext context);
  void SendCommand();
};

}  // namespace commands
