// A library of our own planted beside a program under a system library's name (winmm.dll,
// uxtheme.dll, winhttp.dll, shcore.dll; install_check.sh builds it under each). It exports
// nothing and does one thing: when a process loads it, it adds that process's path as a line to
// "<its own path>.loaded", so install_probe sees who loaded it. A program that loads only
// from the system folder never makes that file.
#include <windows.h>

namespace {

void Append(HANDLE file, const wchar_t* text) {
  char bytes[MAX_PATH * 4] = {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof(bytes) - 2, nullptr,
                                       nullptr);
  if (size <= 0) return;
  DWORD written = 0;
  bytes[size - 1] = '\n';
  WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH + 16] = {};
  const DWORD length = GetModuleFileNameW(self, marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcatW(marker, L".loaded");
  const HANDLE file = CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  wchar_t image[MAX_PATH] = {};
  if (GetModuleFileNameW(nullptr, image, MAX_PATH) == 0) lstrcpyW(image, L"?");
  Append(file, image);
  CloseHandle(file);
  return TRUE;
}
