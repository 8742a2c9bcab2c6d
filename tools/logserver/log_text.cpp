#include "log_text.h"

#include <cstdio>

const char kRefusedMarker[8] = "@@**~*\x60";
const char kAcceptedMarker[8] = "@@*~**\x60";

std::string GeneratedLog(std::size_t size) {
  std::string out;
  out.reserve(size + 32);
  char line[40];
  for (unsigned k = 1; out.size() < size; ++k) {
    int n = std::snprintf(line, sizeof line, "%08u /kick user%03u by op\r\n", k, k % 1000);
    out.append(line, static_cast<std::size_t>(n));
  }
  out.resize(size);
  return out;
}

SearchRequest ParseRequest(const std::string& request) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t star; (star = request.find('*', at)) != std::string::npos; at = star + 1) {
    fields.push_back(request.substr(at, star - at));
  }
  fields.resize(5);
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

std::string DefaultLog(const SearchRequest& r, const std::string& user) {
  const std::string by = " " + r.nick + " " + r.action + " by " + user + "\r\n";
  return "Log of " + r.action + " for " + r.nick + ", " + r.start + " to " + r.finish + ", " +
         r.kind + "\r\n" + r.start + " 20:15:02" + by + r.finish + " 21:40:37" + by +
         "2 entries\r\n";
}

void RequestSplitter::Feed(const char* data, std::size_t size) { pending_.append(data, size); }

bool RequestSplitter::Next(std::string& request) {
  std::size_t at = 0;
  for (int stars = 0; stars < 5; ++stars, ++at) {
    at = pending_.find('*', at);
    if (at == std::string::npos) return false;
  }
  request = pending_.substr(0, at);
  pending_.erase(0, at);
  return true;
}
