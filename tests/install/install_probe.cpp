// The release as an operator meets it: tavik-<version>-setup.exe run silently, what it leaves
// on the disk, in the Start menu and in the registry, Tavik started from its Start-menu
// shortcut, then the uninstaller as Windows' list of installed programs runs it, and what that
// leaves behind. install_check.sh runs this in a fresh Wine prefix of its own:
//
//   install_probe.exe SETUP_EXE ZIP_FOLDER --silent=SWITCH --location=SWITCH --version=V
//                     --product-code=CODE --publisher=NAME --scope=SCOPE
//                     [--planted=FOLDER] [--signed-setup=EXE --keep-uninstaller=PATH]
//
// ZIP_FOLDER holds the unpacked release zip; every installed file must be the zip's file, byte
// for byte. The switches, version, product code, publisher and scope are what the Windows
// package manager's manifest says of SETUP_EXE: every installation here runs with its silent
// switch, and the installation must be what it describes. FOLDER holds the planted libraries
// (winmm.dll, uxtheme.dll, winhttp.dll, shcore.dll of planted_library.cpp) and unguarded.exe.
// EXE is the same release signed; it is installed where the location switch says, and its installed
// uninstaller is copied to PATH for the signature's check. The program changes the account's
// Tavik settings and installs and removes Tavik, so it refuses to run where Tavik is
// installed or has settings already.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "common/product.h"
#include "common/settings_table.h"
#include "driver.h"

namespace {

const char* const kUninstallRoot = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Where Tavik's "&Run On Startup" keeps its start at log-on (the settings table's row).
const char* const kRunKey = setting::kRunAtLogon.list;
const char* const kRunValue = setting::kRunAtLogon.name;
const char* const kSettingsRoot = "Software\\VB and VBA Program Settings";
const char* const kListFile = "Default Reasons.r";
// What the release zip holds at the least (Snap.wav too, when the tree has it); the
// installation is the zip's files and its uninstaller.
const char* const kNeededFiles[] = {"tavik.exe", "Default Reasons.r", "ReadMe.txt"};
const char* const kUninstaller = "Uninstall.exe";
// The silent runs' exit code when Tavik is running and nothing was changed.
constexpr DWORD kTavikRunning = 2;
// Bounds on the waits: a silent installation or removal takes a second or two under Wine.
constexpr DWORD kRunTimeoutMs = 120000;
constexpr DWORD kWindowTimeoutMs = 30000;

std::string g_setup;
std::string g_zipFolder;
std::vector<std::string> g_releaseFiles;  // the zip's, sorted
// What the manifest says (the --name=value options), and the further inputs.
std::map<std::string, std::string> g_options;
std::string Option(const std::string& name) {
  const auto found = g_options.find(name);
  return found == g_options.end() ? std::string() : found->second;
}
// The installer's uninstall entry is named by the product code.
std::string g_uninstallKey;
const char* UninstallKey() { return g_uninstallKey.c_str(); }

// Registry --------------------------------------------------------------------------------

std::optional<std::string> RegString(const char* key, const char* value) {
  wchar_t data[2048] = {};
  DWORD size = sizeof(data);
  if (RegGetValueW(HKEY_CURRENT_USER, e2e::Utf16(key).c_str(), e2e::Utf16(value).c_str(),
                   RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return e2e::Utf8(data);
}

std::optional<DWORD> RegDword(const char* key, const char* value) {
  DWORD data = 0;
  DWORD size = sizeof(data);
  if (RegGetValueW(HKEY_CURRENT_USER, e2e::Utf16(key).c_str(), e2e::Utf16(value).c_str(),
                   RRF_RT_REG_DWORD, nullptr, &data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return data;
}

bool KeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, e2e::Utf16(key).c_str(), 0, KEY_READ, &handle) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

std::optional<std::string> RunValue() { return RegString(kRunKey, kRunValue); }

void SetRunValue(const std::string& command) {
  const std::wstring data = e2e::Utf16(command);
  RegSetKeyValueW(HKEY_CURRENT_USER, e2e::Utf16(kRunKey).c_str(), e2e::Utf16(kRunValue).c_str(),
                  REG_SZ, data.c_str(), static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
}

void DeleteRunValue() {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, e2e::Utf16(kRunKey).c_str(),
                     e2e::Utf16(kRunValue).c_str());
}

std::string SettingsKey(const char* application) {
  return std::string(kSettingsRoot) + "\\" + application;
}

// Every case starts from no settings at all but the one that keeps Tavik from asking the
// maker's site for a newer version at start-up (there is no network in the check).
void ResetSettings() {
  e2e::ClearSettings(product::kSettingsApp);
  e2e::ClearSettings(product::kLoginSettingsApp);
  e2e::WriteSetting(product::kSettingsApp, "Check", "Version", "0");
  DeleteRunValue();
}

// Places ------------------------------------------------------------------------------------

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = e2e::Utf8(path);
  CoTaskMemFree(path);
  return result;
}

// Where the installer puts Tavik for this user, and its shortcut.
std::string InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + "\\Programs\\Tavik"; }
// The operator's journal, kept apart from the program.
std::string JournalFolder() { return KnownFolder(FOLDERID_LocalAppData) + "\\Tavik\\Journal"; }
std::string InstalledExe() { return InstallFolder() + "\\tavik.exe"; }
std::string Shortcut() { return KnownFolder(FOLDERID_Programs) + "\\Tavik.lnk"; }

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(e2e::Utf16(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The names of the files in a folder, sorted.
std::vector<std::string> EntriesOf(const std::string& folder) { return e2e::FilesIn(folder, "*"); }

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return "[" + text + "]";
}

struct ShortcutInfo {
  std::string target;
  std::string workingFolder;
};

// What a .lnk file points at, read as the shell reads it.
std::optional<ShortcutInfo> ReadShortcut(const std::string& path) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  std::optional<ShortcutInfo> result;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (SUCCEEDED(file->Load(e2e::Utf16(path).c_str(), STGM_READ))) {
      wchar_t target[MAX_PATH] = {};
      wchar_t folder[MAX_PATH] = {};
      if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
          SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
        result = ShortcutInfo{e2e::Utf8(target), e2e::Utf8(folder)};
      }
    }
    file->Release();
  }
  link->Release();
  return result;
}

