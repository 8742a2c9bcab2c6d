#include "options.h"

#include "../common/server_support.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

const char* const kUsage =
    "usage: webserver [--port N] [--bind ADDR]\n"
    "                 [--version-text TEXT | --version-file PATH]\n"
    "                 [--silent | --error | --stall-after N]\n"
    "                 [--record PATH] [--ready-file PATH] [--help]\n"
    "  --port N            listen on port N (default 80; 0 = any free port)\n"
    "  --bind ADDR         listen on this loopback address, 127.x.x.x (default 127.0.0.1)\n"
    "  --version-text TEXT the body of GET /Tavik/TavikUpgradeCheck.html (default \"*5.04\")\n"
    "  --version-file PATH the same, this file's bytes\n"
    "  --silent            read each request, never answer it\n"
    "  --error             answer every page with 500 Internal Server Error\n"
    "  --stall-after N     send the version page's headers and N bytes of its body, then\n"
    "                      nothing more (the connection stays open)\n"
    "  --record PATH       append every request line received to PATH, escaped, one a line\n"
    "  --ready-file PATH   written once listening: \"port N\" and \"pid N\"\n"
    "  --help              print this and exit\n";

bool IsLoopbackIpv4(const std::string& text) {
  int parts = 0;
  std::size_t at = 0;
  std::uint64_t first = 0;
  while (parts < 4) {
    const std::size_t dot = text.find('.', at);
    const std::string part =
        text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
    std::uint64_t value = 0;
    if (part.size() > 3 || !server_support::ParseNumber(part, 255, value)) return false;
    if (parts == 0) first = value;
    ++parts;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return parts == 4 && std::count(text.begin(), text.end(), '.') == 3 && first == 127;
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& dest) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      dest = args[++i];
      return true;
    };
    auto number = [&](std::uint64_t max, std::uint64_t& dest) {
      std::string text;
      if (!value(text)) return false;
      if (!server_support::ParseNumber(text, max, dest)) {
        error =
            a + " takes a whole number from 0 to " + std::to_string(max) + ", not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::uint64_t n = 0;
    if (a == "--port") {
      if (!number(65535, n)) return false;
      out.port = static_cast<int>(n);
    } else if (a == "--bind") {
      if (!value(out.bind)) return false;
      if (!IsLoopbackIpv4(out.bind)) {
        error = "--bind takes a loopback IPv4 address such as 127.0.0.1, not \"" + out.bind + "\"";
        return false;
      }
    } else if (a == "--version-text") {
      if (!value(out.versionText)) return false;
      out.hasVersionText = true;
    } else if (a == "--version-file") {
      if (!value(out.versionFile)) return false;
      if (out.versionFile.empty()) {
        error = "--version-file needs a path";
        return false;
      }
    } else if (a == "--silent") {
      out.silent = true;
    } else if (a == "--error") {
      out.error = true;
    } else if (a == "--stall-after") {
      if (!number(kMaxBodySize, n)) return false;
      out.stallAfter = static_cast<std::size_t>(n);
      out.hasStall = true;
    } else if (a == "--record") {
      if (!value(out.record)) return false;
    } else if (a == "--ready-file") {
      if (!value(out.readyFile)) return false;
    } else if (a == "--help") {
      out.help = true;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  if (out.hasVersionText && !out.versionFile.empty()) {
    error = "--version-text and --version-file exclude each other";
    return false;
  }
  if (int{out.silent} + int{out.error} + int{out.hasStall} > 1) {
    error = "--silent, --error and --stall-after exclude each other";
    return false;
  }
  return true;
}
