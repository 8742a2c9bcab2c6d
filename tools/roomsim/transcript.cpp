// Writes transcript and event lines. Each line is appended with its own open and close (shared
// for reading and writing), so a test process may read the file at any moment.
#include "transcript.h"

#include <windows.h>

#include "text_mode.h"

std::string EscapeLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

bool AppendFileLine(const std::string& path, const std::string& line) {
  if (path.empty()) return true;
  HANDLE file = textmode::CreateFileT(
      path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::string data = line + "\n";
  DWORD written = 0;
  BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == data.size();
}
