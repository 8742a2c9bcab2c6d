// What the stand-in servers' own checks share: "ok"/"FAIL" lines and their tally, temporary
// files, the server under check started as a child process (its ready file read, its output
// kept and shown when a check failed while it ran) and a plain blocking client socket with
// bounded reads. Each check program is one translation unit that includes this once.
// Waits are bounded (generously: the programs run under Wine on a loaded machine) so a broken
// server fails a check instead of hanging the test; nothing here asserts how long anything took.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace server_check {

inline constexpr DWORD kStartLimitMs = 60000;
inline constexpr DWORD kReadLimitMs = 30000;
inline constexpr DWORD kExitLimitMs = 30000;

inline std::string g_exe;   // the server under check
inline std::string g_name;  // its name in messages
inline int g_failures = 0, g_passes = 0;
inline std::vector<std::string> g_tempFiles;

inline bool Expect(bool cond, const std::string& what) {
  std::printf("%s %s\n", cond ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  (cond ? g_passes : g_failures)++;
  return cond;
}

// Non-printable bytes as \xHH, so a mismatch shows what differed.
inline std::string Show(const std::string& bytes, std::size_t limit = 160) {
  std::string out;
  char hex[8];
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += static_cast<char>(b);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

inline bool ExpectBytes(const std::string& got, const std::string& want,
                        const std::string& what) {
  const bool same = got == want;
  if (!same) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    std::printf(
        "     got  %zu bytes \"%s\"\n     want %zu bytes \"%s\"\n     first difference at %zu\n",
        got.size(), Show(got).c_str(), want.size(), Show(want).c_str(), at);
  }
  return Expect(same, what);
}

inline std::string TempPath(const char* tag) {
  char dir[MAX_PATH] = {};
  char file[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  GetTempFileNameA(dir, tag, 0, file);
  DeleteFileA(file);  // the server creates it
  g_tempFiles.push_back(file);
  return file;
}

inline bool ReadFileBytes(const std::string& path, std::string& out) {
  out.clear();
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(f);
  return true;
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == bytes.size();
}

// ctest passes the build's Unix path; under Wine that is drive Z:.
inline std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:" + path;
  for (char& c : out) c = c == '/' ? '\\' : c;
  return out;
}

inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }

inline HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the server under check with `args`, its stdout and stderr going to the files `out`
// and `err`. When it cannot, `why` says which step failed, with the Windows error.
inline bool StartProcess(const std::string& args, const std::string& out, const std::string& err,
                         PROCESS_INFORMATION& pi, std::string& why) {
  std::string cmd = Quote(g_exe) + " " + args;
  why.clear();
  auto failed = [&why](const std::string& step) {
    if (why.empty()) why = step + " failed, Windows error " + std::to_string(GetLastError());
  };
  HANDLE outFile = InheritableFile(out);
  if (outFile == INVALID_HANDLE_VALUE) failed("creating " + out);
  HANDLE errFile = InheritableFile(err);
  if (errFile == INVALID_HANDLE_VALUE) failed("creating " + err);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outFile;
  si.hStdError = errFile;
  bool started = false;
  if (why.empty()) {
    started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                             &pi) != 0;
    if (!started) failed("CreateProcess");
  }
  if (outFile != INVALID_HANDLE_VALUE) CloseHandle(outFile);
  if (errFile != INVALID_HANDLE_VALUE) CloseHandle(errFile);
  return started;
}

