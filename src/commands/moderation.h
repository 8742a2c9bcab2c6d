// Kick, punish, warn and ban with reasons from the control panel's submenus, the custom
// entries typed into frmMsgBox, the ads, and the follow-up lines that the Kicker and banban
// timers send about 1.25 s after a punish or a ban.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "platform/keyboard.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/timer.h"
#include "ui/window_slot.h"

namespace commands {

class FrmMsgBox;

struct ModerationContext {
  roomlink::RoomLink& room;
  ui::Host& host;
  platform::Keyboard& keyboard;
  ui::Form& mainWindow;
  ui::TextBox& nickBox;
  std::vector<lists::ListEntry>& listEntries;
  const std::string& signatureText;
  const std::string& punishTimeText;
  ui::Timer& kicker;
  ui::Timer& banban;
  // The ticked ban mode: 0 ban ip, 1 ban nick, 2 both; -1 when none is ticked.
  std::function<int()> banMode;
};

class Moderation {
 public:
  explicit Moderation(ModerationContext context);
  ~Moderation();

  // A submenu entry was chosen: its index and caption.
  void Kick(int index, const std::string& caption);
  void Punish(int index, const std::string& caption);
  void Warn(int index, const std::string& caption);
  void Ban(int index, const std::string& caption);
  void Ad(int index);

  // Unloads the custom-entry window when it is open (its caller then goes on as for a close
  // without Ok or Cancel).
  void CloseCustomEntry();

  // The follow-up timers fired.
  void KickerFired();
  void BanbanFired();

  // Opens the reason list editor ("[ADD REASONS]").
  std::function<void()> openReasonEditor;

  std::string CustomText;
  bool CustomAccepted = false;
  std::string KickReason;
  bool ReasonPending = false;
  bool BanNoticePending = false;

 private:
  // Shows the custom-entry window for `action`; false when it was cancelled.
  bool RunCustomEntry(const std::string& action);
  // The reason of a command: the custom text when there is one, else list entry `index`.
  std::optional<std::string> Reason(int index) const;
  void KeepReason(int index);
  void Send(const std::string& line) { context_.room.SendText(line, false, true); }
  std::string Nick() const { return context_.nickBox.Text(); }

  ModerationContext context_;
  ui::WindowSlot<FrmMsgBox> msgBox_;
};

}  // namespace commands
