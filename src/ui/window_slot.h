// The slot of a secondary window: created on first use, at most one at a time, released when
// it unloads so that the next opening builds it afresh. An unloaded window is kept until the
// next opening (its answer may still be read, its own handler may still be running); then it
// goes to the host's release queue.
#pragma once

#include <memory>

#include "ui/form.h"
#include "ui/host.h"

namespace ui {

template <typename T>
class WindowSlot {
 public:
  explicit WindowSlot(Host& host) : host_(host) {}
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  // The open window, or nullptr.
  T* Get() const { return window_ && host_.IsLoaded(*window_) ? window_.get() : nullptr; }

  // The open window, or a new one made by `make` and loaded.
  template <typename Make>
  T& Open(Make make) {
    if (T* open = Get()) return *open;
    if (window_) host_.ReleaseLater(std::shared_ptr<T>(std::move(window_)));
    window_ = make();
    host_.Load(*window_);
    return *window_;
  }

  // Unloads the open window, if any.
  void Close() {
    if (T* open = Get()) host_.Unload(*open);
  }

 private:
  Host& host_;
  std::unique_ptr<T> window_;
};

}  // namespace ui
