// The delay-load helper's hook: every delay-loaded library (winmm, winhttp, shell32, ...) comes
// from the system folder by its full path, not by the bare name the import names. The one
// exception is comctl32, which the manifest binds to the side-by-side assembly of its version
// 6 (the themed controls): loaded by name it comes from there, by a full path into the system
// folder it would be the old version 5.
#include <windows.h>
// After windows.h, which it needs.
#include <delayimp.h>

#include <string>

#include "win32/system_library.h"

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notice, PDelayLoadInfo info) {
  if (notice != dliNotePreLoadLibrary || info == nullptr || info->szDll == nullptr) return nullptr;
  // Import names are ASCII.
  std::wstring name;
  for (const char* c = info->szDll; *c != '\0'; ++c) {
    name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  }
  if (lstrcmpiW(name.c_str(), L"comctl32.dll") == 0) return nullptr;
  // Nothing here leaves the load to the helper, under the search wWinMain restricted.
  return reinterpret_cast<FARPROC>(win32::LoadSystemLibrary(name));
}

}  // namespace

// The helper reads this before each library it loads (delayimp.h declares it, with C linkage).
#if defined(_MSC_VER)
const PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
#else
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
#endif