// A version resource's string (StringFileInfo, the first translation) and its fixed numbers.
struct VersionInfo {
  std::string productVersion;
  std::string companyName;
  DWORD productMs = 0;
  DWORD productLs = 0;
};

std::optional<VersionInfo> ReadVersion(const std::string& path) {
  const std::wstring file = e2e::Utf16(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
  VersionInfo info;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    info.productMs = fixed->dwProductVersionMS;
    info.productLs = fixed->dwProductVersionLS;
  }
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation)) {
    return info;
  }
  const auto text = [&](const wchar_t* name) {
    wchar_t key[128];
    swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
             translation->codePage, name);
    wchar_t* value = nullptr;
    UINT chars = 0;
    if (!VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&value), &chars) || !value) {
      return std::string();
    }
    return e2e::Utf8(value);
  };
  info.productVersion = text(L"ProductVersion");
  info.companyName = text(L"CompanyName");
  return info;
}

// Running programs --------------------------------------------------------------------------

struct Run {
  std::optional<DWORD> exitCode;  // of the program started; nothing when it did not end
  bool allEnded = false;          // it, and every process it started, ended in time
};

// Runs a command line in a job of its own and waits until every process of the job has ended:
// the uninstaller hands its work to a copy of itself in the temporary folder and ends at once,
// so only the end of the last process is the end of the work. Whatever still runs at the
// time-out is ended with the job.
Run RunToTheEnd(const std::string& commandLine) {
  Run run;
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return run;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::wstring line = e2e::Utf16(commandLine);
  std::printf("running %s\n", commandLine.c_str());
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &info)) {
    std::fprintf(stderr, "CreateProcess failed (%lu)\n", GetLastError());
    CloseHandle(job);
    return run;
  }
  const bool inJob = AssignProcessToJobObject(job, info.hProcess) != FALSE;
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  const DWORD start = GetTickCount();
  if (e2e::WaitUntil([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; },
                     kRunTimeoutMs)) {
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    run.exitCode = code;
  }
  const DWORD left = kRunTimeoutMs - std::min(kRunTimeoutMs, GetTickCount() - start);
  run.allEnded = run.exitCode && inJob && e2e::WaitUntil(
                                              [&] {
                                                JOBOBJECT_BASIC_ACCOUNTING_INFORMATION counts{};
                                                return QueryInformationJobObject(
                                                           job, JobObjectBasicAccountingInformation,
                                                           &counts, sizeof(counts), nullptr) &&
                                                       counts.ActiveProcesses == 0;
                                              },
                                              left, 50);
  if (!run.allEnded) std::fprintf(stderr, "%s did not end in time\n", commandLine.c_str());
  CloseHandle(info.hProcess);
  CloseHandle(job);
  return run;
}

std::string ImageOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  wchar_t path[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  std::string image;
  if (QueryFullProcessImageNameW(process, 0, path, &size)) image = e2e::Utf8(path);
  CloseHandle(process);
  return image;
}

