// The bytes webserver reads and writes, apart from the sockets: where a request's head ends,
// its request line, the pages it serves, whole responses, and the escaping of recorded lines.
#pragma once

#include <cstddef>
#include <string>

// Where the page the upgrade check reads lies, and the two pages the program opens in the
// browser.
extern const char kVersionPath[];
extern const char kDownloadPath[];
extern const char kProductPath[];

// The small HTML bodies of the download and product pages, of a page that is not here, of the
// failure --error gives every page, of a method other than GET and of a request that is none.
extern const char kDownloadPage[];
extern const char kProductPage[];
extern const char kNotFoundPage[];
extern const char kErrorPage[];
extern const char kNotAllowedPage[];
extern const char kBadRequestPage[];

// The request head ends at the first empty line ("\r\n\r\n", or "\n\n" from a sloppy client).
// Returns the offset just past it, or std::string::npos when it has not come yet.
std::size_t HeadEnd(const std::string& received);

// The request line: the bytes up to the first LF, a CR before it dropped; the whole of
// `received` when no LF has come.
std::string RequestLine(const std::string& received);

struct Request {
  std::string method;  // "GET"
  std::string target;  // "/Tavik/TavikUpgradeCheck.html?x=1"
  std::string path;    // the target up to its "?"
  bool wellFormed = false;
};
// Splits "METHOD TARGET HTTP/1.x" at its two spaces.
Request ParseRequestLine(const std::string& line);

// A whole HTTP/1.1 response: status line, Content-Type (text/html), Content-Length of
// `contentLength`, Connection: close, then `body` (which may be shorter than the length, for a
// response that stalls half way).
std::string Response(int status, const std::string& reason, const std::string& body,
                     std::size_t contentLength);
inline std::string Response(int status, const std::string& reason, const std::string& body) {
  return Response(status, reason, body, body.size());
}

