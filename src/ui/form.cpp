// Form state and its events.
#include "ui/form.h"

#include <algorithm>

#include "ui/menu.h"
#include "ui/timer.h"

namespace ui {

Form::Form(std::string name, std::string caption, Rect bounds)
    : name_(std::move(name)), caption_(std::move(caption)), bounds_(bounds) {}

Form::~Form() = default;

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Change::Caption);
}

void Form::SetBounds(Rect bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Notify(Change::Bounds);
}

void Form::Move(int left, int top) { SetBounds({left, top, bounds_.width, bounds_.height}); }

void Form::SetBackColor(Color color) {
  if (color == backColor_) return;
  backColor_ = color;
  Notify(Change::Colors);
}

void Form::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Change::Visible);
}

void Form::SetWindowState(WindowState state) {
  if (state == windowState_) return;
  windowState_ = state;
  Notify(Change::WindowState);
}

void Form::SetTopmost(bool topmost) {
  topmost_ = topmost;
  Notify(Change::Topmost);  // always applied, as SetWindowPos would be
}

void Form::SetMousePointer(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Notify(Change::Cursor);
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
