// Building HMENUs from menu trees. Hidden entries are left out, "-" becomes a separator, an
// entry with entries of its own becomes a submenu. Ids are recycled when entries loaded at
// run time (the list-driven submenus) are unloaded, so they never run out.
#include "win32/ui/menu_peers.h"

#include "ui/form.h"
#include "win32/text.h"

namespace win32 {

class MenuPeers::EntryPeer : public ui::Peer {
 public:
  EntryPeer(MenuPeers& owner, ui::MenuItem& item) : owner_(owner), item_(&item) {
    item.SetPeer(this);
  }
  ~EntryPeer() override { Detach(); }
  void Detach() {
    if (item_ && item_->GetPeer() == this) item_->SetPeer(nullptr);
    item_ = nullptr;
  }
  void OnModelChanged(ui::Change) override {
    owner_.ModelChanged();
    if (item_) owner_.changed_(item_->OwnerForm());
  }
  void OnModelDestroyed() override {
    ui::MenuItem* item = item_;
    item_ = nullptr;
    owner_.Forget(item);
  }
  ui::MenuItem* Item() const { return item_; }

 private:
  MenuPeers& owner_;
  ui::MenuItem* item_;
};

MenuPeers::MenuPeers(ui::Host& host, std::function<void(ui::Form&)> changed)
    : host_(host), changed_(std::move(changed)) {}

MenuPeers::~MenuPeers() { DetachAll(); }

UINT MenuPeers::IdOf(ui::MenuItem& item) {
  auto it = ids_.find(&item);
  if (it != ids_.end()) return it->second;
  UINT id = nextId_;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    ++nextId_;
  }
  ids_[&item] = id;
  byId_[id] = std::make_unique<EntryPeer>(*this, item);
  return id;
}

ui::MenuItem* MenuPeers::ItemOf(UINT id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second->Item();
}

void MenuPeers::Forget(ui::MenuItem* item) {
  auto it = ids_.find(item);
  if (it == ids_.end()) return;
  const UINT id = it->second;
  ids_.erase(it);
  auto peer = byId_.find(id);
  if (peer != byId_.end()) {
    // The peer is on the call stack (OnModelDestroyed).
    host_.ReleaseLater(std::shared_ptr<EntryPeer>(std::move(peer->second)));
    byId_.erase(peer);
  }
  freeIds_.push_back(id);
  ModelChanged();
  for (auto& popup : popups_) {
    if (popup.second.item == item) popup.second.item = nullptr;
  }
}

void MenuPeers::Fill(HMENU menu, const std::vector<ui::MenuItem*>& items) {
  for (ui::MenuItem* item : items) {
    const UINT id = IdOf(*item);
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (item->Checked()) flags |= MF_CHECKED;
    if (!item->Enabled()) flags |= MF_GRAYED;
    if (item->Children().empty()) {
      AppendMenuW(menu, flags, id, Wide(item->Caption()).c_str());
    } else {
      HMENU sub = CreatePopupMenu();
      popups_[sub] = Popup{item, generation_};
      Fill(sub, item->Children());
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                  Wide(item->Caption()).c_str());
    }
  }
}

HMENU MenuPeers::BuildBar(const ui::Form& form) {
  bool any = false;
  for (ui::MenuItem* menu : form.Menus()) {
    IdOf(*menu);
    any = any || menu->Visible();
  }
  if (!any) return nullptr;
  HMENU bar = CreateMenu();
  Fill(bar, form.Menus());
  return bar;
}

HMENU MenuPeers::BuildPopup(ui::MenuItem& menu, ui::MenuItem* defaultItem) {
  IdOf(menu);
  HMENU popup = CreatePopupMenu();
  popups_[popup] = Popup{&menu, generation_};
  Fill(popup, menu.Children());
  if (defaultItem && ids_.count(defaultItem)) SetMenuDefaultItem(popup, ids_[defaultItem], FALSE);
  return popup;
}

void MenuPeers::ForgetTree(HMENU menu) {
  if (!menu) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) ForgetTree(GetSubMenu(menu, i));
  popups_.erase(menu);
}

// From the last entry back: taking the first each time would move all the others up, every
// time.
void MenuPeers::Clear(HMENU menu) {
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    ForgetTree(GetSubMenu(menu, i));
    DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);  // destroys a submenu with it
  }
}

void MenuPeers::Destroy(HMENU menu) {
  if (!menu) return;
  ForgetTree(menu);
  DestroyMenu(menu);
}

bool MenuPeers::Refill(HMENU popup) {
  auto it = popups_.find(popup);
  if (it == popups_.end()) return false;
  if (it->second.generation == generation_) return true;  // filled from the model as it is
  ui::MenuItem* item = it->second.item;
  const UINT defaultId = GetMenuDefaultItem(popup, FALSE, 0);
  Clear(popup);
  popups_[popup].generation = generation_;
  if (item) {
    Fill(popup, item->Children());
    if (defaultId != static_cast<UINT>(-1)) SetMenuDefaultItem(popup, defaultId, FALSE);
  }
  return true;
}

void MenuPeers::DetachForm(const ui::Form& form) {
  for (auto it = byId_.begin(); it != byId_.end();) {
    ui::MenuItem* item = it->second->Item();
    if (item && &item->OwnerForm() != &form) {
      ++it;
      continue;
    }
    it->second->Detach();
    if (item) ids_.erase(item);
    freeIds_.push_back(it->first);
    it = byId_.erase(it);
  }
  for (auto& popup : popups_) {
    if (popup.second.item && &popup.second.item->OwnerForm() == &form) popup.second.item = nullptr;
  }
  ModelChanged();
}

void MenuPeers::DetachAll() {
  for (auto& entry : byId_) entry.second->Detach();
  byId_.clear();
  ids_.clear();
  popups_.clear();
}

}  // namespace win32
