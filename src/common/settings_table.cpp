// The typed reads and writes of the settings table.
#include "common/settings_table.h"

#include "common/stored_number.h"

namespace setting {

std::string Store::Stored(const Key& key) const {
  return settings_.Read(key.application, key.section, key.name);
}

bool Store::Absent(const Key& key) const { return Stored(key).empty(); }

std::string Store::Text(const Key& key) const {
  std::string text = Stored(key);
  return text.empty() ? std::string(key.absent) : text;
}

bool Store::On(const Key& key) const {
  const std::string text = Text(key);
  return key.form == Form::OnUnlessZero ? text != "0" : text == "1";
}

std::optional<std::int64_t> Store::Number(const Key& key) const {
  return stored::ParseNumber(Text(key));
}

std::optional<int> Store::NumberIn(const Key& key, int low, int high) const {
  return stored::ParseNumberIn(Text(key), low, high);
}

bool Store::SetText(const Key& key, std::string_view text) {
  return settings_.Store(key.application, key.section, key.name, std::string(text));
}

bool Store::SetNumber(const Key& key, std::int64_t value) {
  return SetText(key, std::to_string(value));
}

bool Store::SetOn(const Key& key, bool on) {
  const char* off = key.form == Form::SwitchOrEmpty ? "" : "0";
  SetText(key, on ? "1" : off);
  return On(key);
}

void Store::Delete(const Key& key) { settings_.Delete(key.application, key.section, key.name); }

}  // namespace setting
