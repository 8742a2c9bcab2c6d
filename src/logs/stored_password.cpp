// The password setting and the address beside it.
#include "logs/stored_password.h"

#include <algorithm>
#include <optional>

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

std::string SavedPasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                             std::string_view address) {
  setting::Store store(settings);
  const std::string stored = store.Text(setting::kLogPassword);
  if (stored.empty()) return "";
  const std::string server = store.Text(setting::kLogServer);
  std::string savedFor = store.Text(setting::kLogPasswordFor);
  const std::string_view prefix = kProtectedPrefix;
  const bool clear = stored.compare(0, prefix.size(), prefix) != 0;
  if (clear) {
    // An earlier version's clear text: protected now, for the address it was used with.
    StorePasswordFor(settings, secrets, server, stored);
    savedFor = server;
  } else if (savedFor.empty() && !server.empty()) {
    store.SetText(setting::kLogPasswordFor, server);
    savedFor = server;
  }
  if (savedFor.empty() || !SameAddress(savedFor, server) || !SameAddress(savedFor, address)) {
    return "";
  }
  if (clear) return stored;
  const auto sealed = FromBase64(std::string_view(stored).substr(prefix.size()));
  if (!sealed) return "";
  return secrets.Unprotect(*sealed).value_or("");
}

void StorePasswordFor(platform::Settings& settings, platform::Secrets& secrets,
                      std::string_view address, std::string_view password) {
  const auto sealed = secrets.Protect(password);
  // Never a password beside an address it was not saved for: the address only once the
  // password is there, and a password whose address could not be stored goes again.
  setting::Store store(settings);
  if (!store.SetText(setting::kLogPassword,
                     sealed ? kProtectedPrefix + Base64(*sealed) : std::string())) {
    return;
  }
  if (!store.SetText(setting::kLogPasswordFor, address)) store.SetText(setting::kLogPassword, "");
}

}  // namespace logs
