// The date boxes hold whatever was typed (the server's stream has log_stream_fuzz), and the
// login's stored values whatever an earlier version, this one and a failing registry left.
// The promises: a text the date reader takes is a real calendar date in the years the reader
// allows, which prints as mm/dd/yy and reads back as the same day when its year is in the
// two-digit window, and whose day counts move back and forth without loss; a stored password
// value that is no base64 never decodes; and, the same bytes read as a run of logins by earlier
// versions and this one, reads of the saved password and failing writes, no password is ever
// given out for an address other than one it was used with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "logs/log_dates.h"
#include "logs/stored_password.h"
#include "platform/secrets.h"
#include "platform/settings.h"

namespace {

// A store that fails the writes the run asks it to: every write of some of the login's
// values, or the next few writes whatever they are.
class FailingSettings : public platform::Settings {
 public:
  std::string Read(const std::string& application, const std::string& section,
                   const std::string& key) override {
    const auto it = values_.find({application, section, key});
    return it == values_.end() ? "" : it->second;
  }
  bool Store(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override {
    if (Fails(key)) return false;
    values_[{application, section, key}] = value;
    return true;
  }
  void Delete(const std::string& application, const std::string& section,
              const std::string& key) override {
    if (!Fails(key)) values_.erase({application, section, key});
  }
  std::vector<std::string> failingKeys;
  int failNext = 0;

 private:
  bool Fails(const std::string& key) {
    if (failNext > 0) {
      --failNext;
      return true;
    }
    return std::find(failingKeys.begin(), failingKeys.end(), key) != failingKeys.end();
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

// Protection that can be undone only by itself, and that can be out of service.
class Sealing : public platform::Secrets {
 public:
  std::optional<std::string> Protect(std::string_view secret) override {
    if (broken) return std::nullopt;
    return "sealed:" + std::string(secret.rbegin(), secret.rend());
  }
  std::optional<std::string> Unprotect(std::string_view bytes) override {
    if (broken || bytes.substr(0, 7) != "sealed:") return std::nullopt;
    return std::string(bytes.rbegin(), bytes.rend() - 7);
  }
  bool broken = false;
};

constexpr const char* kAddresses[] = {"10.0.0.5", "10.0.0.6", "logs.example.net",
                                      "LOGS.Example.NET"};
constexpr const char* kPasswords[] = {"s3cret", "other:one", "x", "dpapi1:"};
constexpr const char* kKeys[] = {"Ip", "UserName", "Password", "PasswordIp", "SavedPassword"};

void LoginRun(std::string_view bytes) {
  FailingSettings settings;
  Sealing secrets;
  std::vector<std::pair<std::string, std::string>> used;  // address, password
  const auto wasUsed = [&used](std::string_view address, std::string_view password) {
    return std::any_of(used.begin(), used.end(), [&](const auto& pair) {
      return logs::SameAddress(pair.first, address) && pair.second == password;
    });
  };
  std::size_t at = 0;
  const auto next = [&]() -> unsigned { return at < bytes.size() ? std::uint8_t(bytes[at++]) : 0; };
  while (at < bytes.size()) {
    const unsigned op = next();
    const std::string address = kAddresses[next() % 4];
    const std::string password = kPasswords[next() % 4];
    switch (op % 7) {
      case 0:  // an earlier version's Connect: the address and the clear password, together
      case 1: {  // one that protected it, with its address beside it or not
        const auto saved = settings.failingKeys;
        const int failNext = settings.failNext;
        settings.failingKeys.clear();
        settings.failNext = 0;
        settings.Store("Tavik", "Quibbet", "Ip", address);
        if (op % 7 == 0) {
          // It knew no "PasswordIp": one a later version left stays as it was.
          settings.Store("Tavik", "Quibbet", "Password", password);
        } else {
          settings.Store("Tavik", "Quibbet", "Password",
                         logs::kProtectedPrefix + logs::Base64(*Sealing().Protect(password)));
          settings.Store("Tavik", "Quibbet", "PasswordIp", op & 0x80 ? address : "");
        }
        settings.failingKeys = saved;
        settings.failNext = failNext;
        used.emplace_back(address, password);
        break;
      }
      case 2:  // this version's Connect, as the login window makes it
        used.emplace_back(address, password);
        if (logs::SettleEarlierPassword(settings, secrets)) {
          settings.Store("Tavik", "Quibbet", "Ip", address);
          settings.Store("Tavik", "Quibbet", "UserName", "ann");
          logs::StorePasswordFor(settings, secrets, address, password);
        }
        break;
      case 3:  // every write of some of the values fails from now on (or none)
        settings.failingKeys.clear();
        for (int k = 0; k < 5; ++k) {
          if (op & (8 << k)) settings.failingKeys.push_back(kKeys[k]);
        }
        break;
      case 4:
        settings.failNext = static_cast<int>(op >> 3);
        break;
      case 5:
        secrets.broken = !secrets.broken;
        break;
      default:
        break;  // a read, as below
    }
    for (const char* asked : kAddresses) {
      const std::string given = logs::SavedPasswordFor(settings, secrets, asked);
      FUZZ_CHECK(given.empty() || wasUsed(asked, given));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto date = logs::ReadDate(bytes)) {
    FUZZ_CHECK(date->year >= 100 && date->year <= 9999);
    FUZZ_CHECK(date->month >= 1 && date->month <= 12);
    FUZZ_CHECK(date->day >= 1 && date->day <= 31);
    const std::string shown = logs::FormatDate(*date);
    FUZZ_CHECK(shown.size() == 8);
    if (date->year >= 1930 && date->year <= 2029) FUZZ_CHECK(logs::ReadDate(shown) == date);
    const logs::Date later = logs::AddDays(*date, 40000);
    FUZZ_CHECK(logs::DaysBetween(*date, later) == 40000);
    FUZZ_CHECK(logs::AddDays(later, -40000) == *date);
  }

  if (const auto decoded = logs::FromBase64(bytes)) FUZZ_CHECK(logs::Base64(*decoded) == bytes);

  LoginRun(bytes);
  return 0;
}
