// Writing a file so that a failed or interrupted write never leaves half a file: the bytes go
// to a file beside it first, which then takes the old one's place in one step.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A path from the program's UTF-8 (a folder named outside the code page works).
std::filesystem::path PathOf(const std::string& utf8);
// Opens a file for binary reading or writing, whatever its name's script.
std::FILE* Open(const std::filesystem::path& path, bool write);

// Empty when `bytes` now stand in `path`; otherwise what went wrong, in words for the
// operator, and the old file (if any) is as it was.
std::string WriteAtomically(const std::string& path, std::string_view bytes);

}  // namespace files
