#include "options.h"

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

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  server_support::Arguments arguments(args, error);
  const bool read = arguments.Read(out, true, [&out](server_support::Arguments& in) {
    const std::string& a = in.Option();
    std::uint64_t n = 0;
    if (a == "--version-text") {
      if (!in.Value(out.versionText)) return false;
      out.hasVersionText = true;
    } else if (a == "--version-file") {
      if (!in.Value(out.versionFile)) return false;
      if (out.versionFile.empty()) return in.Fail("--version-file needs a path");
    } else if (a == "--silent") {
      out.silent = true;
    } else if (a == "--error") {
      out.error = true;
    } else if (a == "--stall-after") {
      if (!in.Number(0, kMaxBodySize, n)) return false;
      out.stallAfter = static_cast<std::size_t>(n);
      out.hasStall = true;
    } else {
      return in.Unknown();
    }
    return true;
  });
  if (!read) return false;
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
