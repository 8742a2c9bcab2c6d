// Fetching one web page: a GET that is answered later, on the user-interface thread (through the
// message loop), never inside the call, so a slow or silent server never holds up the windows.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Http {
 public:
  virtual ~Http() = default;

  // The body as it came, or nothing when the fetch failed.
  using Answer = std::function<void(std::optional<std::string> body)>;

  // Starts a GET of `address` (http or https; any other address fails). Exactly one answer
  // comes for it, later, unless Cancel comes first: the body's first `maxBytes` bytes when the
  // server answered 200, nothing for every failure (a bad address, no network, a refused
  // connection, any other status, or no whole answer within `timeoutMs` of the start). A GET
  // started while another is pending replaces it: the first one gets no answer.
  virtual void Get(const std::string& address, unsigned timeoutMs, std::size_t maxBytes,
                   Answer answer) = 0;
  // Drops the pending GET, if any: its answer never comes. Returns at once, even while the
  // server has not answered yet.
  virtual void Cancel() = 0;
  // A GET is pending (started, not yet answered nor cancelled).
  virtual bool Pending() const = 0;
};

}  // namespace platform
