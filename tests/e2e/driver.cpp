// Implementation of the end-to-end driver. Messages to the programs under test go through
// SendMessageTimeout so a hung program shows up as a failed check, not a stuck test.
#include "driver.h"

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

const char* const kSettingsRoot = "Software\\VB and VBA Program Settings";

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void SendOne(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

INPUT KeyInput(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

void Key(WORD virtualKey, bool up) { SendOne(KeyInput(virtualKey, up)); }

void Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendOne(input);
}

WORD LetterKey(char letter) {
  return static_cast<WORD>(std::toupper(static_cast<unsigned char>(letter)));
}

// Every child goes into one job that ends them all when this program ends, however it ends,
// so a crashed test leaves nothing running (nor holding ctest's output pipe open).
HANDLE ChildJob() {
  static HANDLE job = [] {
    HANDLE created = CreateJobObjectA(nullptr, nullptr);
    if (created) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    return created;
  }();
  return job;
}

// Lets the target's message loop take what was injected before the next step.
void Settle() { Sleep(60); }

}  // namespace

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD stepMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpMessages();
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return done();
    Sleep(stepMs);
  }
}

Process::~Process() { Kill(); }

bool Process::Start(const std::string& commandLine) {
  // The existing callers build their command lines in the ANSI code page.
  return Start(AnsiToUtf16(commandLine));
}

bool Process::Start(const std::wstring& commandLine) {
  Kill();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info)) {
    std::fprintf(stderr, "CreateProcess failed (%lu): %s\n", GetLastError(),
                 Utf8(commandLine).c_str());
    return false;
  }
  if (HANDLE job = ChildJob()) AssignProcessToJobObject(job, info.hProcess);
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
  return true;
}

bool Process::Running() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::WaitExit(DWORD timeoutMs) {
  if (!process_) return std::nullopt;
  bool ended = false;
  WaitUntil([&] { return ended = WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, timeoutMs);
  if (!ended) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void Process::Kill() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
  process_ = nullptr;
  id_ = 0;
}

std::string Quote(const std::string& argument) { return "\"" + argument + "\""; }

namespace {

std::wstring ToUtf16(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), length);
  return out;
}

}  // namespace

std::wstring Utf16(const std::string& utf8) { return ToUtf16(CP_UTF8, utf8); }
std::wstring AnsiToUtf16(const std::string& ansi) { return ToUtf16(CP_ACP, ansi); }

std::string Utf8(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  }
  return out;
}

HWND FindTopLevel(const std::string& caption, DWORD processId) {
  for (HWND w = FindWindowExA(nullptr, nullptr, nullptr, caption.c_str()); w;
       w = FindWindowExA(nullptr, w, nullptr, caption.c_str())) {
    if (processId == 0 || ProcessOf(w) == processId) return w;
  }
  return nullptr;
}

HWND WaitForTopLevel(const std::string& caption, DWORD timeoutMs, DWORD processId) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(caption, processId)) != nullptr; }, timeoutMs);
  return found;
}

std::vector<HWND> TopLevelsOf(DWORD processId, const std::string& className) {
  std::vector<HWND> out;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (ProcessOf(w) != processId) continue;
    if (!className.empty() && ClassOf(w) != className) continue;
    out.push_back(w);
  }
  return out;
}

HWND VisiblePopupMenu(DWORD processId) {
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w;
       w = FindWindowExA(nullptr, w, "#32768", nullptr)) {
    if (!IsWindowVisible(w)) continue;
    if (processId == 0 || ProcessOf(w) == processId) return w;
  }
  return nullptr;
}

bool WaitUntilResponsive(HWND window, DWORD timeoutMs) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

HWND FindChild(HWND parent, const char* className, const char* caption) {
  return FindWindowExA(parent, nullptr, className, caption);
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(
      parent,
      [](HWND w, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

std::optional<size_t> TextLengthOf(HWND box) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 30000, &length)) {
    return std::nullopt;
  }
  return static_cast<size_t>(length);
}