// Exit code, or -1 when the process had not ended within `limitMs` (it is then terminated).
inline int WaitExit(PROCESS_INFORMATION& pi, DWORD limitMs) {
  int result = -1;
  if (WaitForSingleObject(pi.hProcess, limitMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    result = static_cast<int>(code);
  } else {
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  return result;
}

struct Run {
  int code = -1;
  std::string out, err;
  std::string why;  // why it did not start, when it did not
};

inline Run RunToExit(const std::string& args) {
  Run run;
  const std::string out = TempPath("out"), err = TempPath("err");
  PROCESS_INFORMATION pi{};
  if (!StartProcess(args, out, err, pi, run.why)) return run;
  run.code = WaitExit(pi, kStartLimitMs);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  ReadFileBytes(out, run.out);
  ReadFileBytes(err, run.err);
  return run;
}

// One command line of the server under check and the exit code it must give: 0 with the usage
// on stdout, 2 (a wrong command line) with the usage on stderr, 1 saying a file cannot be read.
struct ExitRow {
  std::string args;
  int want;
};

inline void CheckExitCodes(const std::vector<ExitRow>& rows) {
  const std::string usage = "usage: " + g_name + " ";
  for (const auto& row : rows) {
    const Run run = RunToExit(row.args);
    const std::string what = g_name + " " + row.args;
    Expect(run.code == row.want, what + " exits with " + std::to_string(row.want) + " (got " +
                                     (run.why.empty() ? std::to_string(run.code) : run.why) + ")");
    if (row.want == 0) {
      Expect(run.out.rfind(usage, 0) == 0 && run.err.empty(),
             what + ": the usage on stdout, nothing on stderr");
    } else if (row.want == 2) {
      Expect(run.err.find(usage) != std::string::npos && run.out.empty(),
             what + ": the usage on stderr, nothing on stdout");
    } else {
      Expect(run.err.find("cannot read") != std::string::npos,
             what + ": says it cannot read the file (stderr \"" + Show(run.err) + "\")");
    }
  }
}

// One child of the server under check, on a port of its own choosing, with its ready file. It
// serves until it is ended here (or ends by itself, after --once).
class Server {
 public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  // Shows what the server printed when a check failed while it ran.
  ~Server() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 9);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    if (g_failures > failuresAtStart_) {
      std::printf("     %s's stdout:\n%s     %s's stderr:\n%s", g_name.c_str(), Output().c_str(),
                  g_name.c_str(),
                  Errors().c_str());
    }
  }

  // Starts `<server> --port 0 --ready-file F args` and waits for the ready file; checks its
  // content names the child's own pid and a port.
  bool Start(const std::string& args, const std::string& address = "127.0.0.1") {
    failuresAtStart_ = g_failures;
    address_ = address;
    const std::string ready = TempPath("rdy");
    out_ = TempPath("out");
    err_ = TempPath("err");
    std::string why;
    if (!StartProcess("--port 0 --ready-file " + Quote(ready) + " " + args, out_, err_, pi_, why)) {
      return Expect(false, g_name + " starts: " + args + " (" + why + ")");
    }
    const ULONGLONG until = GetTickCount64() + kStartLimitMs;
    while (GetFileAttributesA(ready.c_str()) == INVALID_FILE_ATTRIBUTES &&
           WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT && GetTickCount64() < until) {
      Sleep(20);
    }
    std::string text;
    ReadFileBytes(ready, text);
    unsigned port = 0, pid = 0;
    const bool parsed = std::sscanf(text.c_str(), "port %u\npid %u\n", &port, &pid) == 2;
    const std::string want =
        "port " + std::to_string(port) + "\npid " + std::to_string(pi_.dwProcessId) + "\n";
    if (!Expect(parsed && port > 0 && port < 65536 && text == want,
                g_name + " " + args + ": ready file holds its port and pid")) {
      std::printf("     ready file \"%s\", child pid %lu\n", Show(text).c_str(),
                  static_cast<unsigned long>(pi_.dwProcessId));
      return false;
    }
    port_ = static_cast<int>(port);
    return true;
  }

  std::string Output() const {
    std::string text;
    ReadFileBytes(out_, text);
    return text;
  }
  std::string Errors() const {
    std::string text;
    ReadFileBytes(err_, text);
    return text;
  }
  int port() const { return port_; }
  const std::string& address() const { return address_; }
  bool Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) != 0; }
  // Exit code once the server ends by itself (after --once), -1 when it did not.
  int WaitForExit() { return WaitExit(pi_, kExitLimitMs); }

 private:
  PROCESS_INFORMATION pi_{};
  int port_ = 0;
  int failuresAtStart_ = 0;
  std::string address_;
  std::string out_, err_;
};

// A plain blocking client socket with bounded reads.
class Client {
 public:
  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() { Close(); }

  bool Connect(const std::string& address, int port) {
    s_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(port));
    inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
    return s_ != INVALID_SOCKET &&
           connect(s_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  bool Connect(const Server& server) { return Connect(server.address(), server.port()); }
  bool Connect(int port) { return Connect("127.0.0.1", port); }

  // One send() call, as Tavik sends each message.
  bool Send(const std::string& bytes) {
    return send(s_, bytes.data(), static_cast<int>(bytes.size()), 0) ==
           static_cast<int>(bytes.size());
  }

  // Reads until `size` bytes have arrived, the server closed, or `limitMs` passed.
  std::string Read(std::size_t size, DWORD limitMs = kReadLimitMs) {
    std::string out;
    const ULONGLONG until = GetTickCount64() + limitMs;
    char buf[65536];
    while (out.size() < size && !closed_ && !reset_) {
      const ULONGLONG now = GetTickCount64();
      if (now >= until) break;
      const ULONGLONG left = until - now;
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(s_, &readable);
      timeval tv{static_cast<long>(left / 1000), static_cast<long>(left % 1000) * 1000};
      const int ready = select(0, &readable, nullptr, nullptr, &tv);
      if (ready == 0) break;
      if (ready == SOCKET_ERROR) {
        reset_ = true;
        break;
      }
      const std::size_t want = size - out.size() < sizeof buf ? size - out.size() : sizeof buf;
      const int n = recv(s_, buf, static_cast<int>(want), 0);
      if (n == 0) {
        closed_ = true;
      } else if (n < 0) {
        reset_ = true;
      } else {
        out.append(buf, static_cast<std::size_t>(n));
      }
    }
    return out;
  }

  // Reads until the server closes (or `limitMs` passes).
  std::string ReadToClose(DWORD limitMs = kReadLimitMs) {
    return Read(static_cast<std::size_t>(-1), limitMs);
  }

  bool closed() const { return closed_; }  // the server ended the stream (FIN)
  bool reset() const { return reset_; }    // the connection failed
  void Close() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
    s_ = INVALID_SOCKET;
  }

 private:
  SOCKET s_ = INVALID_SOCKET;
  bool closed_ = false, reset_ = false;
};

// The check program's main: `usage: <name>_check PATH-TO-<name>.exe`, Winsock, the checks, the
// temporary files removed, the tally. Exit code 0 when every check passed (and there were
// some), 1 otherwise, 2 for a wrong command line.
inline int Main(int argc, char** argv, const std::string& name,
                const std::function<void()>& checks) {
  g_name = name;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s_check PATH-TO-%s.exe\n", name.c_str(), name.c_str());
    return 2;
  }
  g_exe = WindowsPath(argv[1]);
  WSADATA wsa{};
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
    std::fprintf(stderr, "Winsock did not start\n");
    return 1;
  }
  checks();
  for (const auto& f : g_tempFiles) DeleteFileA(f.c_str());
  WSACleanup();
  std::printf("%d passed, %d failed\n", g_passes, g_failures);
  return g_failures == 0 && g_passes > 0 ? 0 : 1;
}

}  // namespace server_check
