// The notification-area icon's window and the run-at-log-on list, checked on the real system:
// the icon's mouse messages reach onMouse through the tray's hidden window, the icon comes back
// when the shell announces a restart, and the run list
// entry is written under the current user, read back by its exact name and deleted.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "check.h"
#include "platform_check_windows.h"
#include "win32/platform/win32_run_at_logon.h"
#include "win32/platform/win32_tray.h"

namespace {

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
  if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", name,
                   RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return "<absent>";
  }
  return data;
}

}  // namespace

void CheckTray() {
  win32::Win32Tray tray(GetModuleHandleA(nullptr));
  unsigned seen = 0;
  int calls = 0;
  tray.onMouse = [&](unsigned message) {
    seen = message;
    ++calls;
  };
  tray.Show("Tavik 5.04");
  tray.Show("alice");  // a second Show only changes the tip
  HWND window = FindWindowA("Tavik.TrayWindow", nullptr);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  REQUIRE(window != nullptr && owner == GetCurrentProcessId());
  // The shell reports a click on the icon as the callback message with the mouse message in
  // the low word of lParam.
  PostMessageA(window, WM_APP + 1, 1, platform::kWmRButtonUp);
  Pump();
  CHECK_EQ(calls, 1);
  CHECK_EQ(seen, platform::kWmRButtonUp);
  PostMessageA(window, WM_APP + 1, 1, platform::kWmLButtonDblClk);
  Pump();
  CHECK_EQ(calls, 2);
  CHECK_EQ(seen, platform::kWmLButtonDblClk);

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
  tray.Remove();  // removing twice is harmless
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
}
