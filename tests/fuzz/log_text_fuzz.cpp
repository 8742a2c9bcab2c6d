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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "logs/log_dates.h"
#include "logs/stored_password.h"
#include "support/fakes.h"

namespace {

constexpr const char* kAddresses[] = {"10.0.0.5", "10.0.0.6", "logs.example.net",
                                      "LOGS.Example.NET"};
constexpr const char* kPasswords[] = {"s3cret", "other:one", "x", "dpapi1:"};
constexpr const char* kKeys[] = {"Ip", "UserName", "Password", "PasswordIp", "SavedPassword"};

void LoginRun(std::string_view bytes) {
  testing_support::FakeSettings settings;
  testing_support::FakeSecrets secrets;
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
      case 0:    // an earlier version's Connect: the address and the clear password, together
      case 1: {  // one that protected it, with its address beside it or not
        testing_support::FakeSettings::Failing failing = settings.failing;
        settings.failing = {};
        const std::string sealed = *testing_support::FakeSecrets().Protect(password);
        settings.Store("Tavik", "Quibbet", "Ip", address);
        if (op % 7 == 0) {
          // It knew no "PasswordIp": one a later version left stays as it was.
          settings.Store("Tavik", "Quibbet", "Password", password);
        } else {
          settings.Store("Tavik", "Quibbet", "Password",
                         logs::kProtectedPrefix + logs::Base64(sealed));
          settings.Store("Tavik", "Quibbet", "PasswordIp", op & 0x80 ? address : "");
        }
        settings.failing = failing;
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
      case 3:  // every write of one of the values fails from now on (or none)
        settings.failing.key = op & 0x80 ? kKeys[(op >> 3) % 5] : "";
        break;
      case 4:  // one write a few writes on fails, or every write from there on
        (op & 0x80 ? settings.failing.from : settings.failing.one) =
            settings.attempts + static_cast<int>((op >> 3) & 0x0F);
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
