// The controls' behaviour beyond their plain properties: each change tells the peer.
#include "ui/control.h"

#include <algorithm>

#include "common/text.h"
#include "ui/form.h"

namespace ui {

Control::Control(Container& parent, ControlKind kind, std::string name, std::string caption,
                 Rect bounds, int index)
    : Element(std::move(caption), bounds, true),
      parent_(parent),
      kind_(kind),
      name_(std::move(name)),
      index_(index) {
  parent_.controls_.push_back(this);
}

Control::~Control() {
  auto& list = parent_.controls_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Control::SetFocus() {
  if (kind_ == ControlKind::TextBox && static_cast<TextBox*>(this)->selectOnFocus) {
    static_cast<TextBox*>(this)->SelectAll();
  }
  Notify(Change::Focus);
}

void Control::Click() {
  if (!enabled_ || !onClick) return;
  const std::function<void()> handler = onClick;  // the handler may unload its own form
  handler();
}

void TextBox::SetText(std::string text) {
  if (!Assign(text_, std::move(text), Change::Text)) return;
  if (onChange) onChange();
}

void TextBox::AppendText(std::string_view text) {
  if (text.empty()) return;
  text_.append(text);
  appended_.assign(text);
  Notify(Change::TextAppended);
  appended_.clear();
  if (onChange) onChange();
}

char32_t TextBox::RaiseKeyPress(char32_t key) {
  if (onKeyPress) onKeyPress(key);
  return key;
}

std::string TextBox::RaisePaste(std::string text) {
  if (onPaste) onPaste(text);
  return text;
}

void TextBox::ReplaceSelection(const std::string& inserted) {
  const std::size_t start = std::min(text_.size(), static_cast<std::size_t>(std::max(0, selStart_)));
  const std::size_t length =
      std::min(text_.size() - start, static_cast<std::size_t>(std::max(0, selLength_)));
  std::string next = text_.substr(0, start) + inserted + text_.substr(start + length);
  if (maxLength > 0 && text::Utf16Length(next) > static_cast<std::size_t>(maxLength)) return;
  selStart_ = static_cast<int>(start + inserted.size());
  selLength_ = 0;
  SetText(std::move(next));
}

void TextBox::TypeText(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t key = RaiseKeyPress(text::NextCharacter(utf8, at));
    if (key == 0 || readOnly) continue;
    std::string inserted;
    text::AppendUtf8(inserted, key);
    ReplaceSelection(inserted);
  }
}

void TextBox::Paste(std::string text) {
  const std::string inserted = RaisePaste(std::move(text));
  if (!readOnly && !inserted.empty()) ReplaceSelection(inserted);
}

void CheckBox::SetValue(bool value) {
  if (Assign(value_, value, Change::Value)) Click();
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  if (value) {
    for (Control* sibling : Parent().Controls()) {
      if (sibling != this && sibling->Kind() == ControlKind::OptionButton) {
        auto* option = static_cast<OptionButton*>(sibling);
        if (option->value_) {
          option->value_ = false;
          option->Notify(Change::Value);
        }
      }
    }
  }
  value_ = value;
  Notify(Change::Value);
  if (value) Click();
}

void ListControl::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Change::Items);
}

void ListControl::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  listIndex_ = -1;
  Notify(Change::Items);
}

void ListControl::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return;
  items_.erase(items_.begin() + index);
  if (listIndex_ >= ListCount()) listIndex_ = -1;
  Notify(Change::Items);
}

void ListControl::ReplaceItem(int index, std::string item) {
  if (index < 0 || index >= ListCount()) return;
  items_[static_cast<std::size_t>(index)] = std::move(item);
  Notify(Change::Items);
}

void ListControl::Clear() {
  items_.clear();
  listIndex_ = -1;
  Notify(Change::Items);
}

void ListControl::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return;
  if (index == listIndex_) return;
  listIndex_ = index;
  ListIndexChanged();
  Notify(Change::Selection);
  if (index >= 0) Click();
}

std::string ComboBox::Text() const {
  if (style_ == Style::DropDownList) return ListIndex() >= 0 ? Items()[ListIndex()] : "";
  return text_;
}

void ComboBox::SetText(std::string text) {
  if (style_ == Style::DropDownList) {
    auto it = std::find(Items().begin(), Items().end(), text);
    if (it != Items().end()) SetListIndex(static_cast<int>(it - Items().begin()));
    return;
  }
  if (text == text_) return;
  // Typing into the edit leaves the list with the item of that text selected, or none. The
  // window keeps its own list selection: telling it would rewrite the edit under the caret.
  const auto it = std::find(Items().begin(), Items().end(), text);
  SetIndexQuietly(it == Items().end() ? -1 : static_cast<int>(it - Items().begin()));
  text_ = std::move(text);
  Notify(Change::Text);
}

void ComboBox::ListIndexChanged() {
  if (style_ != Style::DropDownCombo) return;
  // No item selected empties the edit, as it does in the window.
  text_ = ListIndex() >= 0 ? Items()[static_cast<std::size_t>(ListIndex())] : "";
  Notify(Change::Text);
}

}  // namespace ui
