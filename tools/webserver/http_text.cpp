#include "http_text.h"

const char kVersionPath[] = "/Tavik/TavikUpgradeCheck.html";
const char kDownloadPath[] = "/downloadtavik.asp";
const char kProductPath[] = "/tavik.asp";

const char kDownloadPage[] =
    "<html><head><title>Download Tavik</title></head>"
    "<body><h1>Download Tavik</h1><p>The newest Tavik is here.</p></body></html>";
const char kProductPage[] =
    "<html><head><title>Tavik</title></head>"
    "<body><h1>Tavik</h1><p>A companion for room owners and operators.</p></body></html>";
const char kNotFoundPage[] =
    "<html><head><title>404 Not Found</title></head>"
    "<body><h1>Not Found</h1><p>No such page here.</p></body></html>";
const char kErrorPage[] =
    "<html><head><title>500 Internal Server Error</title></head>"
    "<body><h1>Internal Server Error</h1><p>The server could not show this page.</p></body>"
    "</html>";
const char kNotAllowedPage[] =
    "<html><head><title>405 Method Not Allowed</title></head>"
    "<body><h1>Method Not Allowed</h1><p>Only GET is served here.</p></body></html>";
const char kBadRequestPage[] =
    "<html><head><title>400 Bad Request</title></head>"
    "<body><h1>Bad Request</h1><p>That is no HTTP/1.x request.</p></body></html>";

std::size_t HeadEnd(const std::string& received) {
  const std::size_t crlf = received.find("\r\n\r\n");
  const std::size_t lf = received.find("\n\n");
  if (crlf == std::string::npos && lf == std::string::npos) return std::string::npos;
  if (lf == std::string::npos || (crlf != std::string::npos && crlf < lf)) return crlf + 4;
  return lf + 2;
}

std::string RequestLine(const std::string& received) {
  const std::size_t lf = received.find('\n');
  if (lf == std::string::npos) return received;
  std::string line = received.substr(0, lf);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

Request ParseRequestLine(const std::string& line) {
  Request request;
  const std::size_t first = line.find(' ');
  if (first == std::string::npos) return request;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos) {
    return request;
  }
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, second - first - 1);
  const std::string version = line.substr(second + 1);
  request.path = request.target.substr(0, request.target.find('?'));
  request.wellFormed =
      !request.method.empty() && !request.target.empty() && version.rfind("HTTP/1.", 0) == 0;
  return request;
}

std::string Response(int status, const std::string& reason, const std::string& body,
                     std::size_t contentLength) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(contentLength) +
         "\r\nConnection: close\r\n\r\n" + body;
}

