// The catalogue's handlers. Every value a command types is fixed before its first line goes
// out: handlers can run inside the waits of a send.
#include "commands/catalogue.h"

#include "commands/lines.h"

namespace commands {

bool NickMissing(roomlink::RoomLink& room, const std::string& nick) {
  if (nick.find_first_not_of(" \t") != std::string::npos) return false;
  room.Tell(kNoNickEntered);
  return true;
}

CatalogueEntry Fixed(ui::MenuItem& entry, ui::MenuItem* copy, const char* text, bool send) {
  return {&entry, copy, [text](const std::string&) { return std::string(text); }, send, false};
}

CatalogueEntry OnNick(ui::MenuItem& entry, ui::MenuItem* copy,
                      std::string (*line)(const std::string& nick)) {
  return {&entry, copy, line, true, true};
}

Catalogue::Catalogue(roomlink::RoomLink& room, ui::Host& host, const ui::TextBox& nickBox,
                     const std::vector<CatalogueEntry>& entries, const CatalogueCommands& commands)
    : room_(room), host_(host), nickBox_(nickBox) {
  for (const CatalogueEntry& entry : entries) {
    auto handler = [this, line = entry.line, send = entry.send, onNick = entry.onNick] {
      const std::string nick = nickBox_.Text();
      if (onNick && NickMissing(room_, nick)) return;
      room_.SendText(line(nick), false, send);
    };
    entry.entry->onClick = handler;
    if (entry.copy) entry.copy->onClick = handler;
  }
  for (ui::MenuItem* item : commands.changeStatus) item->onClick = [this] { ChangeStatus(); };
  for (ui::MenuItem* item : commands.blockMic) item->onClick = [this] { BlockMic(); };
  for (ui::MenuItem* item : commands.unBlockMic) item->onClick = [this] { UnBlockMic(); };
}

void Catalogue::Pause(platform::Ticks ms) { host_.Wait(ms); }

void Catalogue::ChangeStatus() {
  if (NickMissing(room_, nickBox_.Text())) return;
  room_.SendText(lines::BlockMic(nickBox_.Text()), false, true);
  Pause(kChangeStatusPauseMs);
  // The unblock is for the nick of the moment: one emptied meanwhile gets nothing.
  if (NickMissing(room_, nickBox_.Text())) return;
  room_.SendText(lines::UnblockMic(nickBox_.Text()), false, true);
}

void Catalogue::BlockMic() {
  room_.FindMicHolder();
  if (room_.MicNick.empty()) return;
  const std::string nick = room_.MicNick;
  LastBlockedNick = nick;
  room_.MicNick.clear();
  room_.SendText(lines::BlockMic(nick), false, true);
}

void Catalogue::UnBlockMic() {
  if (LastBlockedNick.empty()) return;
  room_.SendText(lines::UnblockMic(LastBlockedNick), false, true);
}

}  // namespace commands
