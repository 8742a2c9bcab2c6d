// The loaders. A load never leaves entries of an earlier load behind: the submenu is emptied
// down to its entry 0 first.
#include "lists/list_menus.h"

#include "common/product.h"

namespace lists {

ListMenus::ListMenus(platform::Settings& settings, ui::Host& host,
                     std::vector<ListEntry>& listEntries)
    : settings_(settings), host_(host), listEntries_(listEntries) {}

ui::MenuItem& ListMenus::EntryAt(ui::MenuItem& entry0, int index,
                                 const std::function<void(int)>& chosen) {
  ui::MenuItem& entry =
      index == 0 ? entry0 : entry0.Parent()->Load(entry0.Name(), "", index);
  entry.onClick = [chosen, index] { chosen(index); };
  return entry;
}

bool ListMenus::Fill(const std::string& path, ui::MenuItem& entry0,
                     const std::function<void(int)>& chosen, int& count) {
  entry0.Parent()->RemoveLoaded();
  EntryAt(entry0, 0, chosen);
  count = 0;
  const ListFile file = ReadListFile(path);
  if (!file.found) return false;
  const auto& entries = file.list.entries;
  if (!entries.empty()) {
    listEntries_.assign(entries.begin(), entries.end());
    for (const ListEntry& entry : entries) {
      EntryAt(entry0, count, chosen).SetCaption(entry.ShortName);
      ++count;
    }
  }
  if (file.list.error) {
    host_.MsgBox(file.list.error->description, ui::MsgButtons::Ok, ui::MsgIcon::Critical,
                     "Error Number: " + std::to_string(file.list.error->number));
  }
  return true;
}

bool ListMenus::LoadReasons(ReasonMenu which, ui::MenuItem& entry0,
                            std::function<void(int)> chosen) {
  const std::string path = settings_.Read(product::kSettingsApp, "Reason", "Lists");
  int count = 0;
  if (path.empty() || !Fill(path, entry0, chosen, count)) {
    entry0.Parent()->RemoveLoaded();
    EntryAt(entry0, 0, chosen).SetCaption(kAddReasons);
    return !path.empty();
  }
  switch (which) {
    case ReasonMenu::Kick:
      EntryAt(entry0, count, chosen).SetCaption(kCustomKick);
      break;
    case ReasonMenu::Warn:
      EntryAt(entry0, count, chosen).SetCaption(kCustomWarn);
      break;
    case ReasonMenu::Ban:
      EntryAt(entry0, count, chosen).SetCaption(kCustomBan);
      break;
    case ReasonMenu::Punish:
      EntryAt(entry0, count, chosen).SetCaption(kUnPunish);
      EntryAt(entry0, count + 1, chosen).SetCaption(kCustomPunish);
      break;
  }
  return true;
}

bool ListMenus::LoadAdList(ui::MenuItem& entry0, std::function<void(int)> chosen) {
  const std::string path = settings_.Read(product::kSettingsApp, "Ads", "Lists");
  int count = 0;
  if (path.empty() || !Fill(path, entry0, chosen, count)) {
    if (openAdEditor) openAdEditor();
    return false;
  }
  // A file without records leaves entry 0 as it was, standing for nothing: choosing it sends
  // nothing (ListEntries still holds the list loaded before).
  if (count == 0) entry0.onClick = nullptr;
  return true;
}

}  // namespace lists
