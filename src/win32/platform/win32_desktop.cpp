// user32 calls behind Win32Desktop. Handles travel as integers in the portable code and are
// turned back into HWNDs only here. A zero parent never means "the desktop": the room link
// passes 0 when no room is attached, and then there is nothing to find.
#include "win32_desktop.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/process_rights.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace win32 {
namespace {

constexpr UINT kWaitFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;

HWND ToHwnd(platform::Window window) { return reinterpret_cast<HWND>(window); }
platform::Window FromHwnd(HWND hwnd) { return reinterpret_cast<platform::Window>(hwnd); }

// Why the message to `hwnd` that just failed did not get through. The last error is read
// before anything else can change it.
platform::Reply WhyFailed(HWND hwnd) {
  const DWORD error = GetLastError();
  return FailedReply(error, IsWindow(hwnd) != FALSE);
}

// SendMessageTimeout with our wait rules; the answer, or why there is none.
platform::Reply Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, unsigned timeoutMs,
                     DWORD_PTR& answer) {
  // A failure that sets no error of its own must not be read as an earlier call's.
  SetLastError(ERROR_SUCCESS);
  if (SendMessageTimeoutW(hwnd, message, wParam, lParam, kWaitFlags, timeoutMs, &answer)) {
    return platform::Reply::Answered;
  }
  return WhyFailed(hwnd);
}

// Text copied into `buffer` (of `buffer.size() - 1` units and a terminator), bounded by the
// count the call reported and by the terminator. A full buffer whose last unit is the high half
// of a pair was cut through that pair: the half goes, as a whole character would have.
std::string Copied(const std::vector<wchar_t>& buffer, INT_PTR reported) {
  if (reported <= 0 || buffer.size() < 2) return {};
  const size_t capacity = buffer.size() - 1;
  const size_t limit = std::min(static_cast<size_t>(reported), capacity);
  std::wstring_view text(buffer.data(), limit);
  text = text.substr(0, std::min(text.find(L'\0'), text.size()));
  if (text.size() >= capacity - 1 && !text.empty() && text.back() >= 0xD800 &&
      text.back() <= 0xDBFF) {
    text.remove_suffix(1);
  }
  return Utf8(text);
}

// A buffer of `units` UTF-16 units, with one more for a terminator the window may add anyway.
std::vector<wchar_t> Buffer(int units) {
  return std::vector<wchar_t>(static_cast<size_t>(units) + 1, L'\0');
}

struct EnumState {
  const std::function<bool(platform::Window)>* visit;
  std::exception_ptr failure;
};

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM lParam) {
  auto* state = reinterpret_cast<EnumState*>(lParam);
  // The visitor is the caller's: what it throws is carried out and rethrown on our side.
  return Guarded(
      "EnumDescendants", FALSE,
      [&]() -> BOOL { return (*state->visit)(FromHwnd(hwnd)) ? TRUE : FALSE; }, &state->failure);
}

// The mandatory integrity level of a token: the last sub-authority of its label's SID.
std::optional<DWORD> IntegrityLevel(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    return std::nullopt;
  }
  PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  if (!sid || !IsValidSid(sid)) return std::nullopt;
  const UCHAR count = *GetSidSubAuthorityCount(sid);
  if (count == 0) return std::nullopt;
  return *GetSidSubAuthority(sid, static_cast<DWORD>(count - 1));
}

// TokenElevation of a token.
std::optional<bool> Elevated(HANDLE token) {
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size)) {
    return std::nullopt;
  }
  return elevation.TokenIsElevated != 0;
}

// What the token of `process` (a handle with at least limited query rights) says; nothing when
// it cannot be opened for a query.
std::optional<platform::TokenRights> RightsOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  platform::TokenRights rights{IntegrityLevel(token), Elevated(token)};
  CloseHandle(token);
  return rights;
}

}  // namespace

platform::Reply FailedReply(unsigned long lastError, bool windowExists) {
  if (lastError == ERROR_ACCESS_DENIED) return platform::Reply::Refused;
  if (lastError == ERROR_INVALID_WINDOW_HANDLE || !windowExists) return platform::Reply::Gone;
  return platform::Reply::NoAnswer;
}

// A walk reads one snapshot of the Z order: EnumWindows fetches the whole list at once, where
// each GetWindow step is a round trip of its own (to the wineserver under Wine), and a list
// taken at once cannot lead the walk round in circles when windows move meanwhile. A window
// closed since the snapshot answers with an empty caption, which the walk passes over.
platform::Window Win32Desktop::FirstTopLevel() {
  topLevels_.clear();
  nextTopLevel_ = 0;
  EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&topLevels_));
  if (topLevels_.empty()) return 0;
  nextTopLevel_ = 1;
  return FromHwnd(topLevels_[0]);
}

