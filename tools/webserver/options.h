// Command-line options of webserver. Plain C++ on the already-split arguments, free of socket
// code. An unknown option, a missing or malformed value, or two options that contradict each
// other are usage errors: webserver prints the message and the usage on stderr and exits with
// code 2, so a misspelt option in a test fails loudly instead of running a different server.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "../common/server_options.h"

// --port (80 by default), --bind (loopback only: never reachable from another machine),
// --record (every request line received), --ready-file and --help are the common ones.
struct Options : server_support::ServerOptions {
  Options() { port = 80; }
  bool hasVersionText = false;  // the version page's body is versionText
  std::string versionText;
  std::string versionFile;  // the version page's body is this file's bytes
  bool silent = false;      // read requests, never answer
  bool error = false;       // every page is a 500
  bool hasStall = false;    // the version page stops after stallAfter bytes of its body
  std::size_t stallAfter = 0;
};

// A version page is held in memory whole; this keeps a typo from asking for gigabytes.
constexpr std::size_t kMaxBodySize = 64u * 1024u * 1024u;

// Returns false with a message in `error` on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

extern const char* const kUsage;