std::vector<HWND> EditsOf(HWND window) {
  std::vector<HWND> edits;
  for (HWND child : Descendants(window)) {
    if (ClassOf(child) == "Edit") edits.push_back(child);
  }
  std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
    const RECT ra = ScreenRectOf(a);
    const RECT rb = ScreenRectOf(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  return edits;
}

HWND ButtonOf(HWND window, const std::string& caption) {
  return FindDescendant(window,
                        [&](HWND w) { return ClassOf(w) == "Button" && TextOf(w) == caption; });
}

HWND LabelStartingWith(HWND window, const std::string& prefix) {
  return FindDescendant(
      window, [&](HWND w) { return ClassOf(w) == "Static" && TextOf(w).rfind(prefix, 0) == 0; });
}

HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match) {
  for (HWND w : Descendants(parent)) {
    if (match(w)) return w;
  }
  return nullptr;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, sizeof(name));
  return std::string(name, length > 0 ? length : 0);
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    return {};
  }
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return {};
  }
  text.resize(copied < length ? copied : length);
  return text;
}

void SetTextOf(HWND window, const std::string& text) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
}

std::wstring WideTextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    return {};
  }
  text.resize(copied < length ? copied : length);
  return text;
}

std::string UnicodeTextOf(HWND window) { return Utf8(WideTextOf(window)); }

void SetUnicodeTextOf(HWND window, const std::string& utf8) {
  const std::wstring text = Utf16(utf8);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_ABORTIFHUNG, 2000, &ignored);
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

RECT ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

POINT CenterOf(HWND window) {
  const RECT rect = ScreenRectOf(window);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::vector<std::string> ListBoxRows(HWND listBox) {
  std::vector<std::string> rows;
  DWORD_PTR count = 0;
  if (!SendMessageTimeoutW(listBox, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count) ||
      static_cast<LRESULT>(count) == LB_ERR) {
    return rows;
  }
  for (DWORD_PTR i = 0; i < count; ++i) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(listBox, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 2000, &length) ||
        static_cast<LRESULT>(length) == LB_ERR) {
      rows.emplace_back();
      continue;
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied) ||
        static_cast<LRESULT>(copied) == LB_ERR) {
      copied = 0;
    }
    text.resize(copied < length ? copied : length);
    rows.push_back(Utf8(text));
  }
  return rows;
}

HWND NthChild(HWND parent, const char* className, int index) {
  HWND child = nullptr;
  for (int i = 0; i <= index; ++i) {
    child = FindWindowExA(parent, child, className, nullptr);
    if (!child) return nullptr;
  }
  return child;
}

HWND WaitForDialog(DWORD processId, DWORD timeoutMs, const std::function<bool(HWND)>& match) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopLevelsOf(processId, "#32770")) {
          if (IsWindowVisible(w) && (!match || match(w))) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  return found;
}

std::string MessageOf(HWND messageBox) {
  std::string message;
  for (HWND w : Descendants(messageBox)) {
    if (ClassOf(w) == "Static" && !TextOf(w).empty()) message = TextOf(w);
  }
  return message;
}

std::optional<POINT> UncoveredPointOf(HWND window) {
  // Only the client area: a click on a caption starts a move, one on a menu bar opens a menu.
  // A few pixels in from its edges, where a control's border may lie.
  constexpr LONG kInset = 4;
  constexpr LONG kStep = 8;
  RECT client{};
  if (!GetClientRect(window, &client)) return std::nullopt;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  for (LONG y = kInset; y < client.bottom - kInset; y += kStep) {
    for (LONG x = kInset; x < client.right - kInset; x += kStep) {
      const POINT at{origin.x + x, origin.y + y};
      if (WindowFromPoint(at) == window) return at;
    }
  }
  return std::nullopt;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string WindowsPath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  // Wine shows the Unix file system as drive Z:.
  if (!out.empty() && out[0] == '\\') out = "Z:" + out;
  return out;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::string> FilesIn(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string JournalFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) {
    folder = Utf8(path) + "\\Tavik\\Journal";
  }
  CoTaskMemFree(path);
  return folder;
}

void ClearJournal() {
  const std::string folder = JournalFolder();
  if (folder.empty()) return;
  for (const std::string& name : FilesIn(folder,
                                         "????"
                                         "-??.tsv")) {
    DeleteFileW(Utf16(folder + "\\" + name).c_str());
  }
}

std::string TempFile(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string path =
      std::string(folder) + "tavik-e2e-" + std::to_string(GetCurrentProcessId()) + "-" + name;
  DeleteFileA(path.c_str());
  return path;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out) && ReadWholeFile(path) == bytes;
}

