// The one way files are written. The order of the steps is the whole point: a file of our own,
// made anew, written and flushed, then renamed over the target; a failure at any step deletes
// that file and nothing else.
#include "common/atomic_file.h"

#include <cstdint>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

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

std::string TemporaryNameFor(const std::string& path) {
  static std::random_device device;
  static std::mt19937_64 numbers((static_cast<std::uint64_t>(device()) << 32) ^
                                 static_cast<std::uint64_t>(device()));
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t value = numbers();
  std::string digits(12, '0');
  for (char& digit : digits) {
    digit = kHex[value & 0xF];
    value >>= 4;
  }
  return path + "." + digits + ".tmp";
}

namespace {

// Names taken by someone else are passed over; this many in a row means something is wrong.
constexpr int kNameAttempts = 16;

}  // namespace

std::string WriteAtomically(const std::string& path, std::string_view bytes, ReplaceSteps& steps) {
  std::string temporary;
  bool created = false;
  for (int attempt = 0; attempt < kNameAttempts && !created; ++attempt) {
    temporary = TemporaryNameFor(path);
    const ReplaceSteps::Created result = steps.CreateNew(temporary);
    if (result == ReplaceSteps::Created::Failed) {
      return "no file can be created beside \"" + path + "\".";
    }
    created = result == ReplaceSteps::Created::Yes;
  }
  if (!created) return "no file of its own can be created beside \"" + path + "\".";
  const bool written = steps.Write(bytes);
  const bool flushed = steps.FlushAndClose();
  if (!written || !flushed) {
    steps.RemoveCreated(temporary);
    return "writing beside \"" + path + "\" failed.";
  }
  const std::string why = steps.Replace(temporary, path);
  if (!why.empty()) {
    const std::string failure = "\"" + path + "\" cannot be replaced (" + why + ")";
    // The new bytes may be the only copy left: they stay where they are.
    if (!steps.Exists(path)) {
      return failure + "; what was to be saved is in \"" + temporary + "\".";
    }
    steps.RemoveCreated(temporary);
    return failure + ".";
  }
  return "";
}

std::string ReplaceOnWindows(WindowsFileCalls& calls, const std::string& temporary,
                             const std::string& target) {
  using Calls = WindowsFileCalls;
  const unsigned long missing = calls.Attributes(target);
  if (missing != 0) {
    if (missing != Calls::kFileNotFound && missing != Calls::kPathNotFound) {
      return calls.Why(missing);
    }
    // No old file: the new one takes the name, unless something took it meanwhile.
    const unsigned long moved = calls.Move(temporary, target, false);
    return moved == 0 ? "" : calls.Why(moved);
  }
  const unsigned long replaced = calls.ReplaceTarget(target, temporary);
  if (replaced == 0) return "";
  const bool oldFileTaken = replaced == Calls::kUnableToMoveReplacement ||
                            replaced == Calls::kUnableToMoveReplacement2 ||
                            calls.Attributes(target) != 0;
  if (!oldFileTaken) return calls.Why(replaced);
  const unsigned long moved = calls.Move(temporary, target, true);
  if (moved == 0) return "";
  return calls.Why(replaced) + "; " + calls.Why(moved);
}

std::string WriteAtomically(const std::string& path, std::string_view bytes) {
  return WriteAtomically(path, bytes, *SystemReplaceSteps());
}

#ifndef _WIN32

namespace {

// POSIX: O_CREAT | O_EXCL never opens what is there (a link at the name included), O_NOFOLLOW
// says so twice; fsync before the rename, and the folder's after it, so the new name survives
// a crash.
class PosixReplaceSteps : public ReplaceSteps {
 public:
  ~PosixReplaceSteps() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Created CreateNew(const std::string& path) override {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return Created::Yes;
    return errno == EEXIST ? Created::Exists : Created::Failed;
  }

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  bool FlushAndClose() override {
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return synced && closed;
  }

  std::string Replace(const std::string& temporary, const std::string& target) override {
    // The old file's permissions go to the new one before it takes the name.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
      return std::strerror(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) return std::strerror(errno);
    SyncFolderOf(target);
    return "";
  }

  void RemoveCreated(const std::string& temporary) override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(temporary.c_str());
  }

  bool Exists(const std::string& path) override {
    struct stat any {};
    return ::lstat(path.c_str(), &any) == 0;
  }

 private:
  static void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
  }

  int fd_ = -1;
};

}  // namespace

std::unique_ptr<ReplaceSteps> SystemReplaceSteps() { return std::make_unique<PosixReplaceSteps>(); }

#endif  // the Windows steps are in win32/platform/win32_atomic_file.cpp

}  // namespace files
