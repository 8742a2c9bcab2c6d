// The notification-area icon's window and the run-at-log-on list, checked on the real system:
// the icon's mouse messages reach onEvent as tray events through the tray's hidden window, a
// handler that throws is reported instead of unwinding through the system, the icon comes back
// when the shell announces a restart, and the run list entry is written under the current user,
// read back by its exact name (past another program's entry too long for the lookup's buffers)
// and deleted, and an entry of that name in the machine-wide list is left alone.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include "check.h"
#include "platform_check_windows.h"
#include "win32/platform/win32_run_at_logon.h"
#include "win32/platform/win32_tray.h"

namespace platform {

std::ostream& operator<<(std::ostream& out, TrayEvent event) {
  switch (event) {
    case TrayEvent::DoubleClick:
      return out << "DoubleClick";
    case TrayEvent::RightButtonUp:
      return out << "RightButtonUp";
    case TrayEvent::Other:
      return out << "Other";
  }
  return out << "TrayEvent(" << static_cast<int>(event) << ")";
}

}  // namespace platform

namespace {

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string RawRunValue(const char* name) {
  char data[512] = {};
  DWORD size = sizeof(data);
  if (RegGetValueA(HKEY_CURRENT_USER, kRunKey, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS) {
    return "<absent>";
  }
  return data;
}

// Another program's entry whose data does not fit the lookup's buffers, written before ours and
// named to come before it in the enumeration too: it must not end the lookup.
void CheckRunAtLogonPastLongEntry(const char* name, const std::string& command) {
  const char* const other = "TavikPlatformAnotherProgram";
  const std::string longData = "C:\\" + std::string(3000, 'x') + ".exe";
  HKEY key = nullptr;
  REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS);
  const LONG written =
      RegSetValueExA(key, other, 0, REG_SZ, reinterpret_cast<const BYTE*>(longData.c_str()),
                     static_cast<DWORD>(longData.size() + 1));
  RegCloseKey(key);
  CHECK_EQ(written, static_cast<LONG>(ERROR_SUCCESS));
  win32::Win32RunAtLogon run;
  CHECK(run.Write(name, command));
  CHECK_EQ(run.Read(name), command);
  run.Delete(name);
  CHECK_EQ(run.Read(name), std::string());
  HKEY cleanup = nullptr;
  REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &cleanup) ==
          ERROR_SUCCESS);
  CHECK_EQ(RegDeleteValueA(cleanup, other), ERROR_SUCCESS);
  CHECK_EQ(RegQueryValueExA(cleanup, other, nullptr, nullptr, nullptr, nullptr),
           static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  RegCloseKey(cleanup);
}

// An entry of that name in the machine-wide list (where a prefix lets us write one) is neither
// read as ours nor deleted.
void CheckRunAtLogonLeavesTheMachineList(const char* name, const std::string& command) {
  HKEY machine = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr,
                      &machine, nullptr) != ERROR_SUCCESS) {
    std::printf("the machine-wide run list cannot be written here: not checked\n");
    return;
  }
  const std::wstring wideName(name, name + std::strlen(name));
  const std::wstring data(command.begin(), command.end());
  CHECK_EQ(RegSetValueExW(machine, wideName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
           static_cast<LONG>(ERROR_SUCCESS));
  win32::Win32RunAtLogon run;
  CHECK_EQ(run.Read(name), std::string());
  run.Delete(name);
  CHECK_EQ(RegQueryValueExW(machine, wideName.c_str(), nullptr, nullptr, nullptr, nullptr),
           static_cast<LONG>(ERROR_SUCCESS));
  RegDeleteValueW(machine, wideName.c_str());
  RegCloseKey(machine);
}

}  // namespace

void CheckTray() {
  win32::Win32Tray tray(GetModuleHandleA(nullptr));
  platform::TrayEvent seen = platform::TrayEvent::Other;
  int calls = 0;
  tray.onEvent = [&](platform::TrayEvent event) {
    seen = event;
    ++calls;
  };
  tray.Show("Tavik 5.04");
  tray.Show("alice");  // a second Show only changes the tip
  HWND window = FindWindowA("Tavik.MessageWindow", "Tavik tray");
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  REQUIRE(window != nullptr && owner == GetCurrentProcessId());
  // The shell reports a click on the icon as the callback message with the mouse message in
  // the low word of lParam.
  const UINT callback = WM_APP + 1;
  PostMessageA(window, callback, 1, WM_RBUTTONUP);
  Pump();
  CHECK_EQ(calls, 1);
  CHECK_EQ(seen, platform::TrayEvent::RightButtonUp);
  PostMessageA(window, callback, 1, WM_LBUTTONDBLCLK);
  Pump();
  CHECK_EQ(calls, 2);
  CHECK_EQ(seen, platform::TrayEvent::DoubleClick);
  const UINT others[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN};
  for (UINT other : others) {
    seen = platform::TrayEvent::DoubleClick;
    PostMessageA(window, callback, 1, static_cast<LPARAM>(other));
    Pump();
    CHECK_EQ(seen, platform::TrayEvent::Other);
  }
  CHECK_EQ(calls, 6);
  // The high word of lParam is not part of the event.
  PostMessageA(window, callback, 1, MAKELPARAM(WM_RBUTTONUP, 7));
  Pump();
  CHECK_EQ(seen, platform::TrayEvent::RightButtonUp);

  // A handler that throws: reported at the boundary, and the window goes on working.
  const size_t faultsBefore = ReportedFaults().size();
  tray.onEvent = [](platform::TrayEvent) { throw std::runtime_error("handler failed"); };
  PostMessageA(window, callback, 1, WM_LBUTTONDBLCLK);
  Pump();
  REQUIRE(ReportedFaults().size() == faultsBefore + 1);
  CHECK_EQ(ReportedFaults().back(), std::string("Win32Tray: handler failed"));
  ReportedFaults().pop_back();
  calls = 0;
  tray.onEvent = [&](platform::TrayEvent event) {
    seen = event;
    ++calls;
  };
  PostMessageA(window, callback, 1, WM_LBUTTONDBLCLK);
  Pump();
  CHECK_EQ(calls, 1);

  // The shell restarts: its icons are gone, and it broadcasts "TaskbarCreated"; the icon
  // must come back. (A delete succeeds only for an icon that exists.)
  NOTIFYICONDATAA record{};
  record.cbSize = sizeof(record);
  record.hWnd = window;
  record.uID = 1;
  CHECK(Shell_NotifyIconA(NIM_DELETE, &record));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &record));
  SendMessageA(window, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  CHECK(Shell_NotifyIconA(NIM_DELETE, &record));

  tray.Show("alice");
  tray.Remove();
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &record));  // removed for real
  tray.Remove();                                   // removing twice is harmless
}

void CheckRunAtLogon() {
  const char* const name = "TavikPlatformCheck";
  win32::Win32RunAtLogon run;
  run.Delete(name);
  CHECK_EQ(run.Read(name), std::string());
  const std::string command = "\"C:\\Program Files\\Tavik\\tavik.exe\"";
  CHECK(run.Write(name, command));
  CHECK_EQ(RawRunValue(name), command);
  CHECK_EQ(run.Read(name), command);
  // Known only by its exact name.
  CHECK_EQ(run.Read("tavikplatformcheck"), std::string());
  run.Delete(name);
  CHECK_EQ(run.Read(name), std::string());
  CHECK_EQ(RawRunValue(name), std::string("<absent>"));
  run.Delete(name);  // deleting an absent entry is harmless
  CheckRunAtLogonPastLongEntry(name, command);
  CheckRunAtLogonLeavesTheMachineList(name, command);
}
