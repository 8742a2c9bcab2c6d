// What the program is built from (the outside services) and the program-wide values that the
// main window and the subsystems share. WinMain fills the services with the Windows ones,
// tests with the doubles.
#pragma once

#include <string>
#include <vector>

#include "common/product.h"
#include "common/settings_table.h"
#include "lists/list_file.h"
#include "platform/capture_sources.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/desktop.h"
#include "platform/http.h"
#include "platform/journal_files.h"
#include "platform/keyboard.h"
#include "platform/processes.h"
#include "platform/run_at_logon.h"
#include "platform/secrets.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/socket.h"
#include "platform/sound.h"
#include "platform/tray.h"
#include "ui/host.h"

namespace app {

struct Services {
  ui::Host& host;
  platform::Desktop& desktop;
  platform::Keyboard& keyboard;
  platform::Clock& clock;
  platform::Settings& settings;
  platform::Processes& processes;
  platform::Shell& shell;
  platform::Tray& tray;
  platform::RunAtLogon& runAtLogon;
  platform::CodePage& codePage;
  platform::Sound& sound;
  platform::CaptureSources& captureSources;
  platform::Socket& logSocket;  // the log server connection
  platform::Secrets& secrets;
  platform::Http& http;  // the upgrade check
  platform::JournalFiles& journalFiles;

  // The settings by name (common/settings_table.h).
  setting::Store Stored() const { return setting::Store(settings); }
};

struct SharedValues {
  std::string SignatureText;
  std::string PunishTimeText;
  bool InTray = false;
  std::vector<lists::ListEntry> ListEntries{1};  // the list loaded last
  std::string NewVersion;  // the version the upgrade check found
};

}  // namespace app
