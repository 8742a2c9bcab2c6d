// The loaders. A load never leaves entries of an earlier load behind: the submenu is emptied
// down to its entry 0 first. Each load remembers which ListEntries it showed, so a choice made
// after the array changed (another list loaded, the array emptied) stands for no entry.
#include "lists/list_menus.h"

#include <algorithm>

#include "common/product.h"
#include "common/settings_table.h"

namespace lists {

namespace {
std::size_t Slot(ListMenu menu) { return static_cast<std::size_t>(menu); }
}  // namespace

ListMenus::ListMenus(platform::Settings& settings, ui::Host& host, platform::CodePage& codePage,
                     std::vector<ListEntry>& listEntries, Submenus submenus)
    : settings_(settings),
      host_(host),
      codePage_(codePage),
      listEntries_(listEntries),
      submenus_(submenus) {
  for (ListMenu menu :
       {ListMenu::Kick, ListMenu::Punish, ListMenu::Warn, ListMenu::Ban, ListMenu::Ads}) {
    EntryAt(menu, 0);
  }
}

void ListMenus::OnChosen(ListMenu menu, Chosen chosen) { chosen_[Slot(menu)] = std::move(chosen); }

ui::MenuItem& ListMenus::Entry0(ListMenu menu) {
  switch (menu) {
    case ListMenu::Kick:
      return submenus_.kick;
    case ListMenu::Punish:
      return submenus_.punish;
    case ListMenu::Warn:
      return submenus_.warn;
    case ListMenu::Ban:
      return submenus_.ban;
    case ListMenu::Ads:
      break;
  }
  return submenus_.ads;
}

ui::MenuItem& ListMenus::EntryAt(ListMenu menu, int index) {
  ui::MenuItem& entry0 = Entry0(menu);
  ui::MenuItem& entry = index == 0 ? entry0 : entry0.Parent()->Load(entry0.Name(), "", index);
  entry.onClick = [this, menu, index, &entry] {
    // The caption is read before the handler runs: it may reload this very submenu.
    const std::string caption = entry.Caption();
    if (const Chosen& chosen = chosen_[Slot(menu)]) chosen(index, caption);
  };
  return entry;
}

ListMenus::Filled ListMenus::Fill(ListMenu menu, const std::string& path, int& count) {
  Loaded& load = loads_[Slot(menu)];
  bool fresh = false;
  const ListFile& file =
      (menu == ListMenu::Ads ? adFile_ : reasonFile_).Read(path, codePage_, fresh);
  if (!file.found) {
    Entry0(menu).Parent()->RemoveLoaded();
    load = {};
    count = 0;
    return Filled::NoFile;
  }
  const auto& entries = file.list.entries;
  Filled filled = Filled::Kept;
  if (Unchanged(load, entries)) {
    // The file reads as the menu already shows it: the entries (and, in the windows, the
    // pop-up built from them) stay. A 32,767-record list is then only read, not rebuilt.
    count = load.count;
  } else {
    filled = Filled::Rebuilt;
    Entry0(menu).Parent()->RemoveLoaded();
    load = {};
    count = 0;
    if (!entries.empty()) {
      // The same records loaded by another submenu leave its entries standing for them.
      if (!std::equal(entries.begin(), entries.end(), listEntries_.begin(), listEntries_.end())) {
        listEntries_.assign(entries.begin(), entries.end());
        ++generation_;
      }
      for (const ListEntry& entry : entries) {
        EntryAt(menu, count).SetCaption(entry.ShortName);
        ++count;
      }
    }
    load = {count, generation_, false};
  }
  if (file.list.error) {
    host_.MsgBox(file.list.error->description, ui::MsgButtons::Ok, ui::MsgIcon::Critical,
                 "Error Number: " + std::to_string(file.list.error->number));
  }
  if (fresh) {
    for (const std::string& news :
         {RefusalMessage(file.list, path), ChangedMessage(file.list, path)}) {
      if (!news.empty()) {
        host_.MsgBox(news, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation, product::kTitle);
      }
    }
  }
  return filled;
}

bool ListMenus::Unchanged(const Loaded& load, const std::vector<ListEntry>& entries) const {
  return load.complete && !entries.empty() && load.generation == generation_ &&
         static_cast<std::size_t>(load.count) == entries.size() &&
         std::equal(entries.begin(), entries.end(), listEntries_.begin(), listEntries_.end());
}

bool ListMenus::Load(ListMenu menu) {
  const bool ads = menu == ListMenu::Ads;
  const std::string path =
      setting::Store(settings_).Text(ads ? setting::kAdList : setting::kReasonList);
  int count = 0;
  const Filled filled = path.empty() ? Filled::NoFile : Fill(menu, path, count);
  if (ads) {
    if (filled == Filled::NoFile) {
      if (onNoAdList) onNoAdList();
      return false;
    }
    // A file without records leaves entry 0 as it was; it stands for no entry (count 0).
    loads_[Slot(menu)].complete = true;
    return true;
  }
  if (filled == Filled::NoFile) {
    Entry0(menu).Parent()->RemoveLoaded();
    loads_[Slot(menu)] = {};
    EntryAt(menu, 0).SetCaption(kAddReasons);
    return !path.empty();
  }
  if (filled == Filled::Kept) return true;  // the special entries follow the records already
  switch (menu) {
    case ListMenu::Kick:
      EntryAt(menu, count).SetCaption(kCustomKick);
      break;
    case ListMenu::Warn:
      EntryAt(menu, count).SetCaption(kCustomWarn);
      break;
    case ListMenu::Ban:
      EntryAt(menu, count).SetCaption(kCustomBan);
      break;
    case ListMenu::Punish:
      EntryAt(menu, count).SetCaption(kUnPunish);
      EntryAt(menu, count + 1).SetCaption(kCustomPunish);
      break;
    case ListMenu::Ads:
      break;
  }
  loads_[Slot(menu)].complete = true;
  return true;
}

void ListMenus::LoadReasonMenus() {
  for (ListMenu menu : {ListMenu::Kick, ListMenu::Punish, ListMenu::Warn, ListMenu::Ban}) {
    Load(menu);
  }
}

std::optional<std::string> ListMenus::EntryText(ListMenu menu, int index) const {
  const Loaded& load = loads_[Slot(menu)];
  if (index < 0 || index >= load.count || load.generation != generation_) return std::nullopt;
  if (static_cast<std::size_t>(index) >= listEntries_.size()) return std::nullopt;
  return listEntries_[static_cast<std::size_t>(index)].Text;
}

void ListMenus::ResetEntries() {
  listEntries_.assign(1, ListEntry{});
  ++generation_;
}

}  // namespace lists
