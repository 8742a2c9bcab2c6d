// The five list submenus of the control panel: each loader reads the current list file into
// the program-wide ListEntries and rebuilds its submenu from scratch, entry i standing for
// ListEntries entry i, followed by the submenu's special entries. A file that holds exactly what
// the submenu shows already leaves the submenu as it is. A file is read again only when it
// changed; what a new version holds that the operator must know (entries changed to stay one
// line, a file refused) is told once, when it is read.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lists/list_file.h"
#include "platform/code_page.h"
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

enum class ListMenu { Kick, Punish, Warn, Ban, Ads };
inline constexpr int kListMenus = 5;

// The first entry of each submenu, which always exists; the loaded ones follow it.
struct Submenus {
  ui::MenuItem& kick;
  ui::MenuItem& punish;
  ui::MenuItem& warn;
  ui::MenuItem& ban;
  ui::MenuItem& ads;
};

class ListMenus {
 public:
  ListMenus(platform::Settings& settings, ui::Host& host, platform::CodePage& codePage,
            std::vector<ListEntry>& listEntries, Submenus submenus);

  // What choosing entry `index` (with its caption) of a submenu does.
  using Chosen = std::function<void(int index, const std::string& caption)>;
  void OnChosen(ListMenu menu, Chosen chosen);

  // The reason loaders return false when no reason file is configured; the ad loader returns
  // false when no ad file is configured or it does not exist (it then opens the ad editor).
  bool Load(ListMenu menu);
  // The four reason submenus, in the order kick, punish, warn, ban.
  void LoadReasonMenus();

  // The Text of ListEntries entry `index` as loaded into `menu`: nothing when the index lies
  // past that load (a special entry) or ListEntries has been replaced since (another list was
  // loaded, or it was emptied).
  std::optional<std::string> EntryText(ListMenu menu, int index) const;
  // Empties ListEntries to a single empty entry.
  void ResetEntries();

  // Raised when the ads were asked for and no ad file is set up, or it is missing.
  std::function<void()> onNoAdList;

 private:
  struct Loaded {
    int count = 0;            // records of this menu's last load
    unsigned generation = 0;  // which ListEntries they are
    bool complete = false;    // the submenu holds them and its special entries, nothing else
  };
  enum class Filled { NoFile, Kept, Rebuilt };
  ui::MenuItem& Entry0(ListMenu menu);
  // Reads the file into ListEntries and the submenu (kept as it is when the file holds what it
  // shows already); NoFile when there is no such file.
  Filled Fill(ListMenu menu, const std::string& path, int& count);
  bool Unchanged(const Loaded& load, const std::vector<ListEntry>& entries) const;
  ui::MenuItem& EntryAt(ListMenu menu, int index);

  platform::Settings& settings_;
  ui::Host& host_;
  platform::CodePage& codePage_;
  std::vector<ListEntry>& listEntries_;
  Submenus submenus_;
  std::array<Chosen, kListMenus> chosen_;
  std::array<Loaded, kListMenus> loads_;
  // The reason list and the ad list, each read once per change of its file.
  ListCache reasonFile_;
  ListCache adFile_;
  unsigned generation_ = 1;
};

}  // namespace lists
