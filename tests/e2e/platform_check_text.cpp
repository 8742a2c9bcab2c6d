// Text in every script through the Windows side: the UTF-8/UTF-16 pair on a table of cases, the
// desktop reading and setting texts on a Unicode Edit of our own, the ANSI code page service and
// its upper case, and the registry stores and the program folder keeping non-ASCII names
// exactly. Expected values are written out as bytes and units, never computed with the code
// under test.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "platform_check_windows.h"
#include "win32/platform/registry_settings.h"
#include "win32/platform/win32_code_page.h"
#include "win32/platform/win32_desktop.h"
#include "win32/platform/win32_processes.h"
#include "win32/platform/win32_run_at_logon.h"
#include "win32/text.h"

namespace {

// Both forms as hexadecimal, so a failure shows what arrived rather than mojibake.
std::string Hex(const std::string& bytes) {
  std::string out;
  char part[4];
  for (unsigned char byte : bytes) {
    std::snprintf(part, sizeof part, "%02X ", byte);
    out += part;
  }
  return out;
}
std::string Hex(const std::wstring& units) {
  std::string out;
  char part[6];
  for (wchar_t unit : units) {
    std::snprintf(part, sizeof part, "%04X ", static_cast<unsigned>(unit));
    out += part;
  }
  return out;
}

struct Both {
  const char* what;
  std::string utf8;
  std::wstring wide;
};

// Ways in and out that hold the same text.
const std::vector<Both>& Table() {
  static const std::vector<Both> table = {
      {"ASCII", "Tavik 42!", L"Tavik 42!"},
      {"Latin-1", "caf\xC3\xA9 \xC3\x9F \xC3\xBF", L"caf\u00E9 \u00DF \u00FF"},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       L"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {"Arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", L"\u0645\u0631\u062D\u0628\u0627"},
      {"CJK", "\xE4\xBD\xA0\xE5\xA5\xBD", L"\u4F60\u597D"},
      {"emoji", "a\xF0\x9F\x98\x80z", L"a\xD83D\xDE00z"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
      {"empty", "", L""},
  };
  return table;
}

const std::string kReplacement = "\xEF\xBF\xBD";

void CheckConversions() {
  for (const Both& row : Table()) {
    const bool toWide = check::RecordEqual(Hex(win32::Wide(row.utf8)), Hex(row.wide), __FILE__,
                                           __LINE__, row.what, "its UTF-16 units");
    const bool toUtf8 = check::RecordEqual(Hex(win32::Utf8(row.wide)), Hex(row.utf8), __FILE__,
                                           __LINE__, row.what, "its UTF-8 bytes");
    (void)toWide;
    (void)toUtf8;
  }
  CHECK_EQ(win32::Wide("a\xF0\x9F\x98\x80z").size(), std::size_t{4});  // a pair is two units

  // A lone surrogate from another program's window: U+FFFD in its place, the rest kept.
  CHECK_EQ(Hex(win32::Utf8(std::wstring(L"a\xD83D") + L"b")), Hex("a" + kReplacement + "b"));
  CHECK_EQ(Hex(win32::Utf8(std::wstring(L"a\xDE00") + L"b")), Hex("a" + kReplacement + "b"));
  CHECK_EQ(Hex(win32::Utf8(L"end\xD83D")), Hex("end" + kReplacement));
  CHECK_EQ(Hex(win32::Utf8(L"\xDE00\xD83D")), Hex(kReplacement + kReplacement));
  CHECK_EQ(Hex(win32::Utf8(std::wstring(L"\xD83D\xDE00\xDE00"))),
           Hex("\xF0\x9F\x98\x80" + kReplacement));

  // Malformed UTF-8 from the model likewise.
  CHECK_EQ(Hex(win32::Wide("a\xFF"
                           "b")),
           Hex(std::wstring(L"a\xFFFD") + L"b"));
  CHECK_EQ(Hex(win32::Wide("a\xE2\x82")), Hex(std::wstring(L"a\xFFFD")));
  CHECK_EQ(Hex(win32::Wide("\x80")), Hex(std::wstring(L"\xFFFD")));
  // An encoded surrogate or an overlong form never comes out as anything but U+FFFD.
  for (const std::string bad : {"\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"}) {
    const std::wstring wide = win32::Wide(bad);
    bool onlyReplacements = !wide.empty();
    for (wchar_t unit : wide) onlyReplacements = onlyReplacements && unit == 0xFFFD;
    check::Record(onlyReplacements, __FILE__, __LINE__,
                  "U+FFFD only for " + Hex(bad) + " (got " + Hex(wide) + ")");
  }

  // A cut keeps a pair whole.
  const std::wstring pair = L"ab\xD83D\xDE00";
  CHECK_EQ(Hex(std::wstring(win32::WholeUnits(pair, 3))), Hex(std::wstring(L"ab")));
  CHECK_EQ(Hex(std::wstring(win32::WholeUnits(pair, 4))), Hex(pair));
  CHECK_EQ(Hex(std::wstring(win32::WholeUnits(pair, 2))), Hex(std::wstring(L"ab")));
  CHECK_EQ(Hex(std::wstring(win32::WholeUnits(pair, 99))), Hex(pair));
}

platform::Window W(HWND hwnd) { return reinterpret_cast<platform::Window>(hwnd); }

std::wstring WindowTextW(HWND hwnd) {
  wchar_t buffer[256] = {};
  const int got = GetWindowTextW(hwnd, buffer, 256);
  return std::wstring(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
}

// The class name is Cyrillic too: "TavikКласс".
const wchar_t kClassName[] = L"Tavik\u041A\u043B\u0430\u0441\u0441";
const char kClassUtf8[] = "Tavik\xD0\x9A\xD0\xBB\xD0\xB0\xD1\x81\xD1\x81";

void CheckDesktopText() {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = DefWindowProcW;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = kClassName;
  REQUIRE(RegisterClassExW(&cls) != 0);
  // "Комната 😀": a caption with a pair in it.
  const std::wstring caption = L"\u041A\u043E\u043C\u043D\u0430\u0442\u0430 \xD83D\xDE00";
  const std::string captionUtf8 =
      "\xD0\x9A\xD0\xBE\xD0\xBC\xD0\xBD\xD0\xB0\xD1\x82\xD0\xB0 \xF0\x9F\x98\x80";
  HWND top = CreateWindowExW(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, 50, 50, 300, 200,
                             nullptr, nullptr, cls.hInstance, nullptr);
  REQUIRE(top != nullptr);
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 250,
                              24, top, nullptr, cls.hInstance, nullptr);
  REQUIRE(edit != nullptr);
  REQUIRE(IsWindowUnicode(edit));

  win32::Win32Desktop desktop;
  CHECK_EQ(desktop.FindTopLevel(captionUtf8), W(top));
  CHECK_EQ(desktop.ClassName(W(top), 64), std::string(kClassUtf8));
  CHECK_EQ(desktop.FindChild(W(top), "EDIT", true), W(edit));
  CHECK_EQ(Hex(desktop.Caption(W(top), 64)), Hex(captionUtf8));
  // Ten units: "Комната " is eight, the pair two more. A buffer of 10 holds nine, which
  // would end in the pair's high half: the whole pair goes instead.
  CHECK_EQ(Hex(desktop.Caption(W(top), 11)), Hex(captionUtf8));
  CHECK_EQ(Hex(desktop.Caption(W(top), 10)), Hex(captionUtf8.substr(0, captionUtf8.size() - 4)));
  CHECK_EQ(Hex(desktop.Caption(W(top), 9)), Hex(captionUtf8.substr(0, captionUtf8.size() - 4)));
  CHECK_EQ(Hex(desktop.Caption(W(top), 8)), Hex(captionUtf8.substr(0, captionUtf8.size() - 5)));

  struct Sample {
    const char* what;
    std::string utf8;
    std::wstring wide;
  };
  const std::vector<Sample> samples = {
      {"Cyrillic", Table()[2].utf8, Table()[2].wide},
      {"Arabic", Table()[3].utf8, Table()[3].wide},
      {"emoji", "nick \xF0\x9F\x98\x80 \xF0\x9F\x8E\x89", L"nick \xD83D\xDE00 \xD83C\xDF89"},
  };
  for (const Sample& sample : samples) {
    CHECK(desktop.SetText(W(edit), 0, sample.utf8) == platform::Reply::Answered);
    // What the window holds, read without our conversions.
    check::RecordEqual(Hex(WindowTextW(edit)), Hex(sample.wide), __FILE__, __LINE__, sample.what,
                       "the Edit's own text");
    const platform::LengthReply length = desktop.TextLength(W(edit));
    CHECK(length.reply == platform::Reply::Answered);
    check::RecordEqual(length.length, static_cast<std::int64_t>(sample.wide.size()), __FILE__,
                       __LINE__, sample.what, "its length in units");
    check::RecordEqual(Hex(desktop.GetText(W(edit), static_cast<int>(sample.wide.size()) + 1)),
                       Hex(sample.utf8), __FILE__, __LINE__, sample.what, "read back");
  }
  CHECK_EQ(WindowTextW(edit).size(), std::size_t{10});  // the emoji sample: 6 + 2 + 2 units
  // "nick 😀 🎉" in a buffer of 7 units: six arrive, the last of them a high half.
  CHECK_EQ(Hex(desktop.GetText(W(edit), 7)), Hex(std::string("nick ")));
  CHECK_EQ(Hex(desktop.GetText(W(edit), 8)), Hex(std::string("nick \xF0\x9F\x98\x80")));

  DestroyWindow(top);
  UnregisterClassW(kClassName, cls.hInstance);
}

void CheckCodePage() {
  win32::Win32CodePage codePage;
  // Written for Wine's default ANSI code page, Windows-1252.
  if (!CHECK_EQ(GetACP(), 1252u)) return;
  const std::string ansi = "caf\xE9 na\xEFve \xC0 \x80";  // 0x80 is the euro sign in 1252
  const std::string utf8 = "caf\xC3\xA9 na\xC3\xAFve \xC3\x80 \xE2\x82\xAC";
  CHECK_EQ(Hex(codePage.ToUtf8(ansi)), Hex(utf8));
  const std::optional<std::string> back = codePage.FromUtf8(utf8);
  REQUIRE(back.has_value());
  CHECK_EQ(Hex(*back), Hex(ansi));
  CHECK_EQ(codePage.ToUtf8(""), std::string());
  CHECK(codePage.FromUtf8("") == std::optional<std::string>(std::string()));
  // Nothing the code page cannot hold is ever sent as "?": Cyrillic has no place in 1252, and
  // "Ā" must not quietly become the best fit "A".
  CHECK(!codePage.FromUtf8(Table()[2].utf8).has_value());
  CHECK(!codePage.FromUtf8("plain \xC4\x80").has_value());
  CHECK(!codePage.FromUtf8("a\xF0\x9F\x98\x80").has_value());
  CHECK(!codePage.FromUtf8("a\xFF").has_value());  // malformed: U+FFFD has no place either
}

// Upper case as Windows gives it for the operator's language: one unit for one unit, so a
// nick keeps its length; "ß" has no single capital and stays as it is.
void CheckUpperCase() {
  struct Case {
    const char* what;
    std::string text;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {"ASCII", "tavik 42 ok!", "TAVIK 42 OK!"},
      {"mixed", "abc \xC3\xA9 \xD0\xB6 \xC3\x9F",                   // "abc é ж ß"
       "ABC \xC3\x89 \xD0\x96 \xC3\x9F"},                           // "ABC É Ж ß"
      {"Latin-1", "caf\xC3\xA9 \xC3\xBF", "CAF\xC3\x89 \xC5\xB8"},  // "café ÿ" -> "CAFÉ Ÿ"
      {"Cyrillic", "\xD0\xB6\xD1\x83\xD0\xBA", "\xD0\x96\xD0\xA3\xD0\x9A"},  // "жук"
      {"Greek final sigma", "\xCF\x83\xCF\x82", "\xCE\xA3\xCE\xA3"},         // "σς" -> "ΣΣ"
      {"fullwidth", "\xEF\xBD\x81", "\xEF\xBC\xA1"},                         // "ａ" -> "Ａ"
      {"no case", Table()[4].utf8 + " \xF0\x9F\x98\x80", Table()[4].utf8 + " \xF0\x9F\x98\x80"},
      {"upper already", "\xC3\x89\xD0\x96", "\xC3\x89\xD0\x96"},
      {"empty", "", ""},
  };
  win32::Win32CodePage codePage;
  for (const Case& row : cases) {
    const std::string got = codePage.UpperCase(row.text);
    check::RecordEqual(Hex(got), Hex(row.upper), __FILE__, __LINE__, row.what, "its upper case");
    check::RecordEqual(win32::Wide(got).size(), win32::Wide(row.text).size(), __FILE__, __LINE__,
                       row.what, "the same number of units");
  }
}

std::wstring RawReadW(const std::wstring& subKey, const std::wstring& value) {
  wchar_t data[256] = {};
  DWORD size = sizeof(data);
  if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, data,
                   &size) != ERROR_SUCCESS) {
    return L"<absent>";
  }
  return data;
}

