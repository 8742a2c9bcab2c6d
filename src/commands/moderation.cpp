// The reason handlers and the follow-ups. The order of steps in each handler is what the
// room sees, so each keeps to it.
#include "commands/moderation.h"

#include "commands/frm_msg_box.h"
#include "commands/lines.h"
#include "lists/list_menus.h"

namespace commands {

Moderation::Moderation(ModerationContext context)
    : context_(std::move(context)), msgBox_(context_.host) {}

Moderation::~Moderation() = default;

bool Moderation::RunCustomEntry(const std::string& action) {
  FrmMsgBox& box = msgBox_.Open([this] {
    auto window = std::make_unique<FrmMsgBox>(context_.host, context_.mainWindow);
    window->onOk = [this](const std::string& text) {
      CustomText = text;
      CustomAccepted = true;
    };
    window->onCancel = [this] { CustomAccepted = false; };
    return window;
  });
  box.lblAction.SetCaption(action);
  context_.host.Show(box, true);
  return CustomAccepted;
}

void Moderation::CloseCustomEntry() {
  if (FrmMsgBox* box = msgBox_.Get()) context_.host.Unload(*box);
}

std::optional<std::string> Moderation::Reason(int index) const {
  if (!CustomText.empty()) return CustomText;
  if (index >= 0 && index < static_cast<int>(context_.listEntries.size())) {
    return context_.listEntries[static_cast<std::size_t>(index)].Text;
  }
  return std::nullopt;
}

// Punish and ban keep the reason for the follow-up kick; without one, the kept reason stays.
void Moderation::KeepReason(int index) {
  if (!CustomText.empty()) {
    KickReason = CustomText;
    CustomText.clear();
  } else if (auto reason = Reason(index)) {
    KickReason = *reason;
  }
}

void Moderation::Kick(int index, const std::string& caption) {
  if (caption == lists::kCustomKick && !RunCustomEntry("Custom Kick")) return;
  if (caption == lists::kAddReasons) {
    if (openReasonEditor) openReasonEditor();
    return;
  }
  const auto reason = Reason(index);
  if (!reason) return;
  Send(lines::KickWithReason(Nick(), *reason, context_.signatureText));
  CustomText.clear();
}

void Moderation::Punish(int index, const std::string& caption) {
  if (caption == lists::kCustomPunish && !RunCustomEntry("Custom Punish")) return;
  if (caption == lists::kUnPunish) {
    if (Nick().empty()) {
      context_.room.SendText(lines::kUnpunishBlank, false, false);
    } else {
      Send(lines::Unpunish(Nick()));
    }
    return;
  }
  if (caption == lists::kAddReasons) {
    if (openReasonEditor) openReasonEditor();
    return;
  }
  Send(lines::Punish(Nick(), context_.punishTimeText));
  ReasonPending = true;
  KeepReason(index);
  context_.kicker.SetEnabled(true);
}

void Moderation::Warn(int index, const std::string& caption) {
  if (caption == lists::kCustomWarn && !RunCustomEntry("Custom Warn")) return;
  if (caption == lists::kAddReasons) {
    if (openReasonEditor) openReasonEditor();
    return;
  }
  const auto reason = Reason(index);
  if (!reason) return;
  Send(lines::Warn(Nick(), *reason));
  CustomText.clear();
}

void Moderation::Ban(int index, const std::string& caption) {
  if (caption == lists::kAddReasons) {
    if (openReasonEditor) openReasonEditor();
    return;
  }
  if (caption == lists::kCustomBan && !RunCustomEntry("Custom Ban")) return;
  ReasonPending = true;
  KeepReason(index);
  switch (context_.banMode ? context_.banMode() : -1) {
    case 0:
      Send(lines::BanIpOfNick(Nick()));
      BanNoticePending = true;
      context_.kicker.SetEnabled(true);
      break;
    case 1:
      Send(lines::Ban(Nick()));
      BanNoticePending = true;
      context_.kicker.SetEnabled(true);
      break;
    case 2:
      Send(lines::Ban(Nick()));
      context_.banban.SetEnabled(true);
      break;
    default:
      break;
  }
}

void Moderation::Ad(int index) {
  if (index < 0 || index >= static_cast<int>(context_.listEntries.size())) return;
  const std::string text = context_.listEntries[static_cast<std::size_t>(index)].Text;
  if (text.empty()) return;
  if (context_.keyboard.AsyncKeyState(platform::kVkControl) != 0) {
    context_.host.SetClipboardText(text);
    return;
  }
  Send(text);
}

void Moderation::BanbanFired() {
  context_.banban.SetEnabled(false);
  Send(lines::BanIpOfNick(Nick()));
  BanNoticePending = true;
  context_.kicker.SetEnabled(true);
}

void Moderation::KickerFired() {
  context_.kicker.SetEnabled(false);
  if (BanNoticePending && ReasonPending) {
    // Cleared before the line goes out: a follow-up armed while it is typed is its own.
    const std::string reason = KickReason;
    BanNoticePending = ReasonPending = false;
    KickReason.clear();
    Send(lines::KickBannedWithReason(Nick(), reason));
  } else if (BanNoticePending) {
    BanNoticePending = false;
    Send(lines::KickBanned(Nick()));
  } else if (ReasonPending) {
    const std::string reason = KickReason;
    ReasonPending = false;
    KickReason.clear();
    Send(lines::KickPunished(Nick(), reason, context_.signatureText));
  } else {
    Send(lines::KickPlain(Nick()));
  }
}

}  // namespace commands
