// Form state and its events.
#include "ui/form.h"

#include <algorithm>
#include <cstdint>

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

namespace {

std::int64_t Right(const Rect& r) { return std::int64_t{r.left} + r.width; }
std::int64_t Bottom(const Rect& r) { return std::int64_t{r.top} + r.height; }

std::int64_t Overlap(const Rect& a, const Rect& b) {
  const std::int64_t w = std::min(Right(a), Right(b)) - std::max(a.left, b.left);
  const std::int64_t h = std::min(Bottom(a), Bottom(b)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// `at` held in [low, high - length]; `low` when the length does not fit.
std::int64_t HeldIn(std::int64_t at, std::int64_t length, std::int64_t low, std::int64_t high) {
  return std::max(low, std::min(at, high - length));
}

int ToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Rect WorkAreaOf(const Rect& window, const std::vector<Rect>& workAreas) {
  if (workAreas.empty()) return {};
  const Rect* best = &workAreas.front();
  std::int64_t bestOverlap = 0;
  for (const Rect& area : workAreas) {
    const std::int64_t overlap = Overlap(window, area);
    if (overlap > bestOverlap) {
      best = &area;
      bestOverlap = overlap;
    }
  }
  return *best;
}

Point HeldInside(Point at, Size size, const Rect& area) {
  return {ToInt(HeldIn(at.x, size.width, area.left, Right(area))),
          ToInt(HeldIn(at.y, size.height, area.top, Bottom(area)))};
}

Point PlaceOver(const Rect& over, Size size, const std::vector<Rect>& workAreas) {
  const Point centred = CentredOver(over, size);
  if (workAreas.empty()) return centred;
  const Rect area = WorkAreaOf(over, workAreas);
  std::int64_t left = centred.x;
  const bool fitsAcross = left >= area.left && left + size.width <= Right(area);
  if (!fitsAcross) {
    // Beside the window: right of it where the centred window crossed the left edge and there
    // is room, left of it where it crossed the right edge, else the other side.
    const std::int64_t rightOf = Right(over);
    const std::int64_t leftOf = std::int64_t{over.left} - size.width;
    const bool roomRight = rightOf >= area.left && rightOf + size.width <= Right(area);
    const bool roomLeft = leftOf >= area.left && leftOf + size.width <= Right(area);
    const bool crossedLeft = left < area.left;
    if (crossedLeft ? roomRight : !roomLeft && roomRight) {
      left = rightOf;
    } else if (roomLeft) {
      left = leftOf;
    }
  }
  return HeldInside({ToInt(left), centred.y}, size, area);
}

void CentreOver(Form& form, const Form& over, const std::vector<Rect>& workAreas) {
  const Point at = PlaceOver(over.Bounds(), {form.Width(), form.Height()}, workAreas);
  form.Move(at.x, at.y);
}

}  // namespace ui