void CheckStores() {
  const std::string app = "TavikPlatformCheckText";
  const std::string section = "\xD0\xA0\xD0\xB0\xD0\xB7\xD0\xB4\xD0\xB5\xD0\xBB";  // "Раздел"
  const std::string key = "\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87";                      // "Ключ"
  const std::string value = Table()[2].utf8 + " " + Table()[3].utf8 + " \xF0\x9F\x98\x80";
  const std::wstring valueW = Table()[2].wide + L" " + Table()[3].wide + L" \xD83D\xDE00";
  win32::RegistrySettings settings;
  REQUIRE(settings.Store(app, section, key, value));
  CHECK_EQ(Hex(settings.Read(app, section, key)), Hex(value));
  const std::wstring path =
      L"Software\\VB and VBA Program Settings\\TavikPlatformCheckText\\"
      L"\u0420\u0430\u0437\u0434\u0435\u043B";
  CHECK_EQ(Hex(RawReadW(path, L"\u041A\u043B\u044E\u0447")), Hex(valueW));
  settings.Delete(app, section, key);
  CHECK_EQ(settings.Read(app, section, key), std::string());
  RegDeleteTreeW(HKEY_CURRENT_USER,
                 L"Software\\VB and VBA Program Settings\\TavikPlatformCheckText");

  win32::Win32RunAtLogon runAtLogon;
  const std::string name = "TavikCheck\xD0\xA2";  // "TavikCheckТ"
  const std::string command =
      "\"C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3 \xF0\x9F\x98\x80\\tavik.exe\" /t";
  const std::wstring commandW = L"\"C:\\\u041F\u0440\u043E\u0433 \xD83D\xDE00\\tavik.exe\" /t";
  REQUIRE(runAtLogon.Write(name, command));
  CHECK_EQ(Hex(runAtLogon.Read(name)), Hex(command));
  CHECK_EQ(Hex(RawReadW(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"TavikCheck\u0422")),
           Hex(commandW));
  runAtLogon.Delete(name);
  CHECK_EQ(runAtLogon.Read(name), std::string());
}

