// The bytes logserver sends and records, apart from the sockets: the two login answers, the
// answer to a search, the generated log, the escaping of recorded messages, and the cutting of
// received bytes into search requests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Sent alone for a refused login; followed by the date (MM/DD/YY) for an accepted one.
extern const char kRefusedMarker[8];
extern const char kAcceptedMarker[8];
constexpr std::size_t kMarkerSize = 7;

// The first `size` bytes of the generated log: lines 1, 2, 3, ... one after the other, line k
// being k as 8 decimal digits (leading zeros), " /kick user", k mod 1000 as 3 digits (leading
// zeros), " by op", CR, LF, e.g. "00000001 /kick user001 by op\r\n" (31 bytes each). The last
// line is cut short where `size` ends.
std::string GeneratedLog(std::size_t size);

// The five fields of a search request, each as sent (without its "*").
struct SearchRequest {
  std::string action, nick, start, finish, kind;
};
// Splits "a*b*c*d*e*" into its fields.
SearchRequest ParseRequest(const std::string& request);

// The default answer to a search: a few made-up lines that repeat the request's fields and the
// login's user name (the login up to its first "*"), each ending CR LF.
std::string DefaultLog(const SearchRequest& request, const std::string& user);

// Cuts the bytes of a connection after the login into search requests: a request ends at its
// fifth "*", wherever the sends happened to split or join the bytes.
class RequestSplitter {
 public:
  void Feed(const char* data, std::size_t size);
  // Takes the next complete request, with its five "*"; false when none is complete yet.
  bool Next(std::string& request);
  // The bytes of an unfinished request.
  const std::string& Pending() const { return pending_; }

 private:
  std::string pending_;
};
