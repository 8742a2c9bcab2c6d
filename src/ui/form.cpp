// Form state and its events.
#include "ui/form.h"

#include <algorithm>

#include "ui/menu.h"
#include "ui/timer.h"

namespace ui {

Form::Form(std::string name, std::string caption, Rect bounds)
    : Element(std::move(caption), bounds, false), name_(std::move(name)) {}

Form::~Form() = default;

void Form::SetTopmost(bool topmost) {
  topmost_ = topmost;
  Notify(Change::Topmost);  // always applied, as SetWindowPos would be
}

MenuItem* Form::FindMenu(const std::string& name, int index) const {
  for (MenuItem* menu : menus_) {
    if (MenuItem* found = menu->Find(name, index)) return found;
  }
  return nullptr;
}

void Form::RaiseLoad() {
  if (onLoad) onLoad();
}

void Form::RaiseActivate() {
  if (onActivate) onActivate();
}

bool Form::RaiseQueryUnload() {
  bool cancel = false;
  if (onQueryUnload) onQueryUnload(cancel);
  return !cancel;
}

void Form::RaiseUnload() {
  if (onUnload) onUnload();
}

void CentreOver(Form& form, const Form& over, bool keepOnScreen) {
  const Point at = CentredOver(over.Bounds(), {form.Width(), form.Height()});
  form.Move(keepOnScreen ? std::max(0, at.x) : at.x, keepOnScreen ? std::max(0, at.y) : at.y);
}

}  // namespace ui
