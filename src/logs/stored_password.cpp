// The password setting and the address beside it.
#include "logs/stored_password.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/product.h"
#include "common/settings_table.h"

namespace logs {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = ValueOf(c)) < 0) {
        return std::nullopt;
      }
    }
    const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    // Bits that the padding says are unused must be zero: one value, one spelling.
    if ((pad == 1 && (bits & 0xFF) != 0) || (pad == 2 && (bits & 0xFFFF) != 0)) {
      return std::nullopt;
    }
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

bool SameAddress(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

namespace {

// The password an earlier version left, with the address it is known to be for; nothing when
// there is none, it cannot be read, or its server is not known.
std::optional<std::pair<std::string, std::string>> EarlierPassword(const setting::Store& store,
                                                                   platform::Secrets& secrets) {
  const std::string stored = store.Text(setting::kLogPassword);
  const std::string server = store.Text(setting::kLogServer);
  const std::string savedFor = store.Text(setting::kLogPasswordFor);
  const std::string_view prefix = kProtectedPrefix;
  if (stored.empty() || server.empty()) return std::nullopt;
  if (stored.compare(0, prefix.size(), prefix) != 0) {
    // In the clear: written by a version that wrote it and "Ip" together, and knew no
    // "PasswordIp".
    return std::pair{server, stored};
  }
  if (!savedFor.empty() && !SameAddress(savedFor, server)) return std::nullopt;
  const auto sealed = FromBase64(std::string_view(stored).substr(prefix.size()));
  if (!sealed) return std::nullopt;
  const auto password = secrets.Unprotect(*sealed);
  if (!password) return std::nullopt;
  return std::pair{server, *password};
}

}  // namespace

bool SettleEarlierPassword(platform::Settings& settings, platform::Secrets& secrets) {
  setting::Store store(settings);
  if (store.Absent(setting::kLogPassword)) {
    if (!store.Absent(setting::kLogPasswordFor)) store.Delete(setting::kLogPasswordFor);
    return true;
  }
  // A saved value is newer than anything the pair holds: the pair only goes.
  if (store.Absent(setting::kLogSavedPassword)) {
    if (const auto earlier = EarlierPassword(store, secrets)) {
      if (!StorePasswordFor(settings, secrets, earlier->first, earlier->second)) return false;
    }
  }
  // Emptied first, as a delete says nothing of whether it worked; then gone.
  if (!store.SetText(setting::kLogPassword, "").empty()) return false;
  store.Delete(setting::kLogPassword);
  store.Delete(setting::kLogPasswordFor);
  return true;
}

std::string SavedPasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                             std::string_view address) {
  if (!SettleEarlierPassword(settings, secrets)) return "";
  const std::string stored = setting::Store(settings).Text(setting::kLogSavedPassword);
  const std::string_view prefix = kSavedPrefix;
  if (stored.compare(0, prefix.size(), prefix) != 0) return "";
  const auto sealed = FromBase64(std::string_view(stored).substr(prefix.size()));
  if (!sealed) return "";
  const auto pair = secrets.Unprotect(*sealed);
  if (!pair) return "";
  const std::size_t colon = pair->find(':');
  if (colon == std::string::npos) return "";
  const auto savedFor = FromBase64(std::string_view(*pair).substr(0, colon));
  if (!savedFor || savedFor->empty() || !SameAddress(*savedFor, address)) return "";
  return pair->substr(colon + 1);
}

bool StorePasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                      std::string_view address, std::string_view password) {
  const auto sealed = secrets.Protect(Base64(address) + ":" + std::string(password));
  const std::string value = sealed ? kSavedPrefix + Base64(*sealed) : std::string();
  return setting::Store(settings).SetText(setting::kLogSavedPassword, value) == value;
}

}  // namespace logs
