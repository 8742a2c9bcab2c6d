// Kick, punish, warn and ban with reasons from the control panel's submenus, the custom
// entries typed into frmMsgBox, the ads, and the follow-up lines that the Kicker and banban
// timers send about 1.25 s after a punish or a ban.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/frm_msg_box.h"
#include "lists/list_menus.h"
#include "platform/keyboard.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/timer.h"
#include "ui/window_slot.h"

namespace commands {

// What moderation needs of the rest of the program.
struct ModerationContext {
  roomlink::RoomLink& room;
  ui::Host& host;
  platform::Keyboard& keyboard;
  const ui::Form& mainWindow;  // the custom-entry window opens over its middle
  const ui::TextBox& nickBox;
  lists::ListMenus& lists;
  const std::string& signatureText;
  const std::string& punishTimeText;
  // The follow-up timers; their ticks are handled here.
  ui::Timer& kicker;
  ui::Timer& banban;
  // The ticked ban mode: 0 ban ip, 1 ban nick, 2 both; -1 when none is ticked.
  std::function<int()> banMode;
  ui::WindowSlot<FrmMsgBox>& frmMsgBox;
  // "[ADD REASONS]": opens the reason list editor.
  std::function<void()> openReasonEditor;
};

class Moderation {
 public:
  // Takes over the reason and ad submenus' choices and the follow-up timers' ticks.
  explicit Moderation(ModerationContext context);

  // A submenu entry was chosen: its index and caption.
  void Kick(int index, const std::string& caption);
  void Punish(int index, const std::string& caption);
  void Warn(int index, const std::string& caption);
  void Ban(int index, const std::string& caption);
  void Ad(int index);

  // The follow-up timers fired.
  void KickerFired();
  void BanbanFired();

  std::string CustomText;
  std::string KickReason;
  bool ReasonPending = false;
  bool BanNoticePending = false;

 private:
  // The custom entry for `action`; false when it was cancelled (CustomText then unchanged).
  bool RunCustomEntry(const std::string& action);
  // The reason of a command from `menu`: the custom text when there is one (it is used up),
  // else the list entry `index` of that menu's load; nothing when there is neither.
  std::optional<std::string> TakeReason(lists::ListMenu menu, int index);
  bool OpensReasonEditor(const std::string& caption);
  // False when the room did not take the line: it then stays in the room's box, and no
  // follow-up may be typed over it.
  bool Send(const std::string& line, journal::Note note) {
    return context_.room.SendText(line, false, true, std::move(note)) != roomlink::Sent::NotTaken;
  }
  std::string Nick() const { return context_.nickBox.Text(); }

  ModerationContext context_;
};

}  // namespace commands
