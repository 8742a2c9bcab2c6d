// The five list submenus of the control panel: each loader reads the current list file into
// the program-wide ListEntries and rebuilds its submenu from scratch, entry i standing for
// ListEntries entry i, followed by the submenu's special entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "platform/settings.h"
#include "ui/host.h"
#include "ui/menu.h"

namespace lists {

inline constexpr char kAddReasons[] = "[ADD REASONS]";
inline constexpr char kCustomKick[] = "[CUSTOM KICK]";
inline constexpr char kUnPunish[] = "[UN PUNISH]";
inline constexpr char kCustomPunish[] = "[CUSTOM PUNISH]";
inline constexpr char kCustomWarn[] = "[CUSTOM WARN]";
inline constexpr char kCustomBan[] = "[CUSTOM BAN]";

enum class ReasonMenu { Kick, Punish, Warn, Ban };

class ListMenus {
 public:
  ListMenus(platform::Settings& settings, ui::Host& host, std::vector<ListEntry>& listEntries);

  // `entry0` is the submenu's first entry, which always exists; the loaded ones follow it.
  // A click on entry i calls `chosen(i)`.
  bool LoadReasons(ReasonMenu which, ui::MenuItem& entry0, std::function<void(int)> chosen);
  bool LoadAdList(ui::MenuItem& entry0, std::function<void(int)> chosen);

  // Opens the ad list editor (when no ad file is set up or it is missing).
  std::function<void()> openAdEditor;

 private:
  // Reads the file into ListEntries and the submenu; false when there is no such file.
  bool Fill(const std::string& path, ui::MenuItem& entry0, const std::function<void(int)>& chosen,
            int& count);
  ui::MenuItem& EntryAt(ui::MenuItem& entry0, int index, const std::function<void(int)>& chosen);

  platform::Settings& settings_;
  ui::Host& host_;
  std::vector<ListEntry>& listEntries_;
};

}  // namespace lists
