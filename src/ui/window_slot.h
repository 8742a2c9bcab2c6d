// The slot of a secondary window: created on first use, at most one at a time, released when
// it unloads so that the next opening builds it afresh. An unloaded window is kept until the
// next opening (or the slot's end), because its own handler may still be running.
#pragma once

#include <functional>
#include <memory>

#include "ui/form.h"
#include "ui/host.h"

namespace ui {

template <typename T>
class WindowSlot {
 public:
  explicit WindowSlot(Host& host) : host_(host) {}

  // The open window, or nullptr.
  T* Get() const { return window_ && host_.IsLoaded(*window_) ? window_.get() : nullptr; }

  // The open window, or a new one made by `make` and loaded.
  template <typename Make>
  T& Open(Make make) {
    if (T* open = Get()) return *open;
    retired_ = std::move(window_);
    window_ = make();
    host_.Load(*window_);
    return *window_;
  }

 private:
  Host& host_;
  std::unique_ptr<T> window_;
  std::unique_ptr<T> retired_;
};

}  // namespace ui
