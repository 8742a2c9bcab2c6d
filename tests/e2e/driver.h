// The driver the end-to-end programs use to operate real programs under Windows or Wine: start
// and kill processes, wait for windows, find controls, read the stand-in client's transcript,
// clear and read our settings branch, and inject keyboard and mouse input with SendInput the
// way an operator's hands would. Every wait has a time-out and reports failure instead of
// hanging, so a broken program makes a test fail, not stall.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Polls `done` (pumping this thread's messages between polls) until it is true or `timeoutMs`
// passed; returns its last answer.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD stepMs = 20);

// A child process, killed when the object goes (unless it has ended already).
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  // CreateProcess with `commandLine` as given (quote paths yourself; see Quote), in the ANSI
  // code page or, for text in any script, as UTF-16.
  bool Start(const std::string& commandLine);
  bool Start(const std::wstring& commandLine);
  DWORD Id() const { return id_; }
  bool Running() const;
  // The exit code once it has ended within `timeoutMs`.
  std::optional<DWORD> WaitExit(DWORD timeoutMs);
  void Kill();

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

std::string Quote(const std::string& argument);

// Text conversions: UTF-8 (how the cases keep text) to UTF-16 and back, and the ANSI code
// page (paths from the A functions) to UTF-16.
std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);
std::wstring AnsiToUtf16(const std::string& ansi);

// Windows.
// A visible or hidden top-level window with exactly this caption, optionally of one process.
HWND FindTopLevel(const std::string& caption, DWORD processId = 0);
HWND WaitForTopLevel(const std::string& caption, DWORD timeoutMs, DWORD processId = 0);
// Every top-level window of a process whose class is `className` (all of them when empty).
std::vector<HWND> TopLevelsOf(DWORD processId, const std::string& className = "");
// A visible pop-up menu window (class "#32768"), optionally of one process; 0 when none.
HWND VisiblePopupMenu(DWORD processId = 0);
// True once the thread that owns `window` takes messages again (a WM_NULL answered).
bool WaitUntilResponsive(HWND window, DWORD timeoutMs);
// The window that has the keyboard focus in the thread that owns `window` (0 when none).
HWND FocusOf(HWND window);
// First direct child by class and/or caption (nullptr: any).
HWND FindChild(HWND parent, const char* className, const char* caption);
// First descendant, in EnumChildWindows order, for which `match` holds.
HWND FindDescendant(HWND parent, const std::function<bool(HWND)>& match);
std::vector<HWND> Descendants(HWND parent);
// The Edit controls among a window's descendants, top to bottom, then left to right.
std::vector<HWND> EditsOf(HWND window);
// The first descendant button with this caption (access-key ampersand included), 0 when none.
HWND ButtonOf(HWND window, const std::string& caption);
// The first descendant Static whose text starts with `prefix`, 0 when none.
HWND LabelStartingWith(HWND window, const std::string& prefix);
std::string ClassOf(HWND window);
// WM_GETTEXT through SendMessageTimeout; "" when the window does not answer.
std::string TextOf(HWND window);
// The clipboard's text, as UTF-8; empty when it holds none.
std::string ClipboardText();
// The length of a box's text (in the A messages, which for ASCII texts are its bytes), given
// 30 s: a 10 MB text is no quick answer. Nothing when the window did not answer.
std::optional<size_t> TextLengthOf(HWND box);
void SetTextOf(HWND window, const std::string& text);
// The same through the W messages, so no code page stands between: the text as UTF-16, or
// given and returned as UTF-8.
std::wstring WideTextOf(HWND window);
std::string UnicodeTextOf(HWND window);
void SetUnicodeTextOf(HWND window, const std::string& utf8);
DWORD ProcessOf(HWND window);
RECT ScreenRectOf(HWND window);
POINT CenterOf(HWND window);
// The rows of a list box of any process, as UTF-8 (read through the W messages).
std::vector<std::string> ListBoxRows(HWND listBox);
// The `index`-th (0-based) direct child of `parent` of this class, in creation order; 0 when
// there are fewer.
HWND NthChild(HWND parent, const char* className, int index);
// A visible dialog-class window ("#32770": message boxes, common dialogs) of a process for
// which `match` holds (any such when `match` is empty), once one shows within `timeoutMs`.
HWND WaitForDialog(DWORD processId, DWORD timeoutMs,
                   const std::function<bool(HWND)>& match = nullptr);
