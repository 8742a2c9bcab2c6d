// The one guard at the Windows boundary. Every window procedure and system callback of ours
// runs its body through Guarded: no exception may unwind through user32's frames. One that
// escapes is a fault (reported with `where`) and the call answers `fallback`.
//
//   return Guarded("FormWindow", 0, [&] { return self->Handle(message, wParam, lParam); });
//
// A callback whose caller wants the exception back (an enumeration that runs the caller's
// visitor) passes `carry`: the exception is kept there instead of reported, and the caller
// rethrows it once the system call has returned.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "win32/fault.h"

namespace win32 {

template <class F>
std::invoke_result_t<F&> Guarded(const char* where, std::invoke_result_t<F&> fallback, F&& body,
                                 std::exception_ptr* carry = nullptr) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    if (carry) {
      *carry = std::current_exception();
    } else {
      ReportFault(where, e.what());
    }
  } catch (...) {
    if (carry) {
      *carry = std::current_exception();
    } else {
      ReportFault(where, "an exception of unknown type");
    }
  }
  return fallback;
}

}  // namespace win32
