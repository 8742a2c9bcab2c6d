// The reason handlers and the follow-ups. The order of steps in each handler is what the
// room sees, so each keeps to it. Every value a line carries (nick, reason, ban mode) is fixed
// before the line is typed: a timer or a click can run inside the send's waits and change the
// shared values meanwhile.
#include "commands/moderation.h"

#include "commands/catalogue.h"
#include "commands/lines.h"

namespace commands {

using lists::ListMenu;

Moderation::Moderation(ModerationContext context) : context_(std::move(context)) {
  lists::ListMenus& menus = context_.lists;
  menus.OnChosen(ListMenu::Kick, [this](int i, const std::string& c) { Kick(i, c); });
  menus.OnChosen(ListMenu::Punish, [this](int i, const std::string& c) { Punish(i, c); });
  menus.OnChosen(ListMenu::Warn, [this](int i, const std::string& c) { Warn(i, c); });
  menus.OnChosen(ListMenu::Ban, [this](int i, const std::string& c) { Ban(i, c); });
  menus.OnChosen(ListMenu::Ads, [this](int i, const std::string&) { Ad(i); });
  context_.kicker.onTimer = [this] { KickerFired(); };
  context_.banban.onTimer = [this] { BanbanFired(); };
}

bool Moderation::RunCustomEntry(const std::string& action) {
  const auto answer =
      FrmMsgBox::Run(context_.frmMsgBox, context_.host, context_.mainWindow, action);
  if (!answer) return false;
  CustomText = *answer;
  return true;
}

std::optional<std::string> Moderation::TakeReason(ListMenu menu, int index) {
  if (!CustomText.empty()) {
    std::string custom;
    custom.swap(CustomText);
    return custom;
  }
  return context_.lists.EntryText(menu, index);
}

bool Moderation::OpensReasonEditor(const std::string& caption) {
  if (caption != lists::kAddReasons) return false;
  if (context_.openReasonEditor) context_.openReasonEditor();
  return true;
}

void Moderation::Kick(int index, const std::string& caption) {
  if (OpensReasonEditor(caption)) return;
  if (NickMissing(context_.room, Nick())) return;
  if (caption == lists::kCustomKick && !RunCustomEntry("Custom Kick")) return;
  // The custom entry's window can run a while: the nick is the box's when it closed.
  const std::string nick = Nick();
  if (NickMissing(context_.room, nick)) return;
  const auto reason = TakeReason(ListMenu::Kick, index);
  if (!reason) return;
  Send(lines::KickWithReason(nick, *reason, context_.signatureText),
       {journal::Action::Kick, nick, *reason, false});
}

void Moderation::Punish(int index, const std::string& caption) {
  if (OpensReasonEditor(caption)) return;
  const std::string nick = Nick();
  if (caption == lists::kUnPunish) {
    // Without a nick the command is typed for the operator to finish in the room's box.
    if (NickMissing(context_.room, nick)) {
      context_.room.SendText(lines::kUnpunishBlank, false, false);
    } else {
      Send(lines::Unpunish(nick), {journal::Action::Unpunish, nick, "", false});
    }
    return;
  }
  if (NickMissing(context_.room, nick)) return;
  if (caption == lists::kCustomPunish) {
    if (!RunCustomEntry("Custom Punish")) return;
    // The custom entry's window can run a while: the nick is the box's when it closed.
    if (NickMissing(context_.room, Nick())) return;
  }
  const std::string punished = Nick();
  const std::string line = lines::Punish(punished, context_.punishTimeText);
  const auto reason = TakeReason(ListMenu::Punish, index);
  // A punish the room did not take stays in its box for the operator: no kick follows over it.
  if (!Send(line, {journal::Action::Punish, punished, reason.value_or(""), false})) return;
  ReasonPending = true;
  if (reason) KickReason = *reason;  // without one, the kept reason stays
  context_.kicker.SetEnabled(true);
}

void Moderation::Warn(int index, const std::string& caption) {
  if (OpensReasonEditor(caption)) return;
  if (NickMissing(context_.room, Nick())) return;
  if (caption == lists::kCustomWarn && !RunCustomEntry("Custom Warn")) return;
  // The custom entry's window can run a while: the nick is the box's when it closed.
  const std::string nick = Nick();
  if (NickMissing(context_.room, nick)) return;
  const auto reason = TakeReason(ListMenu::Warn, index);
  if (!reason) return;
  Send(lines::Warn(nick, *reason), {journal::Action::Warn, nick, *reason, false});
}

void Moderation::Ban(int index, const std::string& caption) {
  if (OpensReasonEditor(caption)) return;
  if (NickMissing(context_.room, Nick())) return;
  if (caption == lists::kCustomBan && !RunCustomEntry("Custom Ban")) return;
  // The custom entry's window can run a while: the nick is the box's when it closed.
  const std::string nick = Nick();
  if (NickMissing(context_.room, nick)) return;
  ReasonPending = true;
  if (const auto reason = TakeReason(ListMenu::Ban, index)) KickReason = *reason;
  switch (context_.banMode ? context_.banMode() : -1) {
    // A ban the room did not take stays in its box for the operator: nothing follows over it.
    case 0:
      if (!Send(lines::BanIpOfNick(nick), {journal::Action::BanAddress, nick, KickReason, false}))
        break;
      BanNoticePending = true;
      context_.kicker.SetEnabled(true);
      break;
    case 1:
      if (!Send(lines::Ban(nick), {journal::Action::Ban, nick, KickReason, false})) break;
      BanNoticePending = true;
      context_.kicker.SetEnabled(true);
      break;
    case 2:
      if (!Send(lines::Ban(nick), {journal::Action::Ban, nick, KickReason, false})) break;
      context_.banban.SetEnabled(true);
      break;
    default:
      break;
  }
}

void Moderation::Ad(int index) {
  const auto text = context_.lists.EntryText(ListMenu::Ads, index);
  if (!text || text->empty()) return;
  if (context_.keyboard.AsyncKeyState(platform::kVkControl) != 0) {
    context_.host.SetClipboardText(*text);
    return;
  }
  Send(*text, {journal::Action::Ad, "", "", false});
}

void Moderation::BanbanFired() {
  context_.banban.SetEnabled(false);
  const std::string nick = Nick();
  if (NickMissing(context_.room, nick)) return;
  if (!Send(lines::BanIpOfNick(nick), {journal::Action::BanAddress, nick, KickReason, false}))
    return;
  BanNoticePending = true;
  context_.kicker.SetEnabled(true);
}

void Moderation::KickerFired() {
  context_.kicker.SetEnabled(false);
  // The flags and the kept reason are taken before the line goes out: a follow-up armed while
  // it is typed is its own.
  const std::string nick = Nick();
  if (NickMissing(context_.room, nick)) {
    // The nick box was emptied before the follow-up: nothing to kick, and nothing kept for it.
    BanNoticePending = ReasonPending = false;
    KickReason.clear();
    return;
  }
  if (BanNoticePending && ReasonPending) {
    std::string reason;
    reason.swap(KickReason);
    BanNoticePending = ReasonPending = false;
    Send(lines::KickBannedWithReason(nick, reason), {journal::Action::Kick, nick, reason, true});
  } else if (BanNoticePending) {
    BanNoticePending = false;
    Send(lines::KickBanned(nick), {journal::Action::Kick, nick, "", true});
  } else if (ReasonPending) {
    std::string reason;
    reason.swap(KickReason);
    ReasonPending = false;
    Send(lines::KickPunished(nick, reason, context_.signatureText),
         {journal::Action::Kick, nick, reason, true});
  } else {
    Send(lines::KickPlain(nick), {journal::Action::Kick, nick, "", true});
  }
}

}  // namespace commands