// A Tavik started the way the operator starts it: from its Start-menu shortcut.
class Tavik {
 public:
  Tavik() = default;
  Tavik(const Tavik&) = delete;
  Tavik& operator=(const Tavik&) = delete;
  ~Tavik() {
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, 10000);
    }
    if (process_) CloseHandle(process_);
  }

  // Opens the shortcut through the shell, waits for the main window of a process that runs
  // the installed tavik.exe and for the window to show.
  bool StartFromShortcut() {
    const std::wstring lnk = e2e::Utf16(Shortcut());
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof(execute);
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = lnk.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute)) {
      std::fprintf(stderr, "the shell did not open the shortcut (%lu)\n", GetLastError());
      return false;
    }
    if (execute.hProcess) CloseHandle(execute.hProcess);  // the process is known by its window
    window_ = e2e::WaitForTopLevel(product::kMainCaption, kWindowTimeoutMs);
    if (!window_) {
      std::fprintf(stderr, "no window \"%s\" appeared\n", product::kMainCaption);
      return false;
    }
    const DWORD id = e2e::ProcessOf(window_);
    process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE,
                           FALSE, id);
    CHECK_EQ(Lower(ImageOf(id)), Lower(InstalledExe()));
    return e2e::WaitUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10000);
  }

  HWND Window() const { return window_; }
  DWORD Id() const { return process_ ? GetProcessId(process_) : 0; }

  // The menu bar's access keys, then the entry's, as the operator presses them (the way the
  // end-to-end scene does it, see tests/e2e/session.cpp).
  void ChooseFromMenuBar(const std::string& accessKeys) {
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
      e2e::BringToFront(window_);
      const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
      const auto inMenuMode = [thread] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0;
      };
      if (!inMenuMode()) {
        e2e::Tap(VK_MENU);
        e2e::WaitUntil(inMenuMode, 1000, 10);
      }
      // Out of keyboard mode a letter would land in the nick box: try again instead.
      if (!inMenuMode()) continue;
      e2e::Letter(accessKeys[0]);
      opened = e2e::WaitUntil([] { return e2e::VisiblePopupMenu() != nullptr; }, 2000);
      if (!opened) {
        e2e::Tap(VK_ESCAPE);
        e2e::Tap(VK_ESCAPE);
      }
    }
    if (!CHECK(opened)) return;
    for (size_t i = 1; i < accessKeys.size(); ++i) {
      e2e::WaitUntil([] { return e2e::VisiblePopupMenu() != nullptr; }, 3000);
      e2e::Letter(accessKeys[i]);
    }
  }

  // As the window's close box does it; Tavik must end, and with exit code 0.
  bool Close() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    const bool ended =
        e2e::WaitUntil([&] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, 15000);
    if (!CHECK(ended)) return false;
    DWORD code = 1;
    GetExitCodeProcess(process_, &code);
    CHECK_EQ(code, static_cast<DWORD>(0));
    return true;
  }

 private:
  HWND window_ = nullptr;
  HANDLE process_ = nullptr;
};

// Checks -----------------------------------------------------------------------------------

// Nothing of an installation: no folder, no shortcut, no registration.
bool NothingInstalled() {
  return !FolderExists(InstallFolder()) && !e2e::FileExists(Shortcut()) &&
         !KeyExists(UninstallKey());
}

std::string ZipFile(const std::string& name) { return e2e::ReadWholeFile(g_zipFolder + "\\" + name); }

