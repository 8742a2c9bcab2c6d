// The atomic replace's Windows steps against the real file system (through Wine here): a new
// file, a file replaced keeping its attributes, a "<target>.new" someone left beside it never
// touched, a name already taken passed over, and a failed replace that deletes only the file
// it made.
#include <windows.h>

#include <cstdio>
#include <string>

#include "check.h"
#include "common/atomic_file.h"
#include "platform_check_windows.h"
#include "win32/text.h"

namespace {

// Deletes what is in `folder` (files and empty folders).
void Empty(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring entry = folder + L"\\" + found.cFileName;
    SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(entry.c_str())) RemoveDirectoryW(entry.c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

std::wstring TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  std::wstring folder =
      std::wstring(base) + L"tavik_check_files_" + std::to_wstring(GetCurrentProcessId());
  // Wine hands out the same process ids again: what an earlier run left goes first.
  Empty(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::string Contents(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<absent>";
  char buffer[256] = {};
  DWORD read = 0;
  ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
  CloseHandle(file);
  return std::string(buffer, read);
}

void Put(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// The number of entries in `folder` besides "." and "..". Not counted: the empty "rf*.tmp"
// that Wine's ReplaceFileW makes for itself and leaves behind when it fails (a name from
// GetTempFileNameW; Windows' own leaves nothing). Not ours, so not deleted by the replace.
int Entries(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (name.rfind(L"rf", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == L".tmp" &&
        found.nFileSizeLow == 0 && found.nFileSizeHigh == 0) {
      std::printf("left by ReplaceFileW: %s\n", win32::Utf8(name).c_str());
      continue;
    }
    ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

}  // namespace

void CheckAtomicFile() {
  const std::wstring folder = TempFolder();
  const std::wstring target = folder + L"\\Reasons \u00e9.r";
  const std::string path = win32::Utf8(target);

  // A new file, and nothing else left in the folder.
  CHECK_EQ(files::WriteAtomically(path, "first"), std::string());
  CHECK_EQ(Contents(target), std::string("first"));
  CHECK_EQ(Entries(folder), 1);

  // Over an existing file: its attributes stay; what stands at "<target>.new" is not ours.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  Put(target + L".new", "someone else's");
  CHECK_EQ(files::WriteAtomically(path, "second"), std::string());
  CHECK_EQ(Contents(target), std::string("second"));
  // Wine's ReplaceFileW moves the file without merging attributes; Windows keeps them.
  std::printf("the replaced file's hidden attribute was %s\n",
              GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN ? "kept" : "not kept");
  CHECK_EQ(Contents(target + L".new"), std::string("someone else's"));
  CHECK_EQ(Entries(folder), 2);

  // A name that is taken is never opened: CREATE_NEW says so, and the replace takes another.
  const std::string taken = files::TemporaryNameFor(path);
  Put(win32::Wide(taken), "planted");
  auto steps = files::SystemReplaceSteps();
  CHECK(steps->CreateNew(taken) == files::ReplaceSteps::Created::Exists);
  CHECK_EQ(Contents(win32::Wide(taken)), std::string("planted"));

  // A replace that cannot be done (another program holds the target, sharing nothing) keeps
  // the old file and deletes its own file and no other.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  CHECK(held != INVALID_HANDLE_VALUE);
  const std::string refused = files::WriteAtomically(path, "third");
  CHECK(!refused.empty());
  std::printf("a held target: %s\n", refused.c_str());
  CloseHandle(held);
  CHECK_EQ(Contents(target), std::string("second"));
  CHECK_EQ(Contents(win32::Wide(taken)), std::string("planted"));
  CHECK_EQ(Entries(folder), 3);  // the target, "<target>.new" and the planted file

  Empty(folder);
  CHECK(RemoveDirectoryW(folder.c_str()));
}
