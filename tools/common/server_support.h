// What the stand-in servers share: the escaped form of what they record, their command lines
// (server_options.h), whole files, the ready file a test waits for, and the listening socket
// with its accept loop.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come first.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "server_options.h"

namespace server_support {

// Received bytes as one file line: "\" as "\\", CR as "\r", LF as "\n", every other byte
// outside printable ASCII (0x20..0x7E) as "\xHH" with two upper-case hex digits.
inline std::string EscapeBytes(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (b < 0x20 || b > 0x7E) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

inline bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

inline bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// "port N" and "pid N", written under a temporary name and renamed, so a reader never sees
// half of it.
inline bool WriteReadyFile(const std::string& path, int port) {
  std::ostringstream text;
  text << "port " << port << "\npid " << GetCurrentProcessId() << "\n";
  const std::string temp = path + ".tmp";
  return WriteWholeFile(temp, text.str()) &&
         MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Starts Winsock and listens on `address`:`port` (0: any free port); `bound` is the port it
// got. INVALID_SOCKET, with the reason on stderr under `name`, when it cannot.
inline SOCKET Listen(const char* name, const std::string& address, int port, int& bound) {
  WSADATA wsa{};
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
    std::fprintf(stderr, "%s: Winsock did not start\n", name);
    return INVALID_SOCKET;
  }
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<u_short>(port));
  inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == SOCKET_ERROR ||
      listen(listener, SOMAXCONN) == SOCKET_ERROR) {
    std::fprintf(stderr, "%s: cannot listen on %s:%d (error %d)\n", name, address.c_str(), port,
                 WSAGetLastError());
    if (listener != INVALID_SOCKET) closesocket(listener);
    return INVALID_SOCKET;
  }
  int length = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
  bound = ntohs(addr.sin_port);
  return listener;
}

// A server's life: listens as `options` say, says so on stdout ("<name>: listening on
// ADDR:PORT"), writes the ready file when one is named, then hands each connection to
// `serve` until it returns false. Exit code 0 then; 1, with the reason on stderr, when it
// cannot listen, write the ready file or accept.
inline int ListenAndServe(const char* name, const ServerOptions& options,
                          const std::function<bool(SOCKET)>& serve) {
  int port = 0;
  const SOCKET listener = Listen(name, options.bind, options.port, port);
  if (listener == INVALID_SOCKET) return 1;
  std::printf("%s: listening on %s:%d\n", name, options.bind.c_str(), port);
  std::fflush(stdout);
  if (!options.readyFile.empty() && !WriteReadyFile(options.readyFile, port)) {
    std::fprintf(stderr, "%s: cannot write %s\n", name, options.readyFile.c_str());
    return 1;
  }
  for (;;) {
    const SOCKET s = accept(listener, nullptr, nullptr);
    if (s == INVALID_SOCKET) {
      std::fprintf(stderr, "%s: accept failed (error %d)\n", name, WSAGetLastError());
      return 1;
    }
    if (!serve(s)) break;
  }
  closesocket(listener);
  WSACleanup();
  return 0;
}

}  // namespace server_support