void ClearSettings(const std::string& application) {
  const std::string path = std::string(kSettingsRoot) + "\\" + application;
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

std::optional<std::string> ReadSetting(const std::string& application, const std::string& section,
                                       const std::string& key) {
  const std::string path = std::string(kSettingsRoot) + "\\" + application + "\\" + section;
  char data[2048] = {};
  DWORD size = sizeof(data);
  if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, data,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(data);
}

void WriteSetting(const std::string& application, const std::string& section,
                  const std::string& key, const std::string& value) {
  const std::string path = std::string(kSettingsRoot) + "\\" + application + "\\" + section;
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(handle, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
}

void WriteSettingUtf16(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& utf8Value) {
  const std::wstring path = Utf16(std::string(kSettingsRoot) + "\\" + application + "\\" + section);
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::wstring value = Utf16(utf8Value);
  RegSetValueExW(handle, Utf16(key).c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
}

bool BringToFront(HWND window, DWORD timeoutMs) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  return WaitUntil(
      [&] {
        if (GetForegroundWindow() == window) return true;
        // Windows lets a process that just received input take the foreground; a lone Alt
        // tap counts, and Wine does not need it.
        Key(VK_MENU, false);
        Key(VK_MENU, true);
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
      },
      timeoutMs, 100);
}

void KeyDown(WORD virtualKey) { Key(virtualKey, false); }
void KeyUp(WORD virtualKey) { Key(virtualKey, true); }

void Tap(WORD virtualKey) {
  Key(virtualKey, false);
  Key(virtualKey, true);
  Settle();
}

void SendKeys(const std::vector<KeyStroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const KeyStroke& stroke : strokes) inputs.push_back(KeyInput(stroke.virtualKey, stroke.up));
  if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TapAtOnce(WORD virtualKey) { SendKeys({{virtualKey, false}, {virtualKey, true}}); }

void AltLetter(char letter) {
  Key(VK_MENU, false);
  Key(LetterKey(letter), false);
  Key(LetterKey(letter), true);
  Key(VK_MENU, true);
  Settle();
}

void Letter(char letter) { Tap(LetterKey(letter)); }

void TypeText(const std::string& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    if (scan == -1) continue;  // no key types it on this layout
    const WORD key = LOBYTE(scan);
    const bool shift = (HIBYTE(scan) & 1) != 0;
    if (shift) Key(VK_SHIFT, false);
    Key(key, false);
    Key(key, true);
    if (shift) Key(VK_SHIFT, true);
    Sleep(20);
  }
  Settle();
}

void TypeUnicode(const std::string& utf8) {
  for (wchar_t unit : Utf16(utf8)) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = static_cast<WORD>(unit);
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    SendOne(input);
    input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendOne(input);
    Sleep(20);
  }
  Settle();
}

bool MoveMouse(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Normalised coordinates, rounded up so that the system's rounding down lands on the pixel.
  input.mi.dx = static_cast<LONG>((screen.x * 65536LL + width - 1) / (width > 0 ? width : 1));
  input.mi.dy = static_cast<LONG>((screen.y * 65536LL + height - 1) / (height > 0 ? height : 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendOne(input);
  POINT at{};
  const bool arrived = WaitUntil(
      [&] { return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }, 1000, 10);
  if (!arrived) SetCursorPos(screen.x, screen.y);
  Settle();
  return arrived;
}

void LeftDown() { Mouse(MOUSEEVENTF_LEFTDOWN); }
void LeftUp() { Mouse(MOUSEEVENTF_LEFTUP); }
void RightDown() { Mouse(MOUSEEVENTF_RIGHTDOWN); }
void RightUp() { Mouse(MOUSEEVENTF_RIGHTUP); }

void ClickAt(POINT screen, DWORD holdMs) {
  MoveMouse(screen);
  LeftDown();
  Sleep(holdMs);
  LeftUp();
  Settle();
}

void DoubleClickAt(POINT screen) {
  MoveMouse(screen);
  // Well inside the system's double-click time, without moving in between.
  LeftDown();
  Sleep(20);
  LeftUp();
  Sleep(40);
  LeftDown();
  Sleep(20);
  LeftUp();
  Settle();
}

void RightClickAt(POINT screen) {
  MoveMouse(screen);
  RightDown();
  Settle();
  RightUp();
  Settle();
}

}  // namespace e2e