// The files, the shortcut and the registration of a finished installation. `list` is what
// the reason list must hold (the zip's, or the operator's edited one); `operatorsFiles` are
// there besides.
void CheckInstalled(const std::string& list, const std::vector<std::string>& operatorsFiles = {}) {
  const std::string folder = InstallFolder();
  std::vector<std::string> expected = g_releaseFiles;
  expected.push_back(kUninstaller);
  expected.insert(expected.end(), operatorsFiles.begin(), operatorsFiles.end());
  std::sort(expected.begin(), expected.end());
  CHECK_EQ(Join(EntriesOf(folder)), Join(expected));
  for (const std::string& name : g_releaseFiles) {
    const std::string installed = e2e::ReadWholeFile(folder + "\\" + name);
    const std::string wanted = name == kListFile ? list : ZipFile(name);
    CHECK(!wanted.empty());
    if (!CHECK(installed == wanted)) std::fprintf(stderr, "  %s differs\n", name.c_str());
  }

  const std::optional<ShortcutInfo> link = ReadShortcut(Shortcut());
  if (CHECK(link.has_value())) {
    CHECK_EQ(Lower(link->target), Lower(InstalledExe()));
    CHECK_EQ(Lower(link->workingFolder), Lower(folder));
  }

  const std::string uninstaller = e2e::Quote(folder + "\\" + kUninstaller);
  struct Expected {
    const char* value;
    std::string data;
  };
  const Expected strings[] = {
      {"DisplayName", product::kMainCaption},
      {"DisplayVersion", product::kVersion},
      {"Publisher", "Corvessa"},
      {"InstallLocation", folder},
      {"DisplayIcon", InstalledExe() + ",0"},
      {"UninstallString", uninstaller},
      {"QuietUninstallString", uninstaller + " /S"},
  };
  for (const Expected& entry : strings) {
    if (!CHECK_EQ(RegString(UninstallKey(), entry.value).value_or("<absent>"), entry.data)) {
      std::fprintf(stderr, "  (the value %s)\n", entry.value);
    }
  }
  CHECK_EQ(RegString(UninstallKey(), "DisplayVersion").value_or("<absent>"), Option("version"));
  CHECK_EQ(RegString(UninstallKey(), "Publisher").value_or("<absent>"), Option("publisher"));
  CHECK_EQ(RegDword(UninstallKey(), "NoModify").value_or(0), static_cast<DWORD>(1));
  CHECK_EQ(RegDword(UninstallKey(), "NoRepair").value_or(0), static_cast<DWORD>(1));
  // The size in KB, as Windows shows it: the folder's files, to a KB for each.
  unsigned long long bytes = 0;
  for (const std::string& name : expected) {
    bytes += e2e::ReadWholeFile(folder + "\\" + name).size();
  }
  const long long kb = static_cast<long long>(bytes / 1024);
  const long long estimated = RegDword(UninstallKey(), "EstimatedSize").value_or(0);
  if (!CHECK(estimated >= kb - 5 && estimated <= kb + 5)) {
    std::fprintf(stderr, "  EstimatedSize %lld KB, the files %lld KB\n", estimated, kb);
  }
}

// After the removal: no program, shortcut or registration; what the operator keeps is left
// in the folder (which goes when nothing is left).
void CheckRemoved(const std::vector<std::string>& kept) {
  CHECK(!e2e::FileExists(Shortcut()));
  CHECK(!KeyExists(UninstallKey()));
  if (kept.empty()) {
    CHECK(!FolderExists(InstallFolder()));
  } else {
    CHECK_EQ(Join(EntriesOf(InstallFolder())), Join(kept));
  }
}

void CheckSettingsKept() {
  CHECK_EQ(e2e::ReadSetting(product::kSettingsApp, "Check", "Version").value_or("<absent>"),
           std::string("0"));
  CHECK_EQ(e2e::ReadSetting(product::kSettingsApp, "Reason", "Lists").value_or("<absent>"),
           InstallFolder() + "\\" + kListFile);
  CHECK_EQ(e2e::ReadSetting(product::kLoginSettingsApp, "Quibbet", "User").value_or("<absent>"),
           std::string("operator"));
}

// Between cases: whatever a failed case left goes, so the next starts from nothing.
void RemoveLeftovers() {
  for (const std::string& name : EntriesOf(InstallFolder())) {
    DeleteFileW(e2e::Utf16(InstallFolder() + "\\" + name).c_str());
  }
  RemoveDirectoryW(e2e::Utf16(InstallFolder()).c_str());
  DeleteFileW(e2e::Utf16(Shortcut()).c_str());
  RegDeleteTreeW(HKEY_CURRENT_USER, e2e::Utf16(UninstallKey()).c_str());
  ResetSettings();
}

// Silent, with the manifest's switch.
Run Install(const std::string& switches, const std::string& setup = g_setup) {
  return RunToTheEnd(e2e::Quote(setup) + " " + Option("silent") +
                     (switches.empty() ? "" : " " + switches));
}

// The uninstaller as Windows' installed-programs list runs it silently: the registered quiet
// command, with the options added.
Run Uninstall(const std::string& switches) {
  const std::string quiet = RegString(UninstallKey(), "QuietUninstallString").value_or("");
  REQUIRE(!quiet.empty());
  return RunToTheEnd(quiet + (switches.empty() ? "" : " " + switches));
}

// Cases ------------------------------------------------------------------------------------

// The installer's version resource says which release it is.
void SetupVersion() {
  const std::optional<VersionInfo> version = ReadVersion(g_setup);
  REQUIRE(version.has_value());
  CHECK_EQ(version->productVersion, std::string(product::kVersion));
  CHECK_EQ(version->productVersion, Option("version"));
  CHECK_EQ(version->companyName, std::string("Corvessa"));
  CHECK_EQ(version->companyName, Option("publisher"));
  // Per user: the installation goes into the account's own folders and registry (every
  // installation case checks where), and only "user" says so.
  CHECK_EQ(Option("scope"), std::string("user"));
  // "5.04" is 5.4.0.0 in numbers.
  const std::string text = product::kVersion;
  const DWORD major = static_cast<DWORD>(std::stoul(text.substr(0, text.find('.'))));
  const DWORD minor = static_cast<DWORD>(std::stoul(text.substr(text.find('.') + 1)));
  CHECK_EQ(version->productMs, (major << 16) | minor);
  CHECK_EQ(version->productLs, static_cast<DWORD>(0));
}

