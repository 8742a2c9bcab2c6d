// The journal's folder (the user's local application data, Tavik\Journal) and its files, by
// bare name: read a piece at an offset, append and flush, remove every file. And the time of
// day in UTC, which the journal stamps its records with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JournalFiles {
 public:
  virtual ~JournalFiles() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t UtcNow() = 0;
  // The names of the files in the folder (none when there is no folder yet).
  virtual std::vector<std::string> Names() = 0;
  // The file's size; nothing when it cannot be read.
  virtual std::optional<std::uint64_t> Size(const std::string& name) = 0;
  // Up to `length` bytes from `offset` (fewer at the end); nothing when the read failed.
  virtual std::optional<std::string> ReadAt(const std::string& name, std::uint64_t offset,
                                            std::size_t length) = 0;
  // Adds `bytes` at the end of the file (made, with the folder, when missing) and flushes
  // them to the disk; false when they could not all be written.
  virtual bool Append(const std::string& name, std::string_view bytes) = 0;
  // Removes every file of the folder, and the folder; false when one stayed.
  virtual bool RemoveAll() = 0;
  // Where the files are, as shown to the operator.
  virtual std::string Folder() = 0;
  // The local time's offset from UTC at `utc`, in seconds (for showing times).
  virtual std::int64_t LocalOffset(std::int64_t utc) = 0;
};

}  // namespace platform
