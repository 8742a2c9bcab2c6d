// The four composer windows (global message, op list, topic, signature) share one shape: a
// text box, a button, the logo and two decorative rules on the panel grey, placed over the
// main window. The global message and op list windows add a choice box with its label and an
// always-on-top box, whose state and last choice they keep in the settings.
#pragma once

#include <optional>
#include <string>

#include "common/settings_table.h"
#include "platform/code_page.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace commands {

struct ComposerContext {
  ui::Host& host;
  platform::Settings& settings;
  platform::Shell& shell;
  platform::CodePage& codePage;
  roomlink::RoomLink& room;
  ui::Form& mainWindow;
  ui::TextBox& txtName;  // the main window's nick box
};

class ComposerWindow : public ui::Form {
 public:
  ComposerWindow(ComposerContext context, std::string name, std::string caption, ui::Size size,
                 std::string sendCaption);

  ui::TextBox txtMsg;
  ui::Button CmdSend;
  ui::Image Image1;
  ui::Label Shape1, Shape2;  // thin light rules above and below the text box

 protected:
  // The window's own message for an empty text box, then the focus back in the box. True
  // when the box was empty.
  bool RefuseEmpty(const std::string& message);
  // Types `line` into the room; false when the room did not take it (no room, a client that
  // did not answer), so the window keeps what the operator wrote.
  bool Send(const std::string& line);
  // Places the window over the main window, inside the work area (ui::PlaceOver), and
  // paints it.
  void Place();
  // The logo opens the maker's site; the window minimises itself before or after.
  void OpenSite(bool minimiseFirst);

  ComposerContext context_;
};

// A composer with a choice box (cobSendTo, labelled lblSendTo) and an always-on-top box, both
// kept in the window's own settings.
class ChoiceComposer : public ComposerWindow {
 public:
  ChoiceComposer(ComposerContext context, std::string name, std::string caption,
                 std::string sendCaption, const setting::Key<setting::Switch>& onTopSetting,
                 std::string choiceLabel, const setting::Key<setting::Text>& choiceSetting);

  ui::Label lblSendTo;
  ui::ComboBox cobSendTo;
  ui::CheckBox ckAlwaysOnTop;

  // The stored always-on-top value: "1" ticks the box and pins the window; "0" leaves both
  // alone; nothing stored ticks the box (which pins the window and stores "1"); anything else
  // leaves both alone. True only for "1".
  bool ReadAlwaysOnTop();

 protected:
  // The loading steps up to the filled choice box, its first item selected.
  void LoadChoices(const char* const* items, int count);
  void StoreChoice(const std::string& choice);

 private:
  const setting::Key<setting::Switch>& onTopSetting_;
  const setting::Key<setting::Text>& choiceSetting_;  // the last choice
};

}  // namespace commands
