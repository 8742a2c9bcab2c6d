// Checks the Windows platform services against the real system (run through Wine here): the
// settings branch of the registry, the desktop on windows this program makes itself, the
// single-instance mutex seen from a second process (this program started again with
// --instance-probe), the clock, the keyboard state, the shell's address filter, the tray
// icon's window, the run-at-log-on list and the atomic replace of files.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "platform_check_windows.h"
#include "run_self.h"
#include "win32/fault.h"
#include "win32/platform/registry_settings.h"
#include "win32/platform/win32_clock.h"
#include "win32/platform/win32_processes.h"
#include "win32/platform/win32_shell.h"
#include "win32/text.h"

namespace {

const char* const kAppA = "TavikPlatformCheckA";
const char* const kAppB = "TavikPlatformCheckB";

void ClearApplication(const char* application) {
  const std::string path = std::string(win32::RegistrySettings::kRoot) + "\\" + application;
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

std::string RawRead(const std::string& subKey, const std::string& value) {
  char data[256] = {};
  DWORD size = sizeof(data);
  DWORD type = 0;
  if (RegGetValueA(HKEY_CURRENT_USER, subKey.c_str(), value.c_str(), RRF_RT_ANY, &type, data,
                   &size) != ERROR_SUCCESS) {
    return "<absent>";
  }
  return type == REG_SZ ? std::string(data) : "<not REG_SZ>";
}

void CheckSettings() {
  ClearApplication(kAppA);
  ClearApplication(kAppB);
  win32::RegistrySettings settings;

  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string());
  CHECK(settings.Store(kAppA, "StartUpPosition", "Left", "1440"));
  CHECK(settings.Store(kAppA, "StartUpPosition", "Top", "-15"));
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string("1440"));
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Top"), std::string("-15"));

  // Exactly where the classic settings functions keep it, as a REG_SZ.
  const std::string section =
      std::string("Software\\VB and VBA Program Settings\\") + kAppA + "\\StartUpPosition";
  CHECK_EQ(RawRead(section, "Left"), std::string("1440"));

  // Names are case-insensitive at every level.
  CHECK_EQ(settings.Read("tavikplatformchecka", "STARTUPPOSITION", "left"), std::string("1440"));
  settings.Store("TAVIKPLATFORMCHECKA", "startupposition", "LEFT", "2880");
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string("2880"));

  // Storing again keeps only the last value; an empty value reads like an absent one.
  settings.Store(kAppA, "Window", "AlwaysOnTop", "1");
  settings.Store(kAppA, "Window", "AlwaysOnTop", "");
  CHECK_EQ(settings.Read(kAppA, "Window", "AlwaysOnTop"), std::string());
  CHECK_EQ(RawRead(std::string("Software\\VB and VBA Program Settings\\") + kAppA + "\\Window",
                   "AlwaysOnTop"),
           std::string());

  // Text passes through byte for byte, blanks and punctuation included.
  const std::string text = " (Signed, with care) & more \\ path";
  settings.Store(kAppA, "Signature", "Custom", text);
  CHECK_EQ(settings.Read(kAppA, "Signature", "Custom"), text);

  // Delete removes one value; deleting an absent value, section or application is harmless.
  settings.Delete(kAppA, "StartUpPosition", "Top");
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Top"), std::string());
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string("2880"));
  settings.Delete(kAppA, "StartUpPosition", "Top");
  settings.Delete(kAppA, "NoSuchSection", "Key");
  settings.Delete("TavikPlatformCheckNone", "Section", "Key");
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string("2880"));
  CHECK_EQ(
      RawRead(std::string("Software\\VB and VBA Program Settings\\TavikPlatformCheckNone"), "Key"),
      std::string("<absent>"));

  // Applications are separate branches.
  settings.Store(kAppB, "Quibbet", "UserName", "op");
  CHECK_EQ(settings.Read(kAppA, "Quibbet", "UserName"), std::string());
  CHECK_EQ(settings.Read(kAppB, "StartUpPosition", "Left"), std::string());
  CHECK_EQ(settings.Read(kAppB, "Quibbet", "UserName"), std::string("op"));

  // A value of another type is not a string setting: it reads as absent.
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, section.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    const DWORD number = 7;
    RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof(number));
    RegCloseKey(key);
  }
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Number"), std::string());

  // An empty application or section addresses nothing, and the store says it stored nothing.
  CHECK(!settings.Store("", "StartUpPosition", "Left", "1"));
  CHECK(!settings.Store(kAppA, "", "Left", "1"));
  CHECK_EQ(settings.Read("", "StartUpPosition", "Left"), std::string());

  ClearApplication(kAppA);
  ClearApplication(kAppB);
  CHECK_EQ(settings.Read(kAppA, "StartUpPosition", "Left"), std::string());
}

// Starts this program again as "--instance-probe <mutex>" and returns its exit code:
// 1 when it saw another instance, 0 when not, anything else on failure.
DWORD RunInstanceProbe(const std::string& mutexName) {
  return e2e::RunSelf("--instance-probe " + mutexName);
}

