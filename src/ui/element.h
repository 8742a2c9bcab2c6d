// What a form and a control of the model have alike: a caption, bounds in twips, whether it is
// shown and its mouse pointer, each set through a setter that tells the peer when it changes.
#pragma once

#include <string>
#include <utility>

#include "ui/geometry.h"
#include "ui/peer.h"

namespace ui {

// Mouse pointer over a control or form: the system default (arrow), or the program's own
// custom cursor (pointer style 99 with the cursor stored with the window).
enum class Cursor { Default, Custom };

class Element : public HasPeer {
 public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { Assign(caption_, std::move(caption), Change::Caption); }

  Rect Bounds() const { return bounds_; }
  void SetBounds(Rect bounds) { Assign(bounds_, bounds, Change::Bounds); }
  void Move(int left, int top) { SetBounds({left, top, bounds_.width, bounds_.height}); }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { Assign(visible_, visible, Change::Visible); }

  Cursor MousePointer() const { return cursor_; }
  void SetMousePointer(Cursor cursor) { Assign(cursor_, cursor, Change::Cursor); }

 protected:
  Element(std::string caption, Rect bounds, bool visible)
      : caption_(std::move(caption)), bounds_(bounds), visible_(visible) {}
  ~Element() = default;

 private:
  std::string caption_;
  Rect bounds_;
  bool visible_;
  Cursor cursor_ = Cursor::Default;
};

}  // namespace ui
