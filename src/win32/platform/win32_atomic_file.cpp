// The Windows steps of files::WriteAtomically. CREATE_NEW never opens an existing file and, with
// FILE_FLAG_OPEN_REPARSE_POINT, never goes through a link at the name; FlushFileBuffers puts the
// bytes on the disk before the rename; ReplaceFileW keeps the replaced file's attributes, ACL
// and streams, and a new file is moved into place written through.
#include <windows.h>

#include <string>
#include <system_error>

#include "common/atomic_file.h"

namespace files {
namespace {

std::string Why(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// The program's UTF-8 as the wide path the calls take.
std::wstring WidePath(const std::string& utf8) { return PathOf(utf8).wstring(); }

class Win32ReplaceSteps : public ReplaceSteps {
 public:
  ~Win32ReplaceSteps() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  Created CreateNew(const std::string& path) override {
    file_ = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file_ != INVALID_HANDLE_VALUE) return Created::Yes;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Created::Exists
                                                                       : Created::Failed;
  }

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
      bytes.remove_prefix(written);
    }
    return true;
  }

  bool FlushAndClose() override {
    const bool flushed = FlushFileBuffers(file_) != FALSE;
    const bool closed = CloseHandle(file_) != FALSE;
    file_ = INVALID_HANDLE_VALUE;
    return flushed && closed;
  }

  std::string Replace(const std::string& temporary, const std::string& target) override {
    const std::wstring from = WidePath(temporary);
    const std::wstring to = WidePath(target);
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
      if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr)) return "";
      return Why(GetLastError());
    }
    const DWORD missing = GetLastError();
    if (missing != ERROR_FILE_NOT_FOUND && missing != ERROR_PATH_NOT_FOUND) return Why(missing);
    // No old file: the new one takes the name, unless something took it meanwhile.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return "";
    return Why(GetLastError());
  }

  void RemoveCreated(const std::string& temporary) override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileW(WidePath(temporary).c_str());
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::unique_ptr<ReplaceSteps> SystemReplaceSteps() { return std::make_unique<Win32ReplaceSteps>(); }

}  // namespace files
