// The composer windows' common parts.
#include "commands/composer_window.h"

#include <algorithm>

#include "common/product.h"
#include "common/text.h"
#include "upgrade/web_links.h"

namespace commands {

ComposerWindow::ComposerWindow(ComposerContext context, std::string name, std::string caption,
                               ui::Size size, std::string sendCaption)
    : ui::Form(std::move(name), std::move(caption), {0, 0, size.width, size.height}),
      txtMsg(*this, "txtMsg", {1140, size.height - 1560, size.width - 1410, 315}),
      CmdSend(*this, "CmdSend", std::move(sendCaption),
              {size.width - 1500, size.height - 1080, 1230, 375}),
      Image1(*this, "Image1", "logo1", {120, 120, 900, 900}),
      Shape1(*this, "Shape1", "", {1080, size.height - 1710, size.width - 1230, 15}),
      Shape2(*this, "Shape2", "", {1080, size.height - 1170, size.width - 1230, 15}),
      context_(context) {
  border = ui::BorderStyle::FixedSingle;
  maxButton = false;
  CmdSend.isDefault = true;
  Image1.stretch = true;
  Image1.SetMousePointer(ui::Cursor::Custom);
}

bool ComposerWindow::RefuseEmpty(const std::string& message) {
  if (!txtMsg.Text().empty()) return false;
  context_.host.MsgBox(message, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
  txtMsg.SetFocus();
  return true;
}

bool ComposerWindow::Send(const std::string& line) {
  return context_.room.SendText(line, false, true) != roomlink::Sent::NotTaken;
}

void ComposerWindow::Place(bool keepOnScreen) {
  ui::CentreOver(*this, context_.mainWindow, keepOnScreen);
  SetBackColor(ui::kPanelGrey);
}

void ComposerWindow::OpenSite(bool minimiseFirst) {
  if (minimiseFirst) SetWindowState(ui::WindowState::Minimized);
  context_.shell.OpenAddress(web_links::kMakerSite);
  if (!minimiseFirst) SetWindowState(ui::WindowState::Minimized);
}

ChoiceComposer::ChoiceComposer(ComposerContext context, std::string name, std::string caption,
                               std::string sendCaption, const setting::Key& onTopSetting,
                               std::string choiceLabel, const setting::Key& choiceSetting)
    : ComposerWindow(context, std::move(name), std::move(caption), {6300, 2430},
                     std::move(sendCaption)),
      lblSendTo(*this, "lblSendTo", std::move(choiceLabel), {1140, 180, 900, 255}),
      cobSendTo(*this, "cobSendTo", {2070, 120, 2280, 315}, ui::ComboBox::Style::DropDownCombo),
      ckAlwaysOnTop(*this, "ckAlwaysOnTop", "&Always On Top", {4440, 150, 1710, 255}),
      onTopSetting_(onTopSetting),
      choiceSetting_(choiceSetting) {
  ckAlwaysOnTop.onClick = [this] {
    // The window and the box show what was stored: a write that fails takes the tick back.
    const bool on = setting::Store(context_.settings).SetOn(onTopSetting_, ckAlwaysOnTop.Value());
    SetTopmost(on);
    if (on != ckAlwaysOnTop.Value()) ckAlwaysOnTop.SetValue(on);
  };
  onActivate = [this] {
    const std::string handle = setting::Store(context_.settings).Text(choiceSetting_);
    // The choice goes into the line sent: one line, whatever a hand-edited value holds.
    if (!handle.empty()) cobSendTo.SetText(text::OneLine(handle));
    txtMsg.SetFocus();
  };
  Image1.onClick = [this] { OpenSite(false); };
}

bool ChoiceComposer::ReadAlwaysOnTop() {
  const std::string value = setting::Store(context_.settings).Text(onTopSetting_);
  if (value == "1") {
    ckAlwaysOnTop.SetValue(true);
    return true;
  }
  if (value.empty()) ckAlwaysOnTop.SetValue(true);
  return false;
}

void ChoiceComposer::LoadChoices(const char* const* items, int count) {
  if (ReadAlwaysOnTop()) SetTopmost(true);
  Place(true);
  ckAlwaysOnTop.SetBackColor(ui::kPanelGrey);
  lblSendTo.SetBackColor(ui::kPanelGrey);
  for (int i = 0; i < count; ++i) cobSendTo.AddItem(items[i]);
  cobSendTo.SetListIndex(0);
}

void ChoiceComposer::StoreChoice(const std::string& choice) {
  setting::Store(context_.settings).SetText(choiceSetting_, choice);
}

}  // namespace commands
