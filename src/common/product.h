// The program's name and version as the operator sees them.
#pragma once

#include "common/version.h"

namespace product {

inline constexpr char kTitle[] = "Tavik";  // message box titles, the mutex, settings
inline constexpr char kVersion[] = TAVIK_VERSION;
// The main window's caption, and the tray's tip while no nick is shown.
inline constexpr char kMainCaption[] = "Tavik " TAVIK_VERSION;
inline constexpr char kSettingsApp[] = "Vardex";      // every setting but the log-server login
inline constexpr char kLoginSettingsApp[] = "Tavik";  // the log-server login

}  // namespace product
