// WinMain: builds the program from the Windows services and runs the message loop.
#include <windows.h>

#include "app/program.h"
#include "platform/registry_settings.h"
#include "platform/win32_capture_sources.h"
#include "platform/win32_clock.h"
#include "platform/win32_code_page.h"
#include "platform/win32_desktop.h"
#include "platform/win32_http.h"
#include "platform/win32_journal_files.h"
#include "platform/win32_keyboard.h"
#include "platform/win32_processes.h"
#include "platform/win32_run_at_logon.h"
#include "platform/win32_secrets.h"
#include "platform/win32_shell.h"
#include "platform/win32_socket.h"
#include "platform/win32_sound.h"
#include "platform/win32_tray.h"
#include "ui/win32_host.h"

namespace {

// Every library loaded after this comes from the system folder only: neither the program's
// folder (where anything may have been put beside tavik.exe, the zip's folder as much as the
// installation's) nor the current folder or PATH. The delay-loaded libraries (winmm, winhttp,
// ...) and those the system's own libraries load later (uxtheme) are all found this way.
// Windows 7 has the call only with its update KB2533623, so it is looked up in kernel32,
// which every process has loaded; without it, the current folder at least leaves the search.
void LoadLibrariesFromSystemFolderOnly() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  // First, before any delay-loaded call.
  LoadLibrariesFromSystemFolderOnly();
  win32::Win32Host host(instance);
  win32::Win32Desktop desktop;
  win32::Win32Keyboard keyboard;
  win32::Win32Clock clock;
  win32::RegistrySettings settings;
  win32::Win32Processes processes;
  win32::Win32Shell shell;
  win32::Win32Tray tray(instance);
  win32::Win32RunAtLogon runAtLogon;
  win32::Win32CodePage codePage;
  win32::Win32Sound sound;
  // Starts COM on this, the UI thread, when first asked, and ends it when WinMain returns.
  win32::Win32CaptureSources captureSources;
  win32::Win32Socket logSocket;
  win32::Win32Secrets secrets;
  win32::Win32Http http;
  win32::Win32JournalFiles journalFiles;
  app::Program program({host, desktop, keyboard, clock, settings, processes, shell, tray,
                        runAtLogon, codePage, sound, captureSources, logSocket, secrets, http,
                        journalFiles});
  if (!program.Start()) return 0;
  return host.Run();
}
