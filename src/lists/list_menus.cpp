// The loaders. A load never leaves entries of an earlier load behind: the submenu is emptied
// down to its entry 0 first. Each load remembers which ListEntries it showed, so a choice made
// after the array changed (another list loaded, the array emptied) stands for no entry.
#include "lists/list_menus.h"

#include "common/product.h"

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

bool ListMenus::Fill(ListMenu menu, const std::string& path, int& count) {
  Entry0(menu).Parent()->RemoveLoaded();
  loads_[Slot(menu)] = {};
  count = 0;
  const ListFile file = ReadListFile(path, codePage_);
  if (!file.found) return false;
  const auto& entries = file.list.entries;
  if (!entries.empty()) {
    listEntries_.assign(entries.begin(), entries.end());
    ++generation_;
    for (const ListEntry& entry : entries) {
      EntryAt(menu, count).SetCaption(entry.ShortName);
      ++count;
    }
  }
  loads_[Slot(menu)] = {count, generation_};
  if (file.list.error) {
    host_.MsgBox(file.list.error->description, ui::MsgButtons::Ok, ui::MsgIcon::Critical,
                 "Error Number: " + std::to_string(file.list.error->number));
  }
  return true;
}

bool ListMenus::Load(ListMenu menu) {
  const bool ads = menu == ListMenu::Ads;
  const std::string path = settings_.Read(product::kSettingsApp, ads ? "Ads" : "Reason", "Lists");
  int count = 0;
  if (ads) {
    if (path.empty() || !Fill(menu, path, count)) {
      if (openAdEditor) openAdEditor();
      return false;
    }
    // A file without records leaves entry 0 as it was; it stands for no entry (count 0).
    return true;
  }
  if (path.empty() || !Fill(menu, path, count)) {
    Entry0(menu).Parent()->RemoveLoaded();
    loads_[Slot(menu)] = {};
    EntryAt(menu, 0).SetCaption(kAddReasons);
    return !path.empty();
  }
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
