// A crowded desktop for the room search: N top-level windows of another program, each with a
// caption of its own that holds no room marker, as a busy desktop has. They are never shown:
// the walk (EnumWindows, then GetWindowText for each) meets hidden windows all the same, and shown
// ones would only cost the X server. Runs until it is ended.
//
//   crowd --count N [--ready-file PATH]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "arguments.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  const std::vector<std::wstring> argv = bench::Arguments();
  int count = 0;
  std::wstring ready;
  for (size_t i = 1; i + 1 < argv.size(); i += 2) {
    if (argv[i] == L"--count") count = _wtoi(argv[i + 1].c_str());
    if (argv[i] == L"--ready-file") ready = argv[i + 1];
  }
  if (count <= 0) return 2;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"BenchCrowd";
  if (!RegisterClassExW(&windowClass)) return 3;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    const std::wstring caption = L"Some program window number " + std::to_wstring(i);
    if (CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                        200, 100, nullptr, nullptr, instance, nullptr)) {
      ++made;
    }
  }
  if (!ready.empty()) {
    const std::wstring temporary = ready + L".tmp";
    if (FILE* out = _wfopen(temporary.c_str(), L"wb")) {
      std::fprintf(out, "pid %lu\nwindows %d\n", GetCurrentProcessId(), made);
      std::fclose(out);
      MoveFileExW(temporary.c_str(), ready.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
