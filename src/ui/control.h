// The controls of the ui model: one small class per kind. A control registers itself with its
// container (a form or a frame) when it is constructed; the container does not own it (forms
// hold their controls as members). Setting a property from code behaves as it does for a real
// control: SetValue on a check box raises its click handler, SetText raises onChange.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/peer.h"

namespace ui {

class Form;
class Control;

enum class ControlKind {
  Label,
  TextBox,
  Button,
  CheckBox,
  OptionButton,
  ComboBox,
  ListBox,
  Frame,
  Image,
  StatusBar,
  ListView,  // ui/report_controls.h
  BarChart,  // ui/report_controls.h
};

enum class Alignment { Left, Center, Right };

// A form or a frame: something controls sit in.
class Container {
 public:
  virtual ~Container() = default;
  const std::vector<Control*>& Controls() const { return controls_; }
  virtual Form& OwnerForm() = 0;
  // Puts `first` (controls of this container, in that order) ahead of the others, whose order
  // stays: Tab follows this order. For a form that adds controls above those its base made;
  // before the form is loaded.
  void PutFirst(const std::vector<Control*>& first);

 private:
  friend class Control;
  std::vector<Control*> controls_;
};

class Control : public Element {
 public:
  Control(Container& parent, ControlKind kind, std::string name, std::string caption, Rect bounds,
          int index = -1);
  virtual ~Control();

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // position in its control array, -1 when not in one
  Container& Parent() const { return parent_; }
  Form& OwnerForm() const { return parent_.OwnerForm(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { Assign(enabled_, enabled, Change::Enabled); }

  std::optional<Color> BackColor() const { return backColor_; }
  void SetBackColor(Color color) { Assign(backColor_, color, Change::Colors); }
  std::optional<Color> ForeColor() const { return foreColor_; }
  void SetForeColor(Color color) { Assign(foreColor_, color, Change::Colors); }

  // Shown while the mouse rests on the control; empty: none.
  const std::string& ToolTip() const { return toolTip_; }
  void SetToolTip(std::string text) { Assign(toolTip_, std::move(text), Change::ToolTip); }

  // Moves the keyboard focus here (the renderer follows).
  void SetFocus();

  // Raises the click handler, as the operator's click would (nothing when disabled).
  void Click();
  std::function<void()> onClick;
  // The mouse moved over the control.
  std::function<void()> onMouseMove;
  // The keyboard focus moved from this control to another control of the same form (raised
  // by the renderer once the move is over, so a handler may move it back).
  std::function<void()> onLostFocus;

 private:
  Container& parent_;
  ControlKind kind_;
  std::string name_;
  int index_;
  bool enabled_ = true;
  std::optional<Color> backColor_;
  std::optional<Color> foreColor_;
  std::string toolTip_;
};

class Label : public Control {
 public:
  Label(Container& parent, std::string name, std::string caption, Rect bounds, int index = -1)
      : Control(parent, ControlKind::Label, std::move(name), std::move(caption), bounds, index) {}
  Alignment alignment = Alignment::Left;
  bool underline = false;  // drawn as a link (the donation label, for example)
  // Tab reaches it and Enter or Space clicks it, as a link's would; read when its window is
  // made.
  bool tabStop = false;
};

class TextBox : public Control {
 public:
  enum class Style { SingleLine, MultiLine, Password };
  TextBox(Container& parent, std::string name, Rect bounds, Style style = Style::SingleLine,
          int index = -1)
      : Control(parent, ControlKind::TextBox, std::move(name), "", bounds, index), style_(style) {}

  Style GetStyle() const { return style_; }
  const std::string& Text() const { return text_; }
  // The renderer follows and onChange runs; the renderer reports the operator's typing the
  // same way (its own echo guard keeps the change from coming back to the window).
  void SetText(std::string text);
  // Adds `text` at the end: the renderer adds it to the window without rewriting what is
  // there, so a long log grows in time linear in its size.
  void AppendText(std::string_view text);
  // The text the last AppendText added (for the renderer).
  std::string_view Appended() const { return appended_; }
  // Selects the whole text (the renderer follows).
  void SelectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    Notify(Change::Selection);
  }
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  int maxLength = 0;  // 0: no limit
  bool readOnly = false;
  bool selectOnFocus = false;  // the whole text is selected whenever the box gets the focus
  std::function<void()> onChange;

  // A character the operator typed, before it reaches the text: a handler sets it to 0 to
  // discard the key. (Keys outside the Basic Multilingual Plane arrive unfiltered.)
  std::function<void(char32_t& key)> onKeyPress;
  // Text the operator pasted, before it reaches the box: a handler may change it.
  std::function<void(std::string& text)> onPaste;
  // Raised by the renderer; tests call TypeText and Paste, which insert what survives at the
  // selection as the window would.
  char32_t RaiseKeyPress(char32_t key);
  std::string RaisePaste(std::string text);
  void TypeText(std::string_view utf8);
  void Paste(std::string text);

 private:
  void ReplaceSelection(const std::string& inserted);

  Style style_;
  std::string text_;
  std::string appended_;
  int selStart_ = 0;
  int selLength_ = 0;
};

class Button : public Control {
 public:
  Button(Container& parent, std::string name, std::string caption, Rect bounds, int index = -1)
      : Control(parent, ControlKind::Button, std::move(name), std::move(caption), bounds, index) {}
  bool isDefault = false;  // Enter presses it
  bool isCancel = false;   // Esc presses it
};

class CheckBox : public Control {
 public:
  CheckBox(Container& parent, std::string name, std::string caption, Rect bounds, int index = -1)
      : Control(parent, ControlKind::CheckBox, std::move(name), std::move(caption), bounds, index) {
  }
  bool Value() const { return value_; }
  // A change of value raises the click handler, as setting a real check box's value does.
  void SetValue(bool value);

