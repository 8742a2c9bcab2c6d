// The menu tree: entries register with their parent and report every change to the form.
#include "ui/menu.h"

#include <algorithm>

#include "ui/form.h"

namespace ui {

MenuItem::MenuItem(Form& form, std::string name, std::string caption)
    : form_(form), name_(std::move(name)), caption_(std::move(caption)) {
  form_.menus_.push_back(this);
}

MenuItem::MenuItem(MenuItem& parent, std::string name, std::string caption, int index)
    : form_(parent.form_),
      parent_(&parent),
      name_(std::move(name)),
      caption_(std::move(caption)),
      index_(index) {
  parent.children_.push_back(this);
}

MenuItem::~MenuItem() {
  loaded_.clear();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  } else {
    auto& list = form_.menus_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void MenuItem::SetCaption(std::string caption) {
  if (Assign(caption_, std::move(caption), Change::Caption)) form_.MenuChanged();
}

void MenuItem::SetChecked(bool checked) {
  if (Assign(checked_, checked, Change::Value)) form_.MenuChanged();
}

void MenuItem::SetVisible(bool visible) {
  if (Assign(visible_, visible, Change::Visible)) form_.MenuChanged();
}

void MenuItem::SetEnabled(bool enabled) {
  if (Assign(enabled_, enabled, Change::Enabled)) form_.MenuChanged();
}

MenuItem& MenuItem::Load(std::string name, std::string caption, int index) {
  loaded_.push_back(std::make_unique<MenuItem>(*this, std::move(name), std::move(caption), index));
  form_.MenuChanged();
  return *loaded_.back();
}

void MenuItem::RemoveLoaded() {
  if (loaded_.empty()) return;
  loaded_.clear();
  form_.MenuChanged();
}

void MenuItem::Click() {
  if (!enabled_ || !onClick) return;
  // A copy runs: the handler may unload this very entry (a list submenu reloaded meanwhile).
  const std::function<void()> handler = onClick;
  handler();
}

MenuItem* MenuItem::Find(const std::string& name, int index) {
  if (name_ == name && index_ == index) return this;
  for (MenuItem* child : children_) {
    if (MenuItem* found = child->Find(name, index)) return found;
  }
  return nullptr;
}

}  // namespace ui
