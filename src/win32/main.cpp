// WinMain: builds the program from the Windows services, runs the message loop, and when the
// loop is over ends the program and then the services, in the reverse of their making.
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

// The Windows kind of each service (app::OwnedServices makes them, in its order).
struct WindowsServices {
  using Host = win32::Win32Host;  // made from the instance, as the tray is
  using Desktop = win32::Win32Desktop;
  using Keyboard = win32::Win32Keyboard;
  using Clock = win32::Win32Clock;
  using Settings = win32::RegistrySettings;
  using Processes = win32::Win32Processes;
  using Shell = win32::Win32Shell;
  using Tray = win32::Win32Tray;
  using RunAtLogon = win32::Win32RunAtLogon;
  using CodePage = win32::Win32CodePage;
  using Sound = win32::Win32Sound;
  // Starts COM on this, the user-interface thread, when first asked, and ends it as it ends.
  using CaptureSources = win32::Win32CaptureSources;
  using Socket = win32::Win32Socket;
  using Secrets = win32::Win32Secrets;
  using Http = win32::Win32Http;
  using JournalFiles = win32::Win32JournalFiles;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  // First, before any delay-loaded call.
  LoadLibrariesFromSystemFolderOnly();
  app::OwnedServices<WindowsServices> services(instance);
  {
    app::Program program(services.Refs());
    if (program.Start()) services.host.Run();
  }  // The loop is over (every close ends it: Exit, the close box, panic, the session's end),
     // so the program ends here, its windows already gone.
  // A fault on the way counts; then the services end, in the reverse of their making
  // (app::OwnedServices says why each comes where it does), the host last.
  return services.host.ExitCode();
}
