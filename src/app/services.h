// What the program is built from (the outside services), the objects behind them in the order
// of their making and ending, and the program-wide values that the main window and the
// subsystems share. WinMain fills the services with the Windows ones, tests with the doubles.
#pragma once

#include <string>
#include <type_traits>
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

namespace detail {

// A service made from what the start gives (the program's instance, for those that ask for it)
// or from nothing.
template <class T, class Start>
T MakeService(Start& start) {
  if constexpr (std::is_constructible_v<T, Start&>) {
    return T(start);
  } else {
    return T();
  }
}

}  // namespace detail

// The services' objects themselves, of the kinds `Kinds` names (Kinds::Host, Kinds::Desktop,
// ...), made in the order of the members below and so ended in the reverse order once the
// program built on them has ended; each says why it comes where it does:
//
//   app::OwnedServices<WindowsServices> services(instance);
//   app::Program program(services.Refs());
//   ...                                   // the loop; then the program ends, then these
template <class Kinds>
class OwnedServices {
 public:
  template <class Start>
  explicit OwnedServices(Start& start)
      : host(detail::MakeService<typename Kinds::Host>(start)),
        settings(detail::MakeService<typename Kinds::Settings>(start)),
        journalFiles(detail::MakeService<typename Kinds::JournalFiles>(start)),
        processes(detail::MakeService<typename Kinds::Processes>(start)),
        clock(detail::MakeService<typename Kinds::Clock>(start)),
        codePage(detail::MakeService<typename Kinds::CodePage>(start)),
        desktop(detail::MakeService<typename Kinds::Desktop>(start)),
        shell(detail::MakeService<typename Kinds::Shell>(start)),
        runAtLogon(detail::MakeService<typename Kinds::RunAtLogon>(start)),
        sound(detail::MakeService<typename Kinds::Sound>(start)),
        tray(detail::MakeService<typename Kinds::Tray>(start)),
        keyboard(detail::MakeService<typename Kinds::Keyboard>(start)),
        captureSources(detail::MakeService<typename Kinds::CaptureSources>(start)),
        secrets(detail::MakeService<typename Kinds::Secrets>(start)),
        logSocket(detail::MakeService<typename Kinds::Socket>(start)),
        http(detail::MakeService<typename Kinds::Http>(start)) {}
  OwnedServices(const OwnedServices&) = delete;
  OwnedServices& operator=(const OwnedServices&) = delete;

  Services Refs() {
    return {host,      desktop, keyboard,   clock,       settings, processes,
            shell,     tray,    runAtLogon, codePage,    sound,    captureSources,
            logSocket, secrets, http,       journalFiles};
  }

  // First made, last ended: every other service reports its faults through it, and the
  // windows of all of them live on its thread's loop.
  typename Kinds::Host host;
  // Ended after every service that may still store something as it ends.
  typename Kinds::Settings settings;
  // Likewise the journal's files: each record is flushed as it is written, and nothing after
  // the program writes one.
  typename Kinds::JournalFiles journalFiles;
  // Holds the single-instance mark until nearly the end: a Tavik started while this one is
  // ending is told that one still runs, rather than taking the same tray icon and settings.
  typename Kinds::Processes processes;
  // These end with nothing to let go of.
  typename Kinds::Clock clock;
  typename Kinds::CodePage codePage;
  typename Kinds::Desktop desktop;
  typename Kinds::Shell shell;
  typename Kinds::RunAtLogon runAtLogon;
  typename Kinds::Sound sound;
  // Takes its icon away if the program's end did not, so no icon stays for a program gone.
  typename Kinds::Tray tray;
  // Stops the input events and the foreground hook, which would otherwise still call in.
  typename Kinds::Keyboard keyboard;
  // Ends COM on this thread, which it started: once nothing of the program holds a device.
  typename Kinds::CaptureSources captureSources;
  typename Kinds::Secrets secrets;
  // Closes the log connection; an answer still on its way is dropped with its window.
  typename Kinds::Socket logSocket;
  // Last made, first ended: a GET still in flight is abandoned before anything its answer
  // could reach has gone.
  typename Kinds::Http http;
};

struct SharedValues {
  std::string SignatureText;
  std::string PunishTimeText;
  bool InTray = false;
  std::vector<lists::ListEntry> ListEntries{1};  // the list loaded last
  std::string NewVersion;  // the version the upgrade check found
};

}  // namespace app
