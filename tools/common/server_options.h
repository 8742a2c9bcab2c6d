// The command lines of the stand-in servers: the options every one of them takes, and the
// reading of the rest, option by option, for each server's own. Plain C++ on the already-split
// arguments, free of socket code.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace server_support {

// A decimal number of the command line, digits only, at most `max`.
inline bool ParseNumber(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out <= max;
}

// Four dot-separated decimal numbers 0..255; with `loopbackOnly`, the first one 127.
inline bool IsIpv4(const std::string& text, bool loopbackOnly = false) {
  int parts = 0;
  std::size_t at = 0;
  std::uint64_t first = 0;
  while (parts < 4) {
    const std::size_t dot = text.find('.', at);
    const std::string part =
        text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    std::uint64_t value = 0;
    if (part.size() > 3 || !ParseNumber(part, 255, value)) return false;
    if (parts == 0) first = value;
    ++parts;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts == 4 && std::count(text.begin(), text.end(), '.') == 3 &&
         (!loopbackOnly || first == 127);
}

// The options every stand-in server takes.
struct ServerOptions {
  int port = 0;                    // 0 = any free port (the ready file tells which)
  std::string bind = "127.0.0.1";  // dotted IPv4 address
  std::string record;              // what was received, escaped, one a line
  std::string readyFile;           // "port N" and "pid N", once listening
  bool help = false;
};

// The command line being read, option by option, for the options of one server's own; a
// usage error leaves its message in the error string given at the start.
class Arguments {
 public:
  Arguments(const std::vector<std::string>& args, std::string& error)
      : args_(args), error_(error) {}

  // The option being read now.
  const std::string& Option() const { return args_[at_]; }

  // The value after the option.
  bool Value(std::string& dest) {
    if (at_ + 1 >= args_.size()) return Fail(Option() + " needs a value");
    dest = args_[++at_];
    return true;
  }

  // A whole number from `min` to `max` after the option.
  bool Number(std::uint64_t min, std::uint64_t max, std::uint64_t& dest) {
    const std::string option = Option();
    std::string text;
    if (!Value(text)) return false;
    if (!ParseNumber(text, max, dest) || dest < min) {
      return Fail(option + " takes a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", not \"" + text + "\"");
    }
    return true;
  }

  // An option the server does not have.
  bool Unknown() { return Fail("unknown option \"" + Option() + "\""); }

  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  // Walks the options: each one every server has goes into `common`, each other one to
  // `own`, which reads its value here and returns false on a usage error (Unknown() for an
  // option it does not have either). --bind takes only a 127.x.x.x address with
  // `loopbackOnly`.
  bool Read(ServerOptions& common, bool loopbackOnly, const std::function<bool(Arguments&)>& own) {
    for (at_ = 0; at_ < args_.size(); ++at_) {
      const std::string& a = Option();
      std::uint64_t n = 0;
      if (a == "--port") {
        if (!Number(0, 65535, n)) return false;
        common.port = static_cast<int>(n);
      } else if (a == "--bind") {
        if (!Value(common.bind)) return false;
        if (!IsIpv4(common.bind, loopbackOnly)) {
          return Fail(std::string("--bind takes ") +
                      (loopbackOnly ? "a loopback IPv4 address" : "an IPv4 address") +
                      " such as 127.0.0.1, not \"" + common.bind + "\"");
        }
      } else if (a == "--record") {
        if (!Value(common.record)) return false;
      } else if (a == "--ready-file") {
        if (!Value(common.readyFile)) return false;
      } else if (a == "--help") {
        common.help = true;
      } else if (!own(*this)) {
        return false;
      }
    }
    return true;
  }

 private:
  const std::vector<std::string>& args_;
  std::string& error_;
  std::size_t at_ = 0;
};

// The start of a server's main: the command line read into `out` by `parse`. -1 to go on;
// otherwise the exit code to end with: 2 after a usage error (the message and the usage on
// stderr), 0 after --help (the usage on stdout).
template <class Options>
int ReadCommandLine(const char* name, int argc, char** argv, const char* usage,
                    bool (*parse)(const std::vector<std::string>&, Options&, std::string&),
                    Options& out) {
  std::string error;
  if (!parse(std::vector<std::string>(argv + 1, argv + argc), out, error)) {
    std::fprintf(stderr, "%s: %s\n%s", name, error.c_str(), usage);
    return 2;
  }
  if (out.help) {
    std::fputs(usage, stdout);
    return 0;
  }
  return -1;
}

}  // namespace server_support
