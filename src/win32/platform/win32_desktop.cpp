// user32 calls behind Win32Desktop. Handles travel as integers in the portable code and are
// turned back into HWNDs only here. A zero parent never means "the desktop": the room link
// passes 0 when no room is attached, and then there is nothing to find.
#include "win32_desktop.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace win32 {
namespace {

HWND ToHwnd(platform::Window window) { return reinterpret_cast<HWND>(window); }
platform::Window FromHwnd(HWND hwnd) { return reinterpret_cast<platform::Window>(hwnd); }

// Text copied into `buffer`, bounded by the count the call reported and by the terminator.
std::string Copied(const std::vector<char>& buffer, INT_PTR reported) {
  if (reported <= 0 || buffer.empty()) return {};
  const size_t limit = std::min(static_cast<size_t>(reported), buffer.size() - 1);
  const void* end = std::memchr(buffer.data(), '\0', limit);
  const size_t length =
      end ? static_cast<size_t>(static_cast<const char*>(end) - buffer.data()) : limit;
  return std::string(buffer.data(), length);
}

struct EnumState {
  const std::function<bool(platform::Window)>* visit;
  std::exception_ptr failure;
};

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM lParam) {
  auto* state = reinterpret_cast<EnumState*>(lParam);
  // An exception must not unwind through user32's frames; carry it out and rethrow.
  try {
    return (*state->visit)(FromHwnd(hwnd)) ? TRUE : FALSE;
  } catch (...) {
    state->failure = std::current_exception();
    return FALSE;
  }
}

}  // namespace

platform::Window Win32Desktop::FirstTopLevel() { return FromHwnd(FindWindowA(nullptr, nullptr)); }

platform::Window Win32Desktop::NextTopLevel(platform::Window window) {
  if (window == 0) return 0;
  return FromHwnd(GetWindow(ToHwnd(window), GW_HWNDNEXT));
}

platform::Window Win32Desktop::FindTopLevel(const std::string& caption) {
  return FromHwnd(FindWindowA(nullptr, caption.c_str()));
}

platform::Window Win32Desktop::FindChild(platform::Window parent, const std::string& name,
                                         bool byClass) {
  if (parent == 0) return 0;
  const char* className = byClass ? name.c_str() : nullptr;
  const char* caption = byClass ? nullptr : name.c_str();
  return FromHwnd(FindWindowExA(ToHwnd(parent), nullptr, className, caption));
}

void Win32Desktop::EnumDescendants(platform::Window window,
                                   const std::function<bool(platform::Window)>& visit) {
  if (window == 0) return;
  EnumState state{&visit, nullptr};
  EnumChildWindows(ToHwnd(window), VisitChild, reinterpret_cast<LPARAM>(&state));
  if (state.failure) std::rethrow_exception(state.failure);
}

std::string Win32Desktop::Caption(platform::Window window, int bufferChars) {
  if (window == 0 || bufferChars <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(bufferChars) + 1, '\0');
  // GetWindowText answers from the system's own copy for another process's window, so it
  // cannot hang on a frozen program.
  const int copied = GetWindowTextA(ToHwnd(window), buffer.data(), bufferChars);
  return Copied(buffer, copied);
}

std::string Win32Desktop::ClassName(platform::Window window, int bufferChars) {
  if (window == 0 || bufferChars <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(bufferChars) + 1, '\0');
  const int copied = GetClassNameA(ToHwnd(window), buffer.data(), bufferChars);
  return Copied(buffer, copied);
}

platform::ProcessId Win32Desktop::OwnerProcess(platform::Window window) {
  if (window == 0) return 0;
  DWORD processId = 0;
  if (GetWindowThreadProcessId(ToHwnd(window), &processId) == 0) return 0;
  return processId;
}

int Win32Desktop::TextLength(platform::Window window) {
  if (window == 0) return 0;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(ToHwnd(window), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                           replyTimeoutMs_, &result)) {
    return 0;
  }
  return static_cast<int>(result);
}

std::string Win32Desktop::GetText(platform::Window window, int bufferChars) {
  if (window == 0 || bufferChars <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(bufferChars) + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(ToHwnd(window), WM_GETTEXT, static_cast<WPARAM>(bufferChars),
                           reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                           replyTimeoutMs_, &copied)) {
    return {};
  }
  return Copied(buffer, static_cast<INT_PTR>(copied));
}

void Win32Desktop::SetText(platform::Window window, std::uintptr_t wParam,
                           const std::string& text) {
  if (window == 0) return;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(ToHwnd(window), WM_SETTEXT, static_cast<WPARAM>(wParam),
                      reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                      replyTimeoutMs_, &ignored);
}

void Win32Desktop::PostMouse(platform::Window window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  if (window == 0) return;
  PostMessageA(ToHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

platform::ScreenPoint Win32Desktop::CursorPos() {
  POINT point{0, 0};
  if (!GetCursorPos(&point)) return {};
  return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

platform::Window Win32Desktop::WindowAt(platform::ScreenPoint point) {
  POINT where{point.x, point.y};
  return FromHwnd(WindowFromPoint(where));
}

}  // namespace win32
