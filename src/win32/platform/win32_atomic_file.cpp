// The Windows steps of files::WriteAtomically. CREATE_NEW never opens an existing file and, with
// FILE_FLAG_OPEN_REPARSE_POINT, never goes through a link at the name; FlushFileBuffers puts the
// bytes on the disk before the rename; the replace itself (files::ReplaceOnWindows) is
// ReplaceFileW, with a move written through when there is no old file or ReplaceFileW lost it.
#include <windows.h>

#include <string>
#include <system_error>

#include "common/atomic_file.h"

namespace files {
namespace {

std::string Why(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// The program's UTF-8 as the wide path the calls take.
std::wstring WidePath(const std::string& utf8) { return PathOf(utf8).wstring(); }

class Win32FileCalls : public WindowsFileCalls {
 public:
  unsigned long Attributes(const std::string& path) override {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 0
                                                                                 : GetLastError();
  }
  unsigned long ReplaceTarget(const std::string& replaced,
                              const std::string& replacement) override {
    return ReplaceFileW(WidePath(replaced).c_str(), WidePath(replacement).c_str(), nullptr, 0,
                        nullptr, nullptr)
               ? 0
               : GetLastError();
  }
  unsigned long Move(const std::string& from, const std::string& to,
                     bool replaceExisting) override {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), flags) ? 0 : GetLastError();
  }
  std::string Why(unsigned long error) override { return files::Why(error); }
};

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
    return ReplaceOnWindows(calls_, temporary, target);
  }

  bool Exists(const std::string& path) override {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  void RemoveCreated(const std::string& temporary) override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileW(WidePath(temporary).c_str());
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  Win32FileCalls calls_;
};

}  // namespace

std::unique_ptr<ReplaceSteps> SystemReplaceSteps() { return std::make_unique<Win32ReplaceSteps>(); }

}  // namespace files
