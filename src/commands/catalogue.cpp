// The catalogue's entries and their handlers.
#include "commands/catalogue.h"

#include "commands/lines.h"
#include "common/product.h"
#include "ui/menu.h"

namespace commands {

namespace {

CatalogueEntry Fixed(const char* entry, const char* copy, const char* text, bool send = true) {
  return {entry, copy, [text](const std::string&) { return std::string(text); }, send};
}

CatalogueEntry OnNick(const char* entry, const char* copy,
                      std::string (*line)(const std::string&)) {
  return {entry, copy, line, true};
}

}  // namespace

const std::vector<CatalogueEntry>& CatalogueEntries() {
  static const std::vector<CatalogueEntry> entries = {
      Fixed("mmnu_2Hrs", "mmnu_2Hrs__", lines::kPunishTimeout2h),
      Fixed("mmnu_6Hrs", "mmnu_6Hrs__", lines::kPunishTimeout6h),
      Fixed("mmnu12Hrs", "mmnu12Hrs__", lines::kPunishTimeout12h),
      Fixed("mmnu_24Hrs", "mmnu_24Hrs__", lines::kPunishTimeout24h),
      Fixed("mnu30", "mnu30__", lines::kTalkTime30),
      Fixed("mnu60", "mnu60__", lines::kTalkTime60),
      Fixed("mnu120", "mnu120__", lines::kTalkTime120),
      Fixed("mnuUnlimited", "mnuUnlimited__", lines::kTalkTimeUnlimited),
      Fixed("ModON", "ModON__", lines::kModeratorOn),
      Fixed("ModOff", "ModOff__", lines::kModeratorOff),
      Fixed("mnuLockRoom_Lock", "mnuLockRoom_Lock__", lines::kLockRoom),
      Fixed("mnuLockRoom_UnLock", "mnuLockRoom_UnLock__", lines::kUnlockRoom),
      Fixed("mnuServerStatus", "mnuServerStatus__", lines::kServerStatus),
      Fixed("Mnu_ResetTopic", "", lines::kResetTopic),
      Fixed("mnuNotifyOn", "", lines::kNotifyOn),
      Fixed("mnuNotifyOff", "", lines::kNotifyOff),
      Fixed("mnuSetConnections", "mnuSetConnections__", lines::kSetConnections, false),
      OnNick("mnuAddOp", "mnuAddOp__", lines::AddOp),
      OnNick("mnuAddOpPlus", "mnuAddOpPlus__", lines::AddOpPlus),
      OnNick("mnu_AddFriend", "mnu_AddFriend__", lines::AddFriend),
      OnNick("mnuDeOp", "mnuDeOp__", lines::DeOp),
      OnNick("mnuWatcher", "Mnu_Watching", lines::Watch),
      OnNick("mnuWW", "Mnu_WhosWatching", lines::WhosWatching),
      OnNick("mmmnuip", "mmnuu_ip", lines::IpUser),
  };
  return entries;
}

Catalogue::Catalogue(roomlink::RoomLink& room, ui::Host& host, platform::Clock& clock,
                     ui::TextBox& nickBox)
    : room_(room), host_(host), clock_(clock), nickBox_(nickBox) {}

void Catalogue::Wire(ui::Form& form) {
  auto attach = [&form](const char* name, std::function<void()> handler) {
    if (*name == '\0') return;
    if (ui::MenuItem* item = form.FindMenu(name)) item->onClick = std::move(handler);
  };
  for (const CatalogueEntry& entry : CatalogueEntries()) {
    auto handler = [this, &entry] {
      room_.SendText(entry.line(nickBox_.Text()), false, entry.send);
    };
    attach(entry.entry, handler);
    attach(entry.copy, handler);
  }
  attach("mnuSTATS", [this] { ChangeStatus(); });
  attach("mnuSTATS___", [this] { ChangeStatus(); });
  attach("Mnu_BlockMic", [this] { BlockMic(); });
  attach("Mnu_BlockMic1", [this] { BlockMic(); });
  attach("Mnu_UnBlockMic", [this] { UnBlockMic(); });
  attach("Mnu_UnBlockMic1", [this] { UnBlockMic(); });
}

void Catalogue::Pause(platform::Ticks ms) {
  const platform::Ticks start = clock_.TickCount();
  while (platform::Elapsed(start, clock_.TickCount()) < ms) host_.DoEvents();
}

void Catalogue::ChangeStatus() {
  if (nickBox_.Text().empty()) {
    host_.MsgBox("No Nick Entered", ui::MsgButtons::Ok, ui::MsgIcon::None, product::kTitle);
    return;
  }
  room_.SendText(lines::BlockMic(nickBox_.Text()), false, true);
  Pause(kChangeStatusPauseMs);
  room_.SendText(lines::UnblockMic(nickBox_.Text()), false, true);
}

void Catalogue::BlockMic() {
  room_.FindMicHolder();
  if (room_.MicNick.empty()) return;
  room_.SendText(lines::BlockMic(room_.MicNick), false, true);
  LastBlockedNick = room_.MicNick;
  room_.MicNick.clear();
}

void Catalogue::UnBlockMic() {
  if (LastBlockedNick.empty()) return;
  room_.SendText(lines::UnblockMic(LastBlockedNick), false, true);
}

}  // namespace commands
