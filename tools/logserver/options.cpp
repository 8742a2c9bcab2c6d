#include "options.h"

#include <cstdint>

const char* const kUsage =
    "usage: logserver [--port N] [--bind ADDR] [--user NAME --password PW | --refuse]\n"
    "                 [--date MM/DD/YY] [--log-file PATH | --log-size N [--write-log PATH]]\n"
    "                 [--chunk N] [--chunk-delay MS] [--reply-bytewise]\n"
    "                 [--close-after-login | --close-mid-log | --silent]\n"
    "                 [--record PATH] [--ready-file PATH] [--once] [--help]\n"
    "  --port N            listen on port N (default 1979; 0 = any free port)\n"
    "  --bind ADDR         listen on this IPv4 address (default 127.0.0.1)\n"
    "  --user NAME         with --password: the one login accepted (default: any login)\n"
    "  --password PW\n"
    "  --refuse            refuse every login\n"
    "  --date MM/DD/YY     the date sent with an acceptance (default: today's)\n"
    "  --log-file PATH     answer every search with this file's bytes\n"
    "  --log-size N        answer every search with N bytes of generated log lines\n"
    "  --write-log PATH    write the --log-size bytes to PATH and exit\n"
    "  --chunk N           send an answer in sends of at most N bytes (default: one send)\n"
    "  --chunk-delay MS    wait MS ms between those sends (default 0)\n"
    "  --reply-bytewise    send the login reply one byte a send, 50 ms apart\n"
    "  --close-after-login close the connection right after accepting the login\n"
    "  --close-mid-log     close after sending half of an answer\n"
    "  --silent            accept connections but never answer anything\n"
    "  --record PATH       append every message received to PATH, escaped, one a line\n"
    "  --ready-file PATH   written once listening: \"port N\" and \"pid N\"\n"
    "  --once              exit after the first connection ends\n"
    "  --help              print this and exit\n";

bool IsDateShape(const std::string& text) {
  if (text.size() != 8) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool slash = i == 2 || i == 5;
    if (slash ? text[i] != '/' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  bool hasUser = false, hasPassword = false;
  server_support::Arguments arguments(args, error);
  const bool read = arguments.Read(out, false, [&](server_support::Arguments& in) {
    const std::string& a = in.Option();
    std::uint64_t n = 0;
    if (a == "--user") {
      if (!in.Value(out.user)) return false;
      hasUser = true;
    } else if (a == "--password") {
      if (!in.Value(out.password)) return false;
      hasPassword = true;
    } else if (a == "--refuse") {
      out.refuse = true;
    } else if (a == "--date") {
      if (!in.Value(out.date)) return false;
      if (!IsDateShape(out.date)) {
        return in.Fail("--date takes MM/DD/YY (8 characters), not \"" + out.date + "\"");
      }
    } else if (a == "--log-file") {
      if (!in.Value(out.logFile)) return false;
    } else if (a == "--log-size") {
      if (!in.Number(0, kMaxLogSize, n)) return false;
      out.logSize = static_cast<std::size_t>(n);
      out.hasLogSize = true;
    } else if (a == "--write-log") {
      if (!in.Value(out.writeLog)) return false;
    } else if (a == "--chunk") {
      if (!in.Number(1, kMaxLogSize, n)) return false;
      out.chunk = static_cast<std::size_t>(n);
    } else if (a == "--chunk-delay") {
      if (!in.Number(0, 60000, n)) return false;
      out.chunkDelayMs = static_cast<int>(n);
    } else if (a == "--reply-bytewise") {
      out.replyBytewise = true;
    } else if (a == "--close-after-login") {
      out.closeAfterLogin = true;
    } else if (a == "--close-mid-log") {
      out.closeMidLog = true;
    } else if (a == "--silent") {
      out.silent = true;
    } else if (a == "--once") {
      out.once = true;
    } else {
      return in.Unknown();
    }
    return true;
  });
  if (!read) return false;
  if (hasUser != hasPassword) {
    error = "--user and --password go together";
    return false;
  }
  out.hasLogin = hasUser;
  if (!out.logFile.empty() && out.hasLogSize) {
    error = "--log-file and --log-size exclude each other";
    return false;
  }
  if (!out.writeLog.empty() && !out.hasLogSize) {
    error = "--write-log needs --log-size";
    return false;
  }
  const int faults = int{out.closeAfterLogin} + int{out.closeMidLog} + int{out.silent};
  if (faults > 1) {
    error = "--close-after-login, --close-mid-log and --silent exclude each other";
    return false;
  }
  if (out.refuse && (out.hasLogin || faults > 0)) {
    error = "--refuse excludes --user, --password, --close-after-login, --close-mid-log, --silent";
    return false;
  }
  return true;
}