// A copy of this program in a folder whose name 1252 cannot hold finds its folder.
void CheckProgramFolder() {
  wchar_t temp[MAX_PATH] = {};
  REQUIRE(GetTempPathW(MAX_PATH, temp) > 0);
  const std::wstring folder = std::wstring(temp) + L"\u0422\u0430\u0432\u0438\u043A \xD83D\xDE00";
  CreateDirectoryW(folder.c_str(), nullptr);
  wchar_t self[MAX_PATH] = {};
  REQUIRE(GetModuleFileNameW(nullptr, self, MAX_PATH) > 0);
  const std::wstring copy = folder + L"\\platform_check.exe";
  const std::wstring answer = folder + L"\\folder.txt";
  DeleteFileW(answer.c_str());
  REQUIRE(CopyFileW(self, copy.c_str(), FALSE));
  std::wstring commandLine = L"\"" + copy + L"\" --folder-probe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  REQUIRE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process));
  CHECK_EQ(WaitForSingleObject(process.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CHECK_EQ(code, static_cast<DWORD>(0));
  // The copy wrote what ProgramFolder() said, as UTF-8, into that folder.
  std::string written;
  HANDLE file = CreateFileW(answer.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char buffer[1024];
    DWORD got = 0;
    if (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) written.assign(buffer, got);
    CloseHandle(file);
  }
  CHECK_EQ(Hex(win32::Wide(written)), Hex(folder));
  DeleteFileW(answer.c_str());
  DeleteFileW(copy.c_str());
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

int FolderProbe() {
  win32::Win32Processes processes("Local\\Tavik.PlatformCheck.FolderProbe");
  const std::string folder = processes.ProgramFolder();
  HANDLE file = CreateFileW(win32::Wide(folder + "\\folder.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD wrote = 0;
  const BOOL ok =
      WriteFile(file, folder.data(), static_cast<DWORD>(folder.size()), &wrote, nullptr);
  CloseHandle(file);
  return ok && wrote == folder.size() ? 0 : 3;
}

void CheckText() {
  CheckConversions();
  CheckDesktopText();
  CheckCodePage();
  CheckUpperCase();
  CheckStores();
  CheckProgramFolder();
}
