// browser_recorder.exe: stands in for the default web browser while an end-to-end case runs.
// The case registers it as the current user's handler of http and https addresses as
//   "browser_recorder.exe" "RECORD-FILE" "%1"
// and it appends one entry per start to RECORD-FILE: a line "open" followed by one line
// "arg <text>" per argument it was given after the record file (UTF-8), then "end". So the
// case sees how often a browser was started and exactly with what. It shows no window and ends
// at once with exit code 0 (2 when it has no record file to write).
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size - 1));
  return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 2) return 2;
  std::string entry = "open\n";
  for (int i = 2; i < count; ++i) entry += "arg " + Utf8(args[i]) + "\n";
  entry += "end\n";
  // Appended in one write, so a reader never sees half an entry.
  HANDLE file = CreateFileW(args[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  LocalFree(args);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == entry.size() ? 0 : 2;
}
