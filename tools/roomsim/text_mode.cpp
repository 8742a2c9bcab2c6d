// The two text modes of roomsim (see text_mode.h). Each wrapper calls the A function as before
// in the default mode, and the W function, with the UTF-8 text converted, under --unicode.
#include "text_mode.h"

namespace textmode {

namespace {

bool g_unicode = false;

UINT CodePage() { return g_unicode ? CP_UTF8 : CP_ACP; }

}  // namespace

void UseUnicode(bool on) { g_unicode = on; }
bool Unicode() { return g_unicode; }

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CodePage(), 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CodePage(), 0, text.data(), size, out.data(), n);
  return out;
}

namespace {

std::string ToNarrow(UINT codePage, const wchar_t* text, int length) {
  if (!text || length == 0) return {};
  int n = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text, length, out.data(), n, nullptr, nullptr);
  if (length < 0) out.resize(out.size() - 1);  // the terminating zero
  return out;
}

}  // namespace

std::string Narrow(const wchar_t* text, int length) { return ToNarrow(CodePage(), text, length); }
std::string Utf8(const wchar_t* text) { return ToNarrow(CP_UTF8, text, -1); }

bool RegisterClassT(const WNDCLASSEXA& wc) {
  if (!g_unicode) return RegisterClassExA(&wc) != 0;
  const std::wstring name = Wide(wc.lpszClassName);
  WNDCLASSEXW w{};
  w.cbSize = sizeof w;
  w.style = wc.style;
  w.lpfnWndProc = wc.lpfnWndProc;
  w.hInstance = wc.hInstance;
  w.hCursor = wc.hCursor;
  w.hIcon = wc.hIcon;
  w.hbrBackground = wc.hbrBackground;
  w.lpszClassName = name.c_str();
  return RegisterClassExW(&w) != 0;
}

HWND CreateWindowT(DWORD exStyle, const char* cls, const std::string& text, DWORD style, int x,
                   int y, int w, int h, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  if (!g_unicode) {
    return CreateWindowExA(exStyle, cls, text.c_str(), style, x, y, w, h, parent, menu, instance,
                           param);
  }
  return CreateWindowExW(exStyle, Wide(cls).c_str(), Wide(text).c_str(), style, x, y, w, h, parent,
                         menu, instance, param);
}

LRESULT DefWindowProcT(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  return g_unicode ? DefWindowProcW(wnd, msg, wp, lp) : DefWindowProcA(wnd, msg, wp, lp);
}

std::string WindowText(HWND wnd) {
  if (!g_unicode) {
    int n = GetWindowTextLengthA(wnd);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowTextA(wnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
  }
  int n = GetWindowTextLengthW(wnd);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  int got = GetWindowTextW(wnd, text.data(), n + 1);
  return Narrow(text.data(), got > 0 ? got : 0);
}

bool SetWindowTextT(HWND wnd, const std::string& text) {
  return (g_unicode ? SetWindowTextW(wnd, Wide(text).c_str())
                    : SetWindowTextA(wnd, text.c_str())) != 0;
}

LRESULT ListAdd(HWND list, const std::string& text) {
  if (!g_unicode)
    return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  const std::wstring wide = Wide(text);
  return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string ListText(HWND list, int index) {
  if (!g_unicode) {
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == LB_ERR) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
  }
  LRESULT n = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  LRESULT got = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text.data()));
  return Narrow(text.data(), static_cast<int>(got > 0 ? got : 0));
}

bool AppendMenuT(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  if (!g_unicode || !text) return AppendMenuA(menu, flags, id, text) != 0;
  return AppendMenuW(menu, flags, id, Wide(text).c_str()) != 0;
}

std::string MenuText(HMENU menu, UINT position) {
  if (!g_unicode) {
    char text[64] = {};
    if (GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION) <= 0) return {};
    return text;
  }
  wchar_t text[64] = {};
  int n = GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return n > 0 ? Narrow(text, n) : std::string();
}

std::string Head(const std::string& text, size_t count) {
  if (!g_unicode) return text.substr(0, count);
  const std::wstring wide = Wide(text);
  const size_t n = wide.size() < count ? wide.size() : count;
  return Narrow(wide.data(), static_cast<int>(n));
}

HANDLE CreateFileT(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  if (!g_unicode) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  return CreateFileW(Wide(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

bool DeleteFileT(const std::string& path) {
  return (g_unicode ? DeleteFileW(Wide(path).c_str()) : DeleteFileA(path.c_str())) != 0;
}

bool ReplaceFileT(const std::string& from, const std::string& to) {
  if (!g_unicode) return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

BOOL GetMessageT(MSG* msg) {
  return g_unicode ? GetMessageW(msg, nullptr, 0, 0) : GetMessageA(msg, nullptr, 0, 0);
}

LRESULT DispatchMessageT(const MSG* msg) {
  return g_unicode ? DispatchMessageW(msg) : DispatchMessageA(msg);
}

}  // namespace textmode
