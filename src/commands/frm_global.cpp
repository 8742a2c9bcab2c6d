// The global message and op list windows.
#include "commands/frm_global.h"

#include "common/text.h"

namespace commands {

namespace {

using lines::GlobalAudience;

constexpr const char* kAudiences[] = {"Friends/Ops/Owners", "Ops/Owners", "Owners", "Ops",
                                      "Friends"};
constexpr GlobalAudience kAudienceValues[] = {GlobalAudience::FriendsOpsOwners,
                                              GlobalAudience::OpsOwners, GlobalAudience::Owners,
                                              GlobalAudience::Ops, GlobalAudience::Friends};
constexpr const char* kOpActions[] = {"View Op List", "Add Op+", "Add Op", "Add Friend",
                                      "Demote To User"};

}  // namespace

std::optional<GlobalAudience> AudienceOf(const std::string& choice) {
  for (int i = 0; i < 5; ++i) {
    if (choice == kAudiences[i]) return kAudienceValues[i];
  }
  return std::nullopt;
}

std::string OpListLine(const std::string& choice, const std::string& nick) {
  if (choice == "View Op List") return lines::OpListView(nick);
  if (choice == "Add Op+") return lines::AddOpPlus(nick);
  if (choice == "Add Op") return lines::AddOp(nick);
  if (choice == "Add Friend") return lines::AddFriend(nick);
  if (choice == "Demote To User") return lines::DeOp(nick);
  return "";
}

FrmGlobal::FrmGlobal(ComposerContext context)
    : ChoiceComposer(context, "frmGlobal", "Global Message", "&Send", setting::kGlobalOnTop,
                     "Send To:", setting::kGlobalHandle) {
  onLoad = [this] { LoadChoices(kAudiences, 5); };
  CmdSend.onClick = [this] { SendMessage(); };
}

void FrmGlobal::SendMessage() {
  if (RefuseEmpty("Please Type Your Message First")) return;
  txtMsg.SetText(context_.codePage.UpperCase(txtMsg.Text()));
  const std::string choice = cobSendTo.Text();
  const std::optional<GlobalAudience> audience = AudienceOf(choice);
  if (!audience) return;
  // A message that did not reach the room stays in the box to be sent again.
  if (!Send(lines::GlobalMessage(*audience, txtMsg.Text()))) return;
  txtMsg.SetText("");
  txtMsg.SetFocus();
  StoreChoice(choice);
}

FrmOpLlist::FrmOpLlist(ComposerContext context)
    : ChoiceComposer(context, "frmOpLlist", "OpList Options", "&OK", setting::kOpListOnTop,
                     "Options", setting::kOpListHandle) {
  txtMsg.selectOnFocus = true;
  onLoad = [this] {
    LoadChoices(kOpActions, 5);
    txtMsg.SetText(context_.txtName.Text());
    txtMsg.SelectAll();
  };
  CmdSend.onClick = [this] { SendCommand(); };
}

void FrmOpLlist::SendCommand() {
  if (RefuseEmpty("Please Include A Nick Name")) return;
  txtMsg.SetText(text::TrimBlanks(txtMsg.Text()));
  // Blanks alone are no nick: the line would reach the room without one.
  if (RefuseEmpty("Please Include A Nick Name")) return;
  const std::string choice = cobSendTo.Text();
  const std::string line = OpListLine(choice, txtMsg.Text());
  if (line.empty()) return;
  Send(line);
  StoreChoice(choice);
}

}  // namespace commands
