// Where a fault that must never happen is reported from code that has no host at hand (the
// tray's window, a system callback, the one guard at the boundary). The host registers itself
// as the reporter for the life of the program; until one is registered a fault still reaches
// the debugger output.
#pragma once

#include <functional>
#include <string>

namespace win32 {

using FaultReporter = std::function<void(const std::string& what)>;

// Replaces the reporter; an empty one restores the plain debugger output.
void SetFaultReporter(FaultReporter reporter);

// `where` names the place ("Win32Tray", "FormWindow"), `what` the fault. Never throws: it is
// called from the last line of defence.
void ReportFault(const char* where, const char* what) noexcept;

}  // namespace win32