// One installation from start to removal, in the ways an operator's choices differ.
struct Variant {
  const char* name;
  const char* setupSwitches;
  bool startsAtLogon;       // the installer's "Start Tavik when I log on" is chosen
  bool operatorLists;       // the operator edits the reason list and saves a list beside it,
                            // then installs again over it
  bool anotherCopysStart;   // at removal the run list starts a Tavik elsewhere
  const char* uninstallSwitches;
  bool settingsGo;          // "Also remove my Tavik settings"
};

const Variant kVariants[] = {
    {"defaults, another copy starts at log-on", "", false, false, true, "", false},
    {"starts at log-on, edited lists, settings removed", "/RUNATLOGON", true, true, false,
     "/REMOVESETTINGS", true},
};

const char* const kAnotherCopy = "\"C:\\Portable\\Tavik\\tavik.exe\"";
const char* const kEditedLine = "\"Please be kind to each other\",\"Be kind\"\r\n";
const char* const kOwnListName = "Mine.r";
const char* const kOwnList = "\"Off topic, please\",\"Off topic\"\r\n";

void InstallAndRemove(const Variant& variant) {
  std::printf("== %s\n", variant.name);
  REQUIRE(NothingInstalled());
  const std::string exe = InstalledExe();
  const std::string runCommand = e2e::Quote(exe);  // as Tavik's own menu entry writes it

  const Run installed = Install(variant.setupSwitches);
  REQUIRE(installed.allEnded);
  CHECK_EQ(installed.exitCode.value_or(99), static_cast<DWORD>(0));
  CheckInstalled(ZipFile(kListFile));
  if (variant.startsAtLogon) {
    CHECK_EQ(RunValue().value_or("<absent>"), runCommand);
  } else {
    CHECK(!RunValue().has_value());
  }

  {
    Tavik tavik;
    REQUIRE(tavik.StartFromShortcut());
    if (variant.startsAtLogon) {
      // Tavik takes the installer's value for its own: its "&Run On Startup" is ticked, so
      // choosing it takes the start away, and choosing it again writes it back the same.
      tavik.ChooseFromMenuBar("PR");
      CHECK(e2e::WaitUntil([] { return !RunValue().has_value(); }, 10000));
      tavik.ChooseFromMenuBar("PR");
      CHECK(e2e::WaitUntil([] { return RunValue().has_value(); }, 10000));
      CHECK_EQ(RunValue().value_or("<absent>"), runCommand);
    }
    REQUIRE(tavik.Close());
  }
  // The installed copy made its settings: the first reason list is the one beside it.
  CHECK_EQ(e2e::ReadSetting(product::kSettingsApp, "Reason", "Lists").value_or("<absent>"),
           InstallFolder() + "\\" + kListFile);
  // A saved log-server login stands for the second settings branch.
  e2e::WriteSetting(product::kLoginSettingsApp, "Quibbet", "User", "operator");
  // A month of the journal, and a file of the operator's own in its folder.
  CreateDirectoryW(e2e::Utf16(KnownFolder(FOLDERID_LocalAppData) + "\\Tavik").c_str(), nullptr);
  CreateDirectoryW(e2e::Utf16(JournalFolder()).c_str(), nullptr);
  const std::string month = JournalFolder() + "\\2027-01.tsv";
  const std::string mine = JournalFolder() + "\\my notes.txt";
  REQUIRE(e2e::WriteFileBytes(month, "time\troom\n"));
  REQUIRE(e2e::WriteFileBytes(mine, "kept\n"));

  std::string list = ZipFile(kListFile);
  std::vector<std::string> kept;
  if (variant.operatorLists) {
    list += kEditedLine;
    REQUIRE(e2e::WriteFileBytes(InstallFolder() + "\\" + kListFile, list));
    REQUIRE(e2e::WriteFileBytes(InstallFolder() + "\\" + kOwnListName, kOwnList));
    // An installation over it refreshes the program and leaves the operator's lists alone.
    DeleteFileW(e2e::Utf16(InstallFolder() + "\\ReadMe.txt").c_str());
    const Run again = Install(variant.setupSwitches);
    REQUIRE(again.allEnded);
    CHECK_EQ(again.exitCode.value_or(99), static_cast<DWORD>(0));
    CheckInstalled(list, {kOwnListName});
    CHECK_EQ(e2e::ReadWholeFile(InstallFolder() + "\\" + kOwnListName), std::string(kOwnList));
    kept = {kListFile, kOwnListName};
  }
  if (variant.anotherCopysStart) SetRunValue(kAnotherCopy);

  const Run removed = Uninstall(variant.uninstallSwitches);
  REQUIRE(removed.allEnded);
  CHECK_EQ(removed.exitCode.value_or(99), static_cast<DWORD>(0));
  CheckRemoved(kept);
  if (variant.operatorLists) {
    CHECK(e2e::ReadWholeFile(InstallFolder() + "\\" + kListFile) == list);
    CHECK_EQ(e2e::ReadWholeFile(InstallFolder() + "\\" + kOwnListName), std::string(kOwnList));
  }
  if (variant.anotherCopysStart) {
    CHECK_EQ(RunValue().value_or("<absent>"), std::string(kAnotherCopy));
  } else {
    CHECK(!RunValue().has_value());
  }
  if (variant.settingsGo) {
    CHECK(!KeyExists(SettingsKey(product::kSettingsApp)));
    CHECK(!KeyExists(SettingsKey(product::kLoginSettingsApp)));
    CHECK(!e2e::FileExists(month));
  } else {
    CheckSettingsKept();
    CHECK(e2e::FileExists(month));
  }
  // Only the journal's month files are Tavik's to remove.
  CHECK_EQ(e2e::ReadWholeFile(mine), std::string("kept\n"));
  DeleteFileW(e2e::Utf16(month).c_str());
  DeleteFileW(e2e::Utf16(mine).c_str());
}

