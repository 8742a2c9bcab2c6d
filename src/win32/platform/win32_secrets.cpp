// DPAPI never shows a prompt here (CRYPTPROTECT_UI_FORBIDDEN): the program asks for the
// password itself. The clear text it hands back lives in a buffer we wipe before freeing.
#include "platform/win32_secrets.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <vector>

namespace win32 {

namespace {
constexpr char kEntropy[] = "Tavik log server password";
constexpr wchar_t kDescription[] = L"Tavik log server password";

DATA_BLOB Entropy() {
  DATA_BLOB blob{};
  blob.cbData = sizeof(kEntropy) - 1;
  blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(kEntropy));
  return blob;
}

}  // namespace

std::optional<std::string> Win32Secrets::Protect(std::string_view secret) {
  // A copy of our own (DPAPI's input is not const), wiped once the call is over.
  std::vector<BYTE> clear(secret.begin(), secret.end());
  BYTE none = 0;
  DATA_BLOB in{};
  in.cbData = static_cast<DWORD>(clear.size());
  in.pbData = clear.empty() ? &none : clear.data();
  DATA_BLOB entropy = Entropy();
  DATA_BLOB out{};
  const BOOL ok = CryptProtectData(&in, kDescription, &entropy, nullptr, nullptr,
                                   CRYPTPROTECT_UI_FORBIDDEN, &out);
  if (!clear.empty()) SecureZeroMemory(clear.data(), clear.size());
  if (!ok) return std::nullopt;
  std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return result;
}

std::optional<std::string> Win32Secrets::Unprotect(std::string_view protectedBytes) {
  if (protectedBytes.empty()) return std::nullopt;
  std::vector<BYTE> sealed(protectedBytes.begin(), protectedBytes.end());
  DATA_BLOB in{};
  in.cbData = static_cast<DWORD>(sealed.size());
  in.pbData = sealed.data();
  DATA_BLOB entropy = Entropy();
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    return std::nullopt;
  }
  std::optional<std::string> secret;
  try {
    secret.emplace(reinterpret_cast<const char*>(out.pbData), out.cbData);
  } catch (...) {
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    throw;
  }
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return secret;
}

}  // namespace win32
