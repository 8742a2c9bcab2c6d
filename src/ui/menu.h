// The menu tree of a form. The form's bar holds the top-level menus (hidden ones are the
// pop-up containers that buttons open); an entry's caption "-" is a separator. Entries built
// as members register with their parent; entries loaded at run time (list-driven submenus)
// are owned by their parent and removed with RemoveLoaded().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/peer.h"

namespace ui {

class Form;

class MenuItem : public HasPeer {
 public:
  // A top-level menu of the form's menu bar.
  MenuItem(Form& form, std::string name, std::string caption);
  // An entry of `parent`; index is the position in its control array (-1 when not in one).
  MenuItem(MenuItem& parent, std::string name, std::string caption, int index = -1);
  ~MenuItem();

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  Form& OwnerForm() const { return form_; }
  MenuItem* Parent() const { return parent_; }
  const std::vector<MenuItem*>& Children() const { return children_; }
  bool IsSeparator() const { return caption_ == "-"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Loads one more entry at run time (a control-array element), appended at the end.
  MenuItem& Load(std::string name, std::string caption, int index);
  // Unloads every entry added with Load.
  void RemoveLoaded();

  // Raises the click handler, as choosing the entry would (nothing when disabled).
  void Click();
  std::function<void()> onClick;

  // Finds a descendant (or this) by name and index; nullptr when none.
  MenuItem* Find(const std::string& name, int index = -1);

 private:
  Form& form_;
  MenuItem* parent_ = nullptr;
  std::string name_;
  std::string caption_;
  int index_ = -1;
  bool checked_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  std::vector<MenuItem*> children_;
  std::vector<std::unique_ptr<MenuItem>> loaded_;
};

}  // namespace ui