// While Tavik runs from the installation folder, neither a second installation nor the
// removal changes anything, and a silent run says so in its exit code; once Tavik is closed,
// the removal goes through.
void WhileTavikRuns() {
  std::printf("== while Tavik runs\n");
  REQUIRE(NothingInstalled());
  const Run installed = Install("");
  REQUIRE(installed.allEnded);
  CHECK_EQ(installed.exitCode.value_or(99), static_cast<DWORD>(0));

  Tavik tavik;
  REQUIRE(tavik.StartFromShortcut());
  const Run again = Install("");
  CHECK(again.allEnded);
  CHECK_EQ(again.exitCode.value_or(99), kTavikRunning);
  CheckInstalled(ZipFile(kListFile));

  // In place (_?=), the uninstaller's own exit code is the answer.
  const std::string folder = InstallFolder();
  const Run inPlace = RunToTheEnd(e2e::Quote(folder + "\\" + kUninstaller) + " /S _?=" + folder);
  CHECK(inPlace.allEnded);
  CHECK_EQ(inPlace.exitCode.value_or(99), kTavikRunning);
  CheckInstalled(ZipFile(kListFile));
  // As the installed-programs list runs it: its copy gives up the same way.
  const Run registered = Uninstall("");
  CHECK(registered.allEnded);
  CheckInstalled(ZipFile(kListFile));
  CHECK(IsWindow(tavik.Window()));

  REQUIRE(tavik.Close());
  const Run removed = Uninstall("");
  REQUIRE(removed.allEnded);
  CHECK_EQ(removed.exitCode.value_or(99), static_cast<DWORD>(0));
  CheckRemoved({});
}

// The release signed, installed where the manifest's location switch puts it: there and
// registered so, its uninstaller kept for the signature's check, then removed again.
void SignedElsewhere() {
  std::printf("== signed, installed elsewhere\n");
  REQUIRE(NothingInstalled());
  const std::string folder = KnownFolder(FOLDERID_LocalAppData) + "\\Tavik elsewhere";
  std::string location = Option("location");
  const std::string::size_type token = location.find("<INSTALLPATH>");
  REQUIRE(token != std::string::npos);
  location.replace(token, std::string("<INSTALLPATH>").size(), folder);
  const Run installed = Install(location, Option("signed-setup"));
  REQUIRE(installed.allEnded);
  CHECK_EQ(installed.exitCode.value_or(99), static_cast<DWORD>(0));
  CHECK(e2e::FileExists(folder + "\\tavik.exe"));
  CHECK(!FolderExists(InstallFolder()));
  CHECK_EQ(Lower(RegString(UninstallKey(), "InstallLocation").value_or("<absent>")), Lower(folder));
  const std::string uninstaller = folder + "\\" + kUninstaller;
  CHECK(CopyFileW(e2e::Utf16(uninstaller).c_str(), e2e::Utf16(Option("keep-uninstaller")).c_str(),
                  FALSE) != FALSE);
  const Run removed = Uninstall("");
  REQUIRE(removed.allEnded);
  CHECK_EQ(removed.exitCode.value_or(99), static_cast<DWORD>(0));
  CHECK(!FolderExists(folder));
  CHECK(!KeyExists(UninstallKey()));
}

