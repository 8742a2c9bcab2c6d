// The process-wide fault reporter. One thread (the user-interface thread) reports, so a plain
// static holds it.
#include "win32/fault.h"

#include <windows.h>

#include <utility>

#include "win32/text.h"

namespace win32 {
namespace {

FaultReporter& Reporter() {
  static FaultReporter reporter;
  return reporter;
}

}  // namespace

void SetFaultReporter(FaultReporter reporter) { Reporter() = std::move(reporter); }

void ReportFault(const char* where, const char* what) noexcept {
  try {
    const std::string text = std::string(where) + ": " + what;
    if (Reporter()) {
      Reporter()(text);
    } else {
      OutputDebugStringW(Wide("tavik: " + text).c_str());
    }
  } catch (...) {
    // Out of memory, or the reporter itself failed: the plain output is all that is left.
    OutputDebugStringW(L"tavik: a fault could not be reported");
  }
}

}  // namespace win32
