// How roomsim's windows and files hold text. By default roomsim is an ANSI program, as it has
// always been: A functions, strings in the ANSI code page. With --unicode its windows are
// Unicode windows (registered and created with the W functions, so the controls keep UTF-16
// and other programs' W messages reach them unconverted) and every std::string inside roomsim
// is UTF-8, which the transcript, events and ready files then hold byte for byte. The window
// code calls these wrappers so both modes share one path.
#pragma once

#include <windows.h>

#include <string>

namespace textmode {

void UseUnicode(bool on);  // before the first window is made
bool Unicode();

// The mode's narrow text (UTF-8 or ANSI) as UTF-16, and back.
std::wstring Wide(const std::string& text);
std::string Narrow(const wchar_t* text, int length = -1);
// UTF-16 to UTF-8 whatever the mode (the command line is read as UTF-16 before the mode is
// known).
std::string Utf8(const wchar_t* text);

bool RegisterClassT(const WNDCLASSEXA& wc);
HWND CreateWindowT(DWORD exStyle, const char* cls, const std::string& text, DWORD style, int x,
                   int y, int w, int h, HWND parent, HMENU menu, HINSTANCE instance, void* param);
LRESULT DefWindowProcT(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
std::string WindowText(HWND wnd);
bool SetWindowTextT(HWND wnd, const std::string& text);
LRESULT ListAdd(HWND list, const std::string& text);
std::string ListText(HWND list, int index);
bool AppendMenuT(HMENU menu, UINT flags, UINT_PTR id, const char* text);
// The text of entry `position`; "" for a separator or a missing entry.
std::string MenuText(HMENU menu, UINT position);
// At most `count` characters of `text` as the window shows them (UTF-16 units with --unicode).
std::string Head(const std::string& text, size_t count);

// Files by a path in the mode's narrow text.
HANDLE CreateFileT(const std::string& path, DWORD access, DWORD share, DWORD disposition);
bool DeleteFileT(const std::string& path);
bool ReplaceFileT(const std::string& from, const std::string& to);

BOOL GetMessageT(MSG* msg);
LRESULT DispatchMessageT(const MSG* msg);

}  // namespace textmode