void CheckProcesses() {
  const std::string mutexName =
      "Local\\Tavik.PlatformCheck." + std::to_string(GetCurrentProcessId());
  {
    win32::Win32Processes first(mutexName);
    CHECK(!first.AnotherInstanceRunning());
    // The answer is fixed by the first question; our own mutex does not count later.
    CHECK(!first.AnotherInstanceRunning());
    CHECK_EQ(RunInstanceProbe(mutexName), static_cast<DWORD>(1));
    CHECK_EQ(RunInstanceProbe(mutexName + ".other"), static_cast<DWORD>(0));
    win32::Win32Processes secondHere(mutexName);
    CHECK(secondHere.AnotherInstanceRunning());
  }
  // Once the holder is gone, a new copy is the only one again.
  CHECK_EQ(RunInstanceProbe(mutexName), static_cast<DWORD>(0));
  CHECK_EQ(std::string(win32::Win32Processes::kInstanceMutex),
           std::string("Local\\Tavik.SingleInstance"));
  // The name carries the user's SID: a mutex of the bare name, as another user's program in
  // this session could make it, keeps no copy from starting.
  const std::string bare = mutexName + ".bare";
  const std::string full = win32::Win32Processes(bare).MutexName();
  CHECK_EQ(full.rfind(bare + ".S-1-", 0), static_cast<size_t>(0));
  std::printf("the single-instance mutex for \"%s\" is \"%s\"\n", bare.c_str(), full.c_str());
  HANDLE squatter = CreateMutexW(nullptr, FALSE, win32::Wide(bare).c_str());
  CHECK(squatter != nullptr);
  {
    win32::Win32Processes afterSquatter(bare);
    CHECK(!afterSquatter.AnotherInstanceRunning());
  }
  CloseHandle(squatter);

  win32::Win32Processes processes(mutexName);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string path(self);
  CHECK_EQ(processes.ProgramName(), std::string("platform_check"));
  CHECK_EQ(processes.ProgramFolder(), path.substr(0, path.find_last_of('\\')));
  CHECK(!processes.ProgramFolder().empty() && processes.ProgramFolder().back() != '\\');

  CHECK_EQ(win32::FolderOf("C:\\Program Files\\Tavik\\tavik.exe"),
           std::string("C:\\Program Files\\Tavik"));
  CHECK_EQ(win32::NameWithoutExtension("C:\\Program Files\\Tavik\\tavik.exe"),
           std::string("tavik"));
  CHECK_EQ(win32::NameWithoutExtension("C:\\a.b\\tavik.new.exe"), std::string("tavik.new"));
  CHECK_EQ(win32::NameWithoutExtension("C:\\a.b\\tavik"), std::string("tavik"));
}

void CheckClock() {
  win32::Win32Clock clock;
  const DWORD before = GetTickCount();
  const platform::Ticks reading = clock.TickCount();
  const DWORD after = GetTickCount();
  // The reading lies between the two system readings, across a wrap too.
  CHECK(platform::Elapsed(before, reading) <= platform::Elapsed(before, after));
}

void CheckShellFilter() {
  CHECK(win32::IsWebAddress("http://example.invalid/"));
  CHECK(win32::IsWebAddress("HTTPS://example.invalid/page"));
  CHECK(win32::IsWebAddress("Http://x"));
  CHECK(!win32::IsWebAddress("ftp://example.invalid/"));
  CHECK(!win32::IsWebAddress("http:/example.invalid"));
  CHECK(!win32::IsWebAddress(" http://example.invalid"));
  CHECK(!win32::IsWebAddress("C:\\Windows\\notepad.exe"));
  CHECK(!win32::IsWebAddress("file:///C:/Windows/notepad.exe"));
  CHECK(!win32::IsWebAddress(""));
  win32::Win32Shell shell;
  // Refused addresses never reach the shell, so these start nothing.
  CHECK(!shell.OpenAddress("notepad.exe"));
  CHECK(!shell.OpenAddress("mailto:op@example.invalid"));
  CHECK(!shell.OpenAddress(""));
}

}  // namespace

std::vector<std::string>& ReportedFaults() {
  static std::vector<std::string> faults;
  return faults;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--instance-probe") {
    win32::Win32Processes probe(argv[2]);
    return probe.AnotherInstanceRunning() ? 1 : 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--folder-probe") return FolderProbe();
  win32::SetFaultReporter([](const std::string& what) { ReportedFaults().push_back(what); });
  try {
    CheckSettings();
    CheckProcesses();
    CheckClock();
    CheckShellFilter();
    CheckDesktop();
    CheckReplies();
    CheckKeyboard();
    CheckTray();
    CheckRunAtLogon();
    CheckText();
    CheckAtomicFile();
  } catch (const check::Stopped&) {
    // Reported where it happened.
  }
  // Nothing that must never happen happened along the way.
  for (const std::string& fault : ReportedFaults())
    std::fprintf(stderr, "fault: %s\n", fault.c_str());
  CHECK(ReportedFaults().empty());
  return check::Summary("platform_check");
}