platform::Window Win32Desktop::NextTopLevel(platform::Window window) {
  if (window == 0) return 0;
  const HWND hwnd = ToHwnd(window);
  if (nextTopLevel_ > 0 && nextTopLevel_ <= topLevels_.size() &&
      topLevels_[nextTopLevel_ - 1] == hwnd) {
    if (nextTopLevel_ == topLevels_.size()) return 0;
    return FromHwnd(topLevels_[nextTopLevel_++]);
  }
  // Not the walk's last window: the window system's own order.
  return FromHwnd(GetWindow(hwnd, GW_HWNDNEXT));
}

platform::Window Win32Desktop::FindTopLevel(const std::string& caption) {
  return FromHwnd(FindWindowW(nullptr, Wide(caption).c_str()));
}

platform::Window Win32Desktop::FindChild(platform::Window parent, const std::string& name,
                                         bool byClass) {
  if (parent == 0) return 0;
  const std::wstring wide = Wide(name);
  const wchar_t* className = byClass ? wide.c_str() : nullptr;
  const wchar_t* caption = byClass ? nullptr : wide.c_str();
  return FromHwnd(FindWindowExW(ToHwnd(parent), nullptr, className, caption));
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
  std::vector<wchar_t> buffer = Buffer(bufferChars);
  // GetWindowText answers from the system's own copy for another process's window, so it
  // cannot hang on a frozen program.
  const int copied = GetWindowTextW(ToHwnd(window), buffer.data(), bufferChars);
  return Copied(buffer, copied);
}

std::string Win32Desktop::ClassName(platform::Window window, int bufferChars) {
  if (window == 0 || bufferChars <= 0) return {};
  std::vector<wchar_t> buffer = Buffer(bufferChars);
  const int copied = GetClassNameW(ToHwnd(window), buffer.data(), bufferChars);
  return Copied(buffer, copied);
}

platform::ProcessId Win32Desktop::OwnerProcess(platform::Window window) {
  if (window == 0) return 0;
  DWORD processId = 0;
  if (GetWindowThreadProcessId(ToHwnd(window), &processId) == 0) return 0;
  return processId;
}

bool Win32Desktop::RunsWithHigherRights(platform::ProcessId process) {
  if (process == 0) return false;
  // Limited query rights are granted on processes of higher integrity too; a process that
  // refuses even those (another user's, a protected one) is not thereby one of higher rights.
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (!handle) return false;
  const std::optional<platform::TokenRights> theirs = RightsOf(handle);
  CloseHandle(handle);
  const std::optional<platform::TokenRights> ours = RightsOf(GetCurrentProcess());
  return platform::RunsHigher(theirs, ours.value_or(platform::TokenRights{}));
}

platform::LengthReply Win32Desktop::TextLength(platform::Window window) {
  if (window == 0) return {platform::Reply::Gone, 0};
  DWORD_PTR answer = 0;
  const platform::Reply reply =
      Send(ToHwnd(window), WM_GETTEXTLENGTH, 0, 0, replyTimeoutMs_, answer);
  if (reply != platform::Reply::Answered) return {reply, 0};
  // As the window answered it: another program may answer anything.
  return {reply, static_cast<std::int64_t>(static_cast<LRESULT>(answer))};
}

std::string Win32Desktop::GetText(platform::Window window, int bufferChars) {
  if (window == 0 || bufferChars <= 0) return {};
  std::vector<wchar_t> buffer = Buffer(bufferChars);
  DWORD_PTR copied = 0;
  if (Send(ToHwnd(window), WM_GETTEXT, static_cast<WPARAM>(bufferChars),
           reinterpret_cast<LPARAM>(buffer.data()), replyTimeoutMs_,
           copied) != platform::Reply::Answered) {
    return {};
  }
  return Copied(buffer, static_cast<INT_PTR>(copied));
}

platform::Reply Win32Desktop::SetText(platform::Window window, std::uintptr_t wParam,
                                      const std::string& text) {
  if (window == 0) return platform::Reply::Gone;
  DWORD_PTR ignored = 0;
  const std::wstring wide = Wide(text);
  return Send(ToHwnd(window), WM_SETTEXT, static_cast<WPARAM>(wParam),
              reinterpret_cast<LPARAM>(wide.c_str()), replyTimeoutMs_, ignored);
}

platform::Reply Win32Desktop::PostMouse(platform::Window window, platform::MouseMessage message,
                                        std::intptr_t lParam) {
  // A null window would post to our own thread's queue.
  if (window == 0) return platform::Reply::Gone;
  const UINT number = message == platform::MouseMessage::LeftDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  SetLastError(ERROR_SUCCESS);
  if (PostMessageW(ToHwnd(window), number, 0, static_cast<LPARAM>(lParam))) {
    return platform::Reply::Answered;
  }
  return WhyFailed(ToHwnd(window));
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

platform::Window Win32Desktop::ForegroundWindow() { return FromHwnd(GetForegroundWindow()); }

}  // namespace win32
