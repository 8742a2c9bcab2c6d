// Loading a system library from the system folder by its full path, never by its bare name:
// a bare name is searched for in the program's folder first wherever the search cannot be
// restricted (Windows 7 without its update KB2533623), and anything may lie beside tavik.exe.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// `name` (such as L"uxtheme.dll") in the system folder; empty when that folder is not known.
inline std::wstring SystemLibraryPath(std::wstring_view name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  path += name;
  return path;
}

// Loads `name` from the system folder; nothing when it is not there. Its own imports come from
// the system folder as well: with the search restricted (where SetDefaultDllDirectories
// exists) by asking for that folder, elsewhere through the search that starts in the loaded
// library's own folder.
inline HMODULE LoadSystemLibrary(std::wstring_view name) {
  const std::wstring path = SystemLibraryPath(name);
  if (path.empty()) return nullptr;
  static const bool restricted =
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
  return LoadLibraryExW(path.c_str(), nullptr,
                        restricted ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace win32