// The message a message box shows: the text of its Static with text.
std::string MessageOf(HWND messageBox);
// A screen point in the client area of `window` where `window` itself is what the pointer is
// over (not one of its children, not a window in front of it), searched from its top-left on
// a grid; empty when there is none.
std::optional<POINT> UncoveredPointOf(HWND window);

// Files.
// A program path as ctest passes it ($<TARGET_FILE:...>, forward slashes; a Unix path under
// Wine) made into one CreateProcess understands.
std::string WindowsPath(const std::string& path);
std::string ReadWholeFile(const std::string& path);           // "" when absent
std::vector<std::string> ReadLines(const std::string& path);  // split on LF, CR dropped
bool FileExists(const std::string& path);
// The names of the files in `folder` that match `pattern` ("*.r"), sorted.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& pattern);
// The operator's journal: %LOCALAPPDATA%\\Tavik\\Journal, and its month files removed.
std::string JournalFolder();
void ClearJournal();
// A fresh path in the temporary folder (the file itself is removed if it exists).
std::string TempFile(const std::string& name);
// Writes exactly these bytes (a list file in whatever encoding a case wants); false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// A file a case makes: removed when it is named (a left-over of an earlier run goes) and when
// the case ends, however it ends.
struct ScratchFile {
  explicit ScratchFile(std::string p) : path(std::move(p)) { DeleteFileA(path.c_str()); }
  ~ScratchFile() { DeleteFileA(path.c_str()); }
  std::string path;
};

// Settings: HKCU\Software\VB and VBA Program Settings\<application>\<section>, value <key>.
void ClearSettings(const std::string& application = "Vardex");
std::optional<std::string> ReadSetting(const std::string& application, const std::string& section,
                                       const std::string& key);
void WriteSetting(const std::string& application, const std::string& section,
                  const std::string& key, const std::string& value);
// The value given in UTF-8, stored as UTF-16 (RegSetValueExW, REG_SZ), as a Unicode program
// stores it.
void WriteSettingUtf16(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& utf8Value);

// Input, injected with SendInput into whatever window has the focus.
bool BringToFront(HWND window, DWORD timeoutMs = 3000);
void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
void Tap(WORD virtualKey);
// One key stroke of a batch: the key, and whether it goes up or down.
struct KeyStroke {
  WORD virtualKey;
  bool up;
};
// The strokes in one SendInput call, as a macro pad or an automation tool sends them: no time
// passes between them.
void SendKeys(const std::vector<KeyStroke>& strokes);
// A key down and up in one SendInput call: held 0 ms.
void TapAtOnce(WORD virtualKey);
// Alt held while `letter` is tapped: opens the menu-bar menu with that access key.
void AltLetter(char letter);
// The access key of an entry in an open menu: the letter alone.
void Letter(char letter);
// Types printable ASCII text key by key (Shift held where the layout needs it).
void TypeText(const std::string& text);
// Types any UTF-8 text as a keyboard in another script would: one KEYEVENTF_UNICODE press
// per UTF-16 unit (a character outside the BMP is its two surrogates, in order).
void TypeUnicode(const std::string& utf8);
// Moves the pointer with SendInput; true when that alone put it there (otherwise it is set
// with SetCursorPos so the next click still lands).
bool MoveMouse(POINT screen);
void LeftDown();
void LeftUp();
void RightDown();
void RightUp();
// A left click whose button stays down `holdMs` ms, as a hand's does.
void ClickAt(POINT screen, DWORD holdMs = 60);
void DoubleClickAt(POINT screen);
void RightClickAt(POINT screen);

}  // namespace e2e
