// A top-level window of the model: caption, bounds in twips, colours, state, its controls,
// its menu tree and its timers, and its events. Forms own their controls, menus and timers
// as members, declared after the form base, so they are built after it and destroyed before.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/peer.h"

namespace ui {

class MenuItem;
class Timer;

enum class WindowState { Normal, Minimized };
enum class BorderStyle { Sizable, FixedSingle, FixedDialog, FixedToolWindow };

class Form : public Container, public Element {
 public:
  Form(std::string name, std::string caption, Rect bounds);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Form& OwnerForm() override { return *this; }
  const std::string& Name() const { return name_; }

  Color BackColor() const { return backColor_; }
  void SetBackColor(Color color) { Assign(backColor_, color, Change::Colors); }

  WindowState GetWindowState() const { return windowState_; }
  void SetWindowState(WindowState state) { Assign(windowState_, state, Change::WindowState); }
  bool Topmost() const { return topmost_; }
  void SetTopmost(bool topmost);

  BorderStyle border = BorderStyle::FixedSingle;
  bool minButton = true;
  bool maxButton = false;
  bool showInTaskbar = true;
  std::string icon = "app";  // picture resource of the window's icon

  // The menu bar's top-level menus, in order (hidden ones are pop-up containers).
  const std::vector<MenuItem*>& Menus() const { return menus_; }
  MenuItem* FindMenu(const std::string& name, int index = -1) const;
  const std::vector<Timer*>& Timers() const { return timers_; }

  // Events. The host raises them; handlers run on the ui thread.
  std::function<void()> onLoad;
  // The form became the program's active window: when it is shown, and when the operator
  // comes back to it from another window of this program. Coming back from another program
  // (alt-tab to the chat client and back) does not raise it.
  std::function<void()> onActivate;
  // Any close request (close box, system menu, end of session, code). Set cancel to keep
  // the window open.
  std::function<void(bool& cancel)> onQueryUnload;
  std::function<void()> onUnload;
  // Mouse move over the form's background: buttons bit mask, x and y in twips.
  std::function<void(int buttons, int x, int y)> onMouseMove;

  // Raised by the host. Activation reports whether it is the form's first.
  void RaiseLoad();
  void RaiseActivate();
  bool RaiseQueryUnload();  // true when the close may go on
  void RaiseUnload();

  // For the model's own objects: report a menu change to the renderer.
  void MenuChanged() { Notify(Change::Menu); }

 private:
  friend class MenuItem;
  friend class Timer;

  std::string name_;
  Color backColor_ = Rgb(0xF0, 0xF0, 0xF0);
  WindowState windowState_ = WindowState::Normal;
  bool topmost_ = false;
  std::vector<MenuItem*> menus_;
  std::vector<Timer*> timers_;
};

// Puts `form` over the middle of `over`; with `keepOnScreen` not past the screen's top and left
// edges.
void CentreOver(Form& form, const Form& over, bool keepOnScreen);

}  // namespace ui
