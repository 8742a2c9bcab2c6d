// The Windows side of platform::Processes: the single-instance token (a named mutex in the
// session's Local\ namespace, its name followed by the user's SID so that another user's
// program cannot take it first, created at the first question and held as long as this object
// lives, which is the life of the program), where the program file is, and ending another
// process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/processes.h"

namespace win32 {

class Win32Processes : public platform::Processes {
 public:
  static constexpr const char* kInstanceMutex = "Local\\Tavik.SingleInstance";

  explicit Win32Processes(std::string mutexName = kInstanceMutex)
      : mutexName_(std::move(mutexName)) {}
  Win32Processes(const Win32Processes&) = delete;
  Win32Processes& operator=(const Win32Processes&) = delete;
  ~Win32Processes() override;

  bool AnotherInstanceRunning() override;
  // The mutex's whole name: the given one, a dot and the user's SID (the given one alone when
  // the SID cannot be read).
  std::string MutexName() const;
  std::string ProgramFolder() override;
  std::string ProgramName() override;
  bool TerminateOwnerOf(std::uintptr_t window, std::uintptr_t titled, const std::string& title,
                        std::uint32_t processId) override;

 private:
  std::string mutexName_;
  void* mutex_ = nullptr;  // HANDLE, kept without <windows.h> in this header
  std::optional<bool> another_;
};

// Splits a full program path: the folder without its trailing backslash, and the file name
// without its extension.
std::string FolderOf(const std::string& path);
std::string NameWithoutExtension(const std::string& path);

}  // namespace win32