// Planted libraries -------------------------------------------------------------------------

const char* const kPlanted[] = {"winmm.dll", "uxtheme.dll", "winhttp.dll", "shcore.dll"};
// Tavik loads shcore only where user32 lacks GetDpiForWindow (Windows 8.1 and older Wine): it
// must never come from the program's folder, but need not be loaded at all. It is planted
// beside Tavik alone: Wine's own shlwapi forwards to shcore by the program's search order, so
// NSIS's installer and uninstaller would load it from their folder (Windows has shcore among
// its known DLLs, which come from the system folder whatever lies beside a program).
constexpr char kBesideTavikOnly[] = "shcore.dll";
bool TavikLoads(const char* name) {
  return std::string(name) != kBesideTavikOnly ||
         GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow") == nullptr;
}
void RemovePlanted(const std::string& folder, const char* name) {
  DeleteFileW(e2e::Utf16(folder + "\\" + name).c_str());
}
// Under Wine, comctl32's own start loads uxtheme by the program's search order, before the
// first instruction of a program that imports comctl32 (Windows' comctl32 does not). The
// installer and the uninstaller (NSIS's stub) import it, so there that one load is Wine's
// and is reported, not counted; tavik.exe delay-loads comctl32 and may load none.
const char* const kLoadedByWinesComctl32 = "uxtheme.dll";

void PlantIn(const std::string& folder) {
  for (const char* name : kPlanted) {
    REQUIRE(CopyFileW(e2e::Utf16(Option("planted") + "\\" + name).c_str(),
                      e2e::Utf16(folder + "\\" + name).c_str(), FALSE) != FALSE);
  }
}

// The processes that loaded the library planted in `folder` (its ".loaded" file), and none
// from now on.
std::string TakeLoads(const std::string& folder, const char* name) {
  const std::string marks = folder + "\\" + name + ".loaded";
  const std::string loads = e2e::ReadWholeFile(marks);
  DeleteFileW(e2e::Utf16(marks).c_str());
  return loads;
}

// Checks that no planted library in `folder` was loaded by `who`, but the one Wine's comctl32
// loads when `importsComctl32`.
void CheckNoneLoaded(const std::string& folder, const char* who, bool importsComctl32) {
  for (const char* name : kPlanted) {
    const std::string loads = TakeLoads(folder, name);
    if (loads.empty()) continue;
    if (importsComctl32 && std::string(name) == kLoadedByWinesComctl32) {
      std::printf("note: %s loaded the planted %s at its start, by Wine's comctl32\n", who, name);
      continue;
    }
    CHECK(loads.empty());
    std::fprintf(stderr, "  %s loaded the planted %s from %s:\n%s", who, name, folder.c_str(),
                 loads.c_str());
  }
}

// The system library `name` is loaded in the process, from the system folder.
bool LoadedFromSystemFolder(DWORD processId, const std::string& name) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::string wanted = Lower(e2e::Utf8(system) + "\\" + name);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  MODULEENTRY32W module{};
  module.dwSize = sizeof(module);
  for (BOOL more = Module32FirstW(snapshot, &module); more && !found;
       more = Module32NextW(snapshot, &module)) {
    found = Lower(e2e::Utf8(module.szExePath)) == wanted;
  }
  CloseHandle(snapshot);
  return found;
}

