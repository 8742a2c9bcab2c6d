// The journal's folder in memory, on a clock the test sets; an append can be made to fail,
// or to write only part of its bytes (as a power cut would).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal_files.h"

namespace testing_support {

class FakeJournalFiles : public platform::JournalFiles {
 public:
  std::int64_t UtcNow() override { return now; }
  std::vector<std::string> Names() override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }
  std::optional<std::uint64_t> Size(const std::string& name) override {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second.size();
  }
  std::optional<std::string> ReadAt(const std::string& name, std::uint64_t offset,
                                    std::size_t length) override {
    ++reads;
    const auto it = files.find(name);
    if (it == files.end() || offset > it->second.size()) return std::nullopt;
    return it->second.substr(static_cast<std::size_t>(offset), length);
  }
  bool Append(const std::string& name, std::string_view bytes) override {
    ++appends;
    if (failAppends) {
      files[name] += bytes.substr(0, std::min(tornAt, bytes.size()));
      return false;
    }
    files[name] += bytes;
    return true;
  }
  bool RemoveAll() override {
    files.clear();
    return true;
  }
  std::string Folder() override { return "C:\\Users\\op\\AppData\\Local\\Tavik\\Journal"; }
  std::int64_t LocalOffset(std::int64_t) override { return localOffset; }

  std::map<std::string, std::string> files;
  std::int64_t now = 1798761600;  // 2027-01-01 00:00 UTC
  std::int64_t localOffset = 0;
  bool failAppends = false;
  std::size_t tornAt = 0;  // what a failing append still writes
  int appends = 0;
  int reads = 0;
};

}  // namespace testing_support
