// The link between a model object and whatever shows it. A renderer attaches a peer to each
// form, control, menu and timer; the model tells the peer what changed and the peer redraws.
// Without a renderer (tests) there is no peer and the model is the whole truth.
#pragma once

#include <utility>

namespace ui {

enum class Change {
  Caption,      // form or control caption, menu caption
  Text,         // text box / combo box text
  Bounds,       // position or size
  Visible,
  Enabled,
  Colors,       // back or fore colour
  Value,        // check box / option button value, menu check mark
  Items,        // list or combo items
  Selection,    // list or combo ListIndex
  Picture,
  Cursor,
  Topmost,
  WindowState,
  Menu,         // something in the form's menu tree changed
  Timer,        // timer enabled or interval
  Focus,
  ToolTip,      // a control's tooltip text
  TextAppended, // text added at the end of a text box (TextBox::Appended says what)
};

class Peer {
 public:
  virtual ~Peer() = default;
  virtual void OnModelChanged(Change what) = 0;
  // The model object is going away; the peer must forget it.
  virtual void OnModelDestroyed() {}
};

// Mixed into every model object: holds the optional peer and forwards changes to it.
class HasPeer {
 public:
  HasPeer() = default;
  HasPeer(const HasPeer&) = delete;
  HasPeer& operator=(const HasPeer&) = delete;
  ~HasPeer() {
    if (peer_) peer_->OnModelDestroyed();
  }
  Peer* GetPeer() const { return peer_; }
  void SetPeer(Peer* peer) { peer_ = peer; }

 protected:
  void Notify(Change what) const {
    if (peer_) peer_->OnModelChanged(what);
  }
  // The shape of a property setter: unless `field` already equals `value`, assigns it and tells
  // the peer `what`. True when it changed.
  template <typename Field, typename Value>
  bool Assign(Field& field, Value&& value, Change what) {
    if (field == value) return false;
    field = std::forward<Value>(value);
    Notify(what);
    return true;
  }

 private:
  Peer* peer_ = nullptr;
};

}  // namespace ui
