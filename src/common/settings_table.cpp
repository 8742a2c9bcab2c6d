// The typed reads and writes of the settings table.
#include "common/settings_table.h"

#include "common/stored_number.h"

namespace setting {

std::string Store::Stored(const char* application, const char* section, const char* name) const {
  return settings_.Read(application, section, name);
}

std::string Store::Text(const Key<setting::Text>& key) const {
  std::string text = Stored(key.application, key.section, key.name);
  return text.empty() ? std::string(key.absent) : text;
}

bool Store::On(const Key<Switch>& key) const {
  const std::string text = Stored(key.application, key.section, key.name);
  return key.rule == SwitchRule::UnlessZero ? text != "0" : text == "1";
}

std::optional<std::int64_t> Store::Number(const Key<setting::Number>& key) const {
  const auto value = stored::ParseNumber(Stored(key.application, key.section, key.name));
  if (!value || *value < key.low || *value > key.high) return key.absent;
  return value;
}

std::string Store::SetText(const Key<setting::Text>& key, std::string_view text) {
  settings_.Store(key.application, key.section, key.name, std::string(text));
  return Text(key);
}

bool Store::SetOn(const Key<Switch>& key, bool on) {
  const char* off = key.rule == SwitchRule::OneOrEmpty ? "" : "0";
  settings_.Store(key.application, key.section, key.name, on ? "1" : off);
  return On(key);
}

std::optional<std::int64_t> Store::SetNumber(const Key<setting::Number>& key, std::int64_t value) {
  if (value >= key.low && value <= key.high) {
    settings_.Store(key.application, key.section, key.name, std::to_string(value));
  }
  return Number(key);
}

void Store::Delete(const Key<setting::Text>& key) {
  settings_.Delete(key.application, key.section, key.name);
}

std::string RunList::Text(const Key<Command>& key) const { return list_.Read(key.name); }

std::string RunList::SetText(const Key<Command>& key, std::string_view command) {
  list_.Write(key.name, std::string(command));
  return Text(key);
}

std::string RunList::Delete(const Key<Command>& key) {
  list_.Delete(key.name);
  return Text(key);
}

}  // namespace setting