 private:
  bool value_ = false;
};

class OptionButton : public Control {
 public:
  OptionButton(Container& parent, std::string name, std::string caption, Rect bounds,
               int index = -1)
      : Control(parent, ControlKind::OptionButton, std::move(name), std::move(caption), bounds,
                index) {}
  bool Value() const { return value_; }
  // Selecting an option clears the other options of the same container and raises onClick.
  void SetValue(bool value);

 private:
  bool value_ = false;
};

// Shared by ComboBox and ListBox: an ordered list of item texts with one selected index.
class ListControl : public Control {
 public:
  using Control::Control;
  const std::vector<std::string>& Items() const { return items_; }
  int ListCount() const { return static_cast<int>(items_.size()); }
  void AddItem(std::string item);
  // Replaces every item at once (one change for the renderer, however long the list).
  void SetItems(std::vector<std::string> items);
  void RemoveItem(int index);
  // Puts `item` in the place of the item at `index` (the selection stays where it is).
  void ReplaceItem(int index, std::string item);
  void Clear();
  int ListIndex() const { return listIndex_; }  // -1: nothing selected
  // Selecting an item from code raises onClick, as for a real list.
  void SetListIndex(int index);
  std::function<void()> onDblClick;

 protected:
  // After ListIndex changed, before the click handler runs.
  virtual void ListIndexChanged() {}
  // Moves the selection without telling anyone (the edit of a combo box typed into).
  void SetIndexQuietly(int index) { listIndex_ = index; }

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
};

class ComboBox : public ListControl {
 public:
  enum class Style { DropDownList, DropDownCombo };
  ComboBox(Container& parent, std::string name, Rect bounds, Style style = Style::DropDownList,
           int index = -1)
      : ListControl(parent, ControlKind::ComboBox, std::move(name), "", bounds, index),
        style_(style) {}
  Style GetStyle() const { return style_; }
  // The edit text; for a drop-down list, the selected item's text.
  std::string Text() const;
  void SetText(std::string text);

 protected:
  // An editable combo shows the chosen item in its edit text.
  void ListIndexChanged() override;

 private:
  Style style_;
  std::string text_;
};

class ListBox : public ListControl {
 public:
  ListBox(Container& parent, std::string name, Rect bounds, int index = -1)
      : ListControl(parent, ControlKind::ListBox, std::move(name), "", bounds, index) {}
};

class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, std::string caption, Rect bounds, int index = -1)
      : Control(parent, ControlKind::Frame, std::move(name), std::move(caption), bounds, index) {}
  Form& OwnerForm() override { return Control::OwnerForm(); }
};

// A picture (also used for picture boxes): shows a named picture resource of the program.
class Image : public Control {
 public:
  Image(Container& parent, std::string name, std::string picture, Rect bounds, int index = -1)
      : Control(parent, ControlKind::Image, std::move(name), "", bounds, index),
        picture_(std::move(picture)) {}
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string picture) { Assign(picture_, std::move(picture), Change::Picture); }
  bool stretch = false;

 private:
  std::string picture_;
};

// The standard status bar: parts side by side, each a text and, when it warns, the warning
// icon before it. Widths are twips; the last part takes what is left.
class StatusBar : public Control {
 public:
  struct Part {
    std::string text;
    bool warning = false;
  };
  StatusBar(Container& parent, std::string name, Rect bounds, std::vector<int> widths)
      : Control(parent, ControlKind::StatusBar, std::move(name), "", bounds),
        widths_(std::move(widths)),
        parts_(widths_.size() + 1) {}
  const std::vector<int>& Widths() const { return widths_; }
  const std::vector<Part>& Parts() const { return parts_; }
  void SetPart(std::size_t part, std::string text, bool warning = false) {
    if (part >= parts_.size() || (parts_[part].text == text && parts_[part].warning == warning)) {
      return;
    }
    parts_[part] = {std::move(text), warning};
    Notify(Change::Text);
  }

 private:
  std::vector<int> widths_;
  std::vector<Part> parts_;
};

}  // namespace ui
