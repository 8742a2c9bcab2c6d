#include "win32/platform/win32_journal_files.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "win32/text.h"

namespace win32 {
namespace {

constexpr std::int64_t kFileTimeOf1970 = 116444736000000000LL;  // 100 ns units since 1601

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// Only the journal's own names: no folder part, nothing a path could climb with.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." &&
         name != "..";
}

}  // namespace

std::wstring Win32JournalFiles::Dir() {
  if (!dir_.empty()) return dir_;
  PWSTR path = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path)) &&
      path) {
    dir_ = std::wstring(path) + L"\\Tavik\\Journal";
  }
  CoTaskMemFree(path);
  return dir_;
}

std::string Win32JournalFiles::Folder() { return Utf8(Dir()); }

std::int64_t Win32JournalFiles::UtcNow() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER t;
  t.LowPart = ft.dwLowDateTime;
  t.HighPart = ft.dwHighDateTime;
  return (static_cast<std::int64_t>(t.QuadPart) - kFileTimeOf1970) / 10000000;
}

std::int64_t Win32JournalFiles::LocalOffset(std::int64_t utc) {
  ULARGE_INTEGER t;
  t.QuadPart = static_cast<ULONGLONG>(utc * 10000000 + kFileTimeOf1970);
  FILETIME ft{t.LowPart, t.HighPart};
  SYSTEMTIME u, local;
  if (!FileTimeToSystemTime(&ft, &u) || !SystemTimeToTzSpecificLocalTime(nullptr, &u, &local)) {
    return 0;
  }
  FILETIME lf;
  if (!SystemTimeToFileTime(&local, &lf)) return 0;
  ULARGE_INTEGER l;
  l.LowPart = lf.dwLowDateTime;
  l.HighPart = lf.dwHighDateTime;
  return (static_cast<std::int64_t>(l.QuadPart) - static_cast<std::int64_t>(t.QuadPart)) / 10000000;
}

std::vector<std::string> Win32JournalFiles::Names() {
  std::vector<std::string> names;
  if (Dir().empty()) return names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((Dir() + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8(found.cFileName));
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

std::optional<std::uint64_t> Win32JournalFiles::Size(const std::string& name) {
  if (!PlainName(name) || Dir().empty()) return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW((Dir() + L"\\" + Wide(name)).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<std::string> Win32JournalFiles::ReadAt(const std::string& name, std::uint64_t offset,
                                                     std::size_t length) {
  if (!PlainName(name) || Dir().empty()) return std::nullopt;
  Handle file(CreateFileW((Dir() + L"\\" + Wide(name)).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return std::nullopt;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    DWORD n = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(length - got, 1 << 20));
    if (!ReadFile(file.get(), bytes.data() + got, ask, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

bool Win32JournalFiles::Append(const std::string& name, std::string_view bytes) {
  if (!PlainName(name) || Dir().empty()) return false;
  // The folder and its parent, when missing.
  const std::wstring parent = Dir().substr(0, Dir().rfind(L'\\'));
  CreateDirectoryW(parent.c_str(), nullptr);
  CreateDirectoryW(Dir().c_str(), nullptr);
  Handle file(CreateFileW((Dir() + L"\\" + Wide(name)).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file.get(), bytes.data() + done, ask, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return FlushFileBuffers(file.get()) != 0;
}

bool Win32JournalFiles::RemoveAll() {
  if (Dir().empty()) return false;
  bool all = true;
  for (const std::string& name : Names()) {
    if (!DeleteFileW((Dir() + L"\\" + Wide(name)).c_str())) all = false;
  }
  if (!RemoveDirectoryW(Dir().c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND) {
    all = false;
  }
  return all;
}

}  // namespace win32
