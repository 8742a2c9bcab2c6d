// Doubles of the small platform services: an in-memory settings store with the registry's
// case-insensitive addressing, the process facts, and a shell that records what it opened.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/processes.h"
#include "platform/run_at_logon.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/tray.h"

namespace testing_support {

class FakeSettings : public platform::Settings {
 public:
  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key) override {
    auto it = values_.find(Address(application, section, key));
    return it == values_.end() ? "" : it->second;
  }
  bool Store(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override {
    if (failWrites) return false;
    values_[Address(application, section, key)] = value;
    ++writes;
    return true;
  }
  void Delete(const std::string& application, const std::string& section,
              const std::string& key) override {
    values_.erase(Address(application, section, key));
  }
  std::size_t Count() const { return values_.size(); }
  int writes = 0;
  bool failWrites = false;  // every store fails, as a registry without write rights does

 private:
  static std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  }
  static std::tuple<std::string, std::string, std::string> Address(const std::string& a,
                                                                   const std::string& s,
                                                                   const std::string& k) {
    return {Lower(a), Lower(s), Lower(k)};
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

class FakeProcesses : public platform::Processes {
 public:
  bool AnotherInstanceRunning() override { return otherInstance; }
  std::string ProgramFolder() override { return folder; }
  std::string ProgramName() override { return "tavik"; }
  bool otherInstance = false;
  std::string folder = "C:\\Program Files\\Tavik";
};

class FakeShell : public platform::Shell {
 public:
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
  }
  std::vector<std::string> opened;
};

class FakeTray : public platform::Tray {
 public:
  void Show(const std::string& tip) override {
    shown = true;
    this->tip = tip.substr(0, platform::kTrayTipChars);
  }
  void Remove() override { shown = false; }
  void Event(platform::TrayEvent event) {
    if (onEvent) onEvent(event);
  }
  bool shown = false;
  std::string tip;
};

class FakeRunAtLogon : public platform::RunAtLogon {
 public:
  std::string Read(const std::string& name) override {
    auto it = values.find(name);  // case-sensitive, as the run list is read
    return it == values.end() ? "" : it->second;
  }
  bool Write(const std::string& name, const std::string& command) override {
    if (failWrites) return false;
    values[name] = command;
    return true;
  }
  void Delete(const std::string& name) override { values.erase(name); }
  std::map<std::string, std::string> values;
  bool failWrites = false;
};

}  // namespace testing_support
