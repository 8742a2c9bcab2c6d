// kernel32 calls behind Win32Processes. The answer to "another instance?" is fixed by the
// first question: asking again later must not find our own mutex and say yes.
#include "win32_processes.h"

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <string_view>
#include <vector>

#include "win32/text.h"

namespace win32 {
namespace {

// Wide, so a folder whose name the ANSI code page cannot hold is still found.
std::string ModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A full buffer means the path was cut short; try a larger one.
    if (length < buffer.size() || buffer.size() >= 32768) {
      return Utf8(std::wstring_view(buffer.data(), length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// The current user's SID as text ("S-1-5-21-..."); empty when it cannot be read.
std::string UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  std::string sid;
  wchar_t* text = nullptr;
  if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    sid = Utf8(text);
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return {};
  return path.substr(0, slash);
}

std::string NameWithoutExtension(const std::string& path) {
  const size_t slash = LastSeparator(path);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

Win32Processes::~Win32Processes() {
  if (mutex_) CloseHandle(static_cast<HANDLE>(mutex_));
}

bool Win32Processes::AnotherInstanceRunning() {
  if (another_) return *another_;
  SetLastError(ERROR_SUCCESS);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(MutexName()).c_str());
  const DWORD error = GetLastError();
  mutex_ = mutex;
  // ERROR_ACCESS_DENIED: the mutex exists but belongs to another user's copy in this session;
  // it is still a copy that runs.
  another_ = error == ERROR_ALREADY_EXISTS || (mutex == nullptr && error == ERROR_ACCESS_DENIED);
  return *another_;
}

std::string Win32Processes::MutexName() const {
  const std::string sid = UserSid();
  return sid.empty() ? mutexName_ : mutexName_ + "." + sid;
}

std::string Win32Processes::ProgramFolder() { return FolderOf(ModulePath()); }

std::string Win32Processes::ProgramName() { return NameWithoutExtension(ModulePath()); }

bool Win32Processes::TerminateOwnerOf(std::uintptr_t window, std::uintptr_t titled,
                                      const std::string& title, std::uint32_t processId) {
  if (window == 0 || titled == 0 || processId == 0) return false;
  // The rights to end it and to ask the least about it, nothing more: all access is refused
  // far more often.
  HANDLE process =
      OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return false;
  // While our handle is open the id cannot be given to another process, so a window that still
  // names it now belongs to the very process the handle holds.
  auto itsOwn = [processId](std::uintptr_t w) {
    DWORD owner = 0;
    return GetWindowThreadProcessId(reinterpret_cast<HWND>(w), &owner) != 0 && owner == processId;
  };
  // GetWindowText answers from the system's own copy for another process's window, so it
  // cannot hang on a frozen program. One character more than the title: a longer caption
  // differs.
  const std::wstring wanted = Wide(title);
  std::vector<wchar_t> caption(wanted.size() + 2, L'\0');
  const int copied = GetWindowTextW(reinterpret_cast<HWND>(titled), caption.data(),
                                    static_cast<int>(caption.size()));
  const bool titledSo = copied >= 0 && std::wstring_view(caption.data(), copied) == wanted;
  const bool ended =
      itsOwn(window) && itsOwn(titled) && titledSo && TerminateProcess(process, 0) != FALSE;
  CloseHandle(process);
  return ended;
}

}  // namespace win32
