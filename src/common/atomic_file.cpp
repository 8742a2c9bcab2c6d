// The one way files are written.
#include "common/atomic_file.h"

#include <system_error>

namespace files {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* Open(const std::filesystem::path& path, bool write) {
#ifdef _WIN32
  return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

std::string WriteAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target = PathOf(path);
  const std::filesystem::path partial = PathOf(path + ".new");
  std::FILE* out = Open(partial, true);
  if (!out) return "\"" + path + ".new\" cannot be created.";
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  std::error_code ec;
  if (!written || !closed) {
    std::filesystem::remove(partial, ec);
    return "writing \"" + path + ".new\" failed.";
  }
  std::filesystem::rename(partial, target, ec);  // replaces the old file in one step
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return "\"" + path + "\" cannot be replaced (" + ec.message() + ").";
  }
  return "";
}

}  // namespace files
