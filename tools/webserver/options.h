// Command-line options of webserver. Plain C++ on the already-split arguments, free of socket
// code. An unknown option, a missing or malformed value, or two options that contradict each
// other are usage errors: webserver prints the message and the usage on stderr and exits with
// code 2, so a misspelt option in a test fails loudly instead of running a different server.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Options {
  int port = 80;                   // 0 = any free port (the ready file tells which)
  std::string bind = "127.0.0.1";  // loopback only: never reachable from another machine
  bool hasVersionText = false;     // the version page's body is versionText
  std::string versionText;
  std::string versionFile;  // the version page's body is this file's bytes
  bool silent = false;      // read requests, never answer
  bool error = false;       // every page is a 500
  bool hasStall = false;    // the version page stops after stallAfter bytes of its body
  std::size_t stallAfter = 0;
  std::string record;     // every request line received, escaped, one per line
  std::string readyFile;  // "port N" and "pid N", once listening
  bool help = false;
};

// A version page is held in memory whole; this keeps a typo from asking for gigabytes.
constexpr std::size_t kMaxBodySize = 64u * 1024u * 1024u;

// Returns false with a message in `error` on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// Whether `text` is a dotted IPv4 address in 127.0.0.0/8.
bool IsLoopbackIpv4(const std::string& text);

extern const char* const kUsage;
