// The fixed and nick-based room commands behind the main window's menus, and the microphone
// block/unblock and Change Status. Each menu entry and its copy run the same command; the
// main window hands over its entries (by member, so a renamed entry cannot be missed).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/host.h"
#include "ui/menu.h"

namespace commands {

inline constexpr platform::Ticks kChangeStatusPauseMs = 1250;
inline constexpr char kNoNickEntered[] = "No Nick Entered";

// True when `nick` is empty or only blanks: the operator is then told "No Nick Entered" and
// nothing is typed.
bool NickMissing(roomlink::RoomLink& room, const std::string& nick);

// One menu command: the entry, its copy (nullptr when none), and the line it types.
struct CatalogueEntry {
  ui::MenuItem* entry;
  ui::MenuItem* copy;
  std::function<std::string(const std::string& nick)> line;
  bool send = true;     // false: typed into the box for the operator to finish
  bool onNick = false;  // acts on the nick box's nick: nothing goes out without one
};
CatalogueEntry Fixed(ui::MenuItem& entry, ui::MenuItem* copy, const char* text, bool send = true);
CatalogueEntry OnNick(ui::MenuItem& entry, ui::MenuItem* copy,
                      std::string (*line)(const std::string& nick));

// The menu entries of the commands that are more than one line.
struct CatalogueCommands {
  std::vector<ui::MenuItem*> changeStatus;  // mnuSTATS and its copy
  std::vector<ui::MenuItem*> blockMic;      // Mnu_BlockMic and its copy
  std::vector<ui::MenuItem*> unBlockMic;    // Mnu_UnBlockMic and its copy
};

class Catalogue {
 public:
  // Attaches the handlers to every entry (and copy) given.
  Catalogue(roomlink::RoomLink& room, ui::Host& host, const ui::TextBox& nickBox,
            const std::vector<CatalogueEntry>& entries, const CatalogueCommands& commands);

  void ChangeStatus();
  void BlockMic();
  void UnBlockMic();

  std::string LastBlockedNick;

 private:
  void Pause(platform::Ticks ms);

  roomlink::RoomLink& room_;
  ui::Host& host_;
  const ui::TextBox& nickBox_;
};

}  // namespace commands
