// Writing a file so that a failed or interrupted write never leaves half a file: the bytes go
// to a temporary file of our own beside it first, made anew under a name nobody else chose
// (never an existing file, never through a link), flushed to the disk, which then takes the old
// one's place in one step, keeping the old file's permissions and attributes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace files {

// A path from the program's UTF-8 (a folder named outside the code page works).
std::filesystem::path PathOf(const std::string& utf8);
// Opens a file for binary reading or writing, whatever its name's script.
std::FILE* Open(const std::filesystem::path& path, bool write);

// The steps of one replace on one system; one object serves one write.
class ReplaceSteps {
 public:
  enum class Created { Yes, Exists, Failed };
  virtual ~ReplaceSteps() = default;
  // Creates `path` for writing and keeps it open. Exists when anything at all has that name (a
  // file, a folder, a link, whether or not it leads anywhere): nothing there is opened or
  // changed.
  virtual Created CreateNew(const std::string& path) = 0;
  virtual bool Write(std::string_view bytes) = 0;
  // Flushes what was written to the disk and closes the file.
  virtual bool FlushAndClose() = 0;
  // Puts `temporary` in the place of `target` in one step: over an existing target keeping its
  // permissions and attributes, or as a new file, written through. Empty when done, otherwise
  // why not; `temporary` then still has its name.
  virtual std::string Replace(const std::string& temporary, const std::string& target) = 0;
  // Closes (when still open) and deletes the file CreateNew made.
  virtual void RemoveCreated(const std::string& temporary) = 0;
  // Whether something surely stands at `path` (false also when that cannot be told). After a
  // failed Replace the temporary file is deleted only when the target is surely still there.
  virtual bool Exists(const std::string& path) = 0;
};

// This system's steps.
std::unique_ptr<ReplaceSteps> SystemReplaceSteps();

// The replace as Windows does it, over the calls it needs, so that each way they fail can be
// tried: ReplaceFileW over an existing target (it keeps the old file's attributes, ACL and
// streams), a move written through to a new name. When ReplaceFileW fails after taking the old
// file away (it could not move the new one in: 1176, 1177, or any failure after which nothing
// stands at the target) the new file is moved in over whatever is there instead.
class WindowsFileCalls {
 public:
  static constexpr unsigned long kFileNotFound = 2;
  static constexpr unsigned long kPathNotFound = 3;
  static constexpr unsigned long kUnableToMoveReplacement = 1176;
  static constexpr unsigned long kUnableToMoveReplacement2 = 1177;
  virtual ~WindowsFileCalls() = default;
  // Each gives 0 when done, otherwise the system's error number.
  virtual unsigned long Attributes(const std::string& path) = 0;    // GetFileAttributesW
  virtual unsigned long ReplaceTarget(const std::string& replaced,  // ReplaceFileW
                                      const std::string& replacement) = 0;
  // MoveFileExW written through; over an existing `to` only when `replaceExisting`.
  virtual unsigned long Move(const std::string& from, const std::string& to,
                             bool replaceExisting) = 0;
  virtual std::string Why(unsigned long error) = 0;
};
// Empty when `temporary` now stands at `target`, otherwise why not (it then still has its name).
std::string ReplaceOnWindows(WindowsFileCalls& calls, const std::string& temporary,
                             const std::string& target);

// A name for a temporary file beside `path`: `path`, a dot, random hex digits and ".tmp".
std::string TemporaryNameFor(const std::string& path);

// Empty when `bytes` now stand in `path`; otherwise what went wrong, in words for the
// operator, and the old file (if any) is as it was. Only the temporary file this call created
// is ever deleted, and never while nothing stands at `path`: when the replace fails leaving
// the target missing, the temporary file is kept and the message names it.
std::string WriteAtomically(const std::string& path, std::string_view bytes);
std::string WriteAtomically(const std::string& path, std::string_view bytes, ReplaceSteps& steps);

}  // namespace files