// DLLs under the names of winmm, uxtheme, winhttp and shcore beside the installer (as in a
// downloads folder), beside the installed tavik.exe and its uninstaller, with Wine told to take a
// DLL from the program's folder first (as Windows searches it for every library that is not a known
// DLL): none of them may be loaded. First the plant is shown to work: a program loading the names
// as Tavik must not (unguarded.exe) loads all four.
void PlantedLibraries() {
  std::printf("== planted libraries\n");
  REQUIRE(NothingInstalled());
  const std::string downloads = e2e::TempFile("downloads");
  REQUIRE(CreateDirectoryW(e2e::Utf16(downloads).c_str(), nullptr) != FALSE);
  PlantIn(downloads);

  const std::string unguarded = downloads + "\\unguarded.exe";
  REQUIRE(CopyFileW(e2e::Utf16(Option("planted") + "\\unguarded.exe").c_str(),
                    e2e::Utf16(unguarded).c_str(), FALSE) != FALSE);
  std::string names;
  for (const char* name : kPlanted) names += std::string(" ") + name;
  const Run control = RunToTheEnd(e2e::Quote(unguarded) + names);
  CHECK_EQ(control.exitCode.value_or(99), static_cast<DWORD>(0));
  for (const char* name : kPlanted) {
    if (!CHECK(!TakeLoads(downloads, name).empty())) {
      std::fprintf(stderr, "  the planted %s was not loaded by unguarded.exe: the check's load "
                           "order does not prefer the program's folder\n", name);
    }
  }
  DeleteFileW(e2e::Utf16(unguarded).c_str());
  RemovePlanted(downloads, kBesideTavikOnly);

  const std::string setup = downloads + "\\tavik-setup.exe";
  REQUIRE(CopyFileW(e2e::Utf16(g_setup).c_str(), e2e::Utf16(setup).c_str(), FALSE) != FALSE);
  const Run installed = Install("", setup);
  REQUIRE(installed.allEnded);
  CHECK_EQ(installed.exitCode.value_or(99), static_cast<DWORD>(0));
  CheckNoneLoaded(downloads, "the installer", true);

  // Tavik with the libraries beside it, the upgrade check on (against a port nobody listens
  // on), so it loads winhttp besides winmm (the recording input) and uxtheme (the controls).
  const std::string folder = InstallFolder();
  PlantIn(folder);
  e2e::WriteSetting(product::kSettingsApp, "Check", "Version", "1");
  e2e::WriteSetting(product::kSettingsApp, "Check", "Site", "http://127.0.80.81:9/");
  {
    Tavik tavik;
    REQUIRE(tavik.StartFromShortcut());
    for (const char* name : kPlanted) {
      if (!TavikLoads(name)) continue;
      if (!CHECK(e2e::WaitUntil([&] { return LoadedFromSystemFolder(tavik.Id(), name); },
                                kWindowTimeoutMs, 100))) {
        std::fprintf(stderr, "  Tavik did not load %s from the system folder\n", name);
      }
    }
    REQUIRE(tavik.Close());
  }
  CheckNoneLoaded(folder, "tavik.exe", false);
  RemovePlanted(folder, kBesideTavikOnly);

  const Run removed = Uninstall("");
  REQUIRE(removed.allEnded);
  CHECK_EQ(removed.exitCode.value_or(99), static_cast<DWORD>(0));
  CheckNoneLoaded(folder, "the uninstaller", true);
  CHECK(!e2e::FileExists(InstalledExe()));
  CHECK(!KeyExists(UninstallKey()));

  for (const std::string& name : EntriesOf(downloads)) {
    DeleteFileW(e2e::Utf16(downloads + "\\" + name).c_str());
  }
  RemoveDirectoryW(e2e::Utf16(downloads).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const char* const usage =
      "usage: install_probe SETUP_EXE ZIP_FOLDER --silent=SWITCH --location=SWITCH --version=V "
      "--product-code=CODE --publisher=NAME --scope=SCOPE [--planted=FOLDER] "
      "[--signed-setup=EXE --keep-uninstaller=PATH]\n";
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string::size_type equals = argument.find('=');
    if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
      g_options[argument.substr(2, equals - 2)] = argument.substr(equals + 1);
    } else {
      positional.push_back(argument);
    }
  }
  for (const char* needed : {"silent", "location", "version", "product-code", "publisher", "scope"}) {
    if (Option(needed).empty()) positional.clear();
  }
  if (positional.size() != 2 || Option("signed-setup").empty() != Option("keep-uninstaller").empty()) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  g_setup = positional[0];
  g_zipFolder = positional[1];
  g_uninstallKey = kUninstallRoot + Option("product-code");
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // Not on an account in use: the cases remove Tavik and its settings as they go.
  if (!NothingInstalled() || KeyExists(SettingsKey(product::kSettingsApp)) ||
      KeyExists(SettingsKey(product::kLoginSettingsApp)) || RunValue()) {
    std::fprintf(stderr,
                 "install_probe: Tavik is installed here or has settings; run it in a fresh "
                 "Wine prefix (tests/install/install_check.sh)\n");
    return 2;
  }
  g_releaseFiles = EntriesOf(g_zipFolder);
  for (const char* name : kNeededFiles) {
    if (ZipFile(name).empty()) {
      std::fprintf(stderr, "install_probe: %s is not in %s\n", name, g_zipFolder.c_str());
      return 2;
    }
  }

  const auto guarded = [](const auto& run) {
    ResetSettings();
    try {
      run();
    } catch (const check::Stopped&) {
      // REQUIRE said why; the next case starts from nothing all the same.
    }
    RemoveLeftovers();
  };
  guarded([] { SetupVersion(); });
  for (const Variant& variant : kVariants) guarded([&] { InstallAndRemove(variant); });
  guarded([] { WhileTavikRuns(); });
  if (!Option("signed-setup").empty()) guarded([] { SignedElsewhere(); });
  if (!Option("planted").empty()) guarded([] { PlantedLibraries(); });
  CoUninitialize();
  return check::Summary("install_probe");
}
