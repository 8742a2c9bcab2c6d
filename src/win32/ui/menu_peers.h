// Real menus for the model's menu trees. Every entry the renderer has seen gets a command id
// and a peer that reports its changes (so the menu bar is rebuilt); every pop-up HMENU
// remembers which entry it stands for, so WM_INITMENUPOPUP can refill it from the model just
// before it opens, with current captions, check marks and visibility.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ui/host.h"
#include "ui/menu.h"

namespace win32 {

class MenuPeers {
 public:
  // `changed` hears of any change to an entry of a form's tree; the peer of an entry that goes
  // away is released through `host`'s queue.
  MenuPeers(ui::Host& host, std::function<void(ui::Form&)> changed);
  ~MenuPeers();
  MenuPeers(const MenuPeers&) = delete;
  MenuPeers& operator=(const MenuPeers&) = delete;

  // The form's menu bar: its visible top-level menus; nullptr when there are none.
  HMENU BuildBar(const ui::Form& form);
  // A pop-up of `menu`'s entries, with `defaultItem` (if among them) shown bold.
  HMENU BuildPopup(ui::MenuItem& menu, ui::MenuItem* defaultItem);
  // Destroys a menu built here (and its submenus), forgetting what they stood for.
  void Destroy(HMENU menu);
  // WM_INITMENUPOPUP: refills `popup` from its entry when the model has changed since it was
  // filled (a pop-up of 32,767 entries built a moment ago is not built twice); false when the
  // menu is not ours.
  bool Refill(HMENU popup);
  // Something in a menu tree changed (an entry, or which entries a menu has).
  void ModelChanged() { ++generation_; }

  ui::MenuItem* ItemOf(UINT id) const;
  UINT IdOf(ui::MenuItem& item);
  // Detaches from every entry of `form` (it is being unloaded).
  void DetachForm(const ui::Form& form);
  void DetachAll();

 private:
  class EntryPeer;
  void Fill(HMENU menu, const std::vector<ui::MenuItem*>& items);
  void Clear(HMENU menu);
  void ForgetTree(HMENU menu);
  void Forget(ui::MenuItem* item);

  ui::Host& host_;
  std::function<void(ui::Form&)> changed_;
  std::map<UINT, std::unique_ptr<EntryPeer>> byId_;
  std::map<ui::MenuItem*, UINT> ids_;
  struct Popup {
    ui::MenuItem* item = nullptr;  // null once the entry is gone
    unsigned generation = 0;       // generation_ when it was filled
  };
  std::map<HMENU, Popup> popups_;
  unsigned generation_ = 0;
  std::vector<UINT> freeIds_;
  UINT nextId_ = kFirstId;
  static constexpr UINT kFirstId = 20000;
};

}  // namespace win32
