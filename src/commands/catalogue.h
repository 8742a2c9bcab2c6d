// The fixed and nick-based room commands behind the main window's menus, and the microphone
// block/unblock and Change Status. Each menu entry and its copy run the same command; the
// entries are found by name in the form's menu tree, so the menu layout stays with the form.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "roomlink/room_link.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/host.h"

namespace commands {

inline constexpr platform::Ticks kChangeStatusPauseMs = 1250;

// One menu command: the entry's name, its copy's name (empty when none), how it is typed.
struct CatalogueEntry {
  const char* entry;
  const char* copy;
  std::function<std::string(const std::string& nick)> line;
  bool send = true;  // false: typed into the box for the operator to finish
};

// Tables of fixed-text and nick commands, in menu order.
const std::vector<CatalogueEntry>& CatalogueEntries();

class Catalogue {
 public:
  Catalogue(roomlink::RoomLink& room, ui::Host& host, platform::Clock& clock,
            ui::TextBox& nickBox);

  // Attaches the handlers to every catalogue entry (and copy) found in `form`'s menus.
  void Wire(ui::Form& form);

  void ChangeStatus();
  void BlockMic();
  void UnBlockMic();

  std::string LastBlockedNick;

 private:
  void Pause(platform::Ticks ms);

  roomlink::RoomLink& room_;
  ui::Host& host_;
  platform::Clock& clock_;
  ui::TextBox& nickBox_;
};

}  // namespace commands
