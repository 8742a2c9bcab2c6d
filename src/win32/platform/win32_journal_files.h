// The Windows side of platform::JournalFiles: the files of %LOCALAPPDATA%\Tavik\Journal,
// appended with FILE_APPEND_DATA and flushed with FlushFileBuffers.
#pragma once

#include <string>

#include "platform/journal_files.h"

namespace win32 {

class Win32JournalFiles : public platform::JournalFiles {
 public:
  std::int64_t UtcNow() override;
  std::vector<std::string> Names() override;
  std::optional<std::uint64_t> Size(const std::string& name) override;
  std::optional<std::string> ReadAt(const std::string& name, std::uint64_t offset,
                                    std::size_t length) override;
  bool Append(const std::string& name, std::string_view bytes) override;
  bool RemoveAll() override;
  std::string Folder() override;
  std::int64_t LocalOffset(std::int64_t utc) override;

 private:
  std::wstring Dir();  // without its last backslash; empty when the folder is unknown
  std::wstring dir_;
};

}  // namespace win32
