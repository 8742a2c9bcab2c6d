// The program's name and version as the operator sees them.
#pragma once

namespace product {

inline constexpr char kTitle[] = "Tavik";            // message box titles, the mutex, settings
inline constexpr char kVersion[] = "5.04";
inline constexpr char kMainCaption[] = "Tavik 5.04";  // main window caption, empty tray tip
inline constexpr char kSettingsApp[] = "Vardex";      // every setting but the log-server login
inline constexpr char kLoginSettingsApp[] = "Tavik";  // the log-server login

}  // namespace product
