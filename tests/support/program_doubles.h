// The doubles of every service the program is built from but its host: a virtual clock, the
// simulated desktop and the fakes. The host tests run them with the headless host
// (ProgramFixture); the checks under Wine with the real renderer.
#pragma once

#include "app/services.h"
#include "support/fake_journal_files.h"
#include "support/fakes.h"
#include "support/headless_host.h"
#include "support/sim_desktop.h"

namespace testing_support {

struct ProgramDoubles {
  explicit ProgramDoubles(platform::Ticks clockStart = 1000) : clock(clockStart) {}

  // The program's services: these doubles and `host`.
  app::Services With(ui::Host& host) {
    return app::Services{host,      desktop, keyboard,   clock,       settings, processes,
                         shell,     tray,    runAtLogon, codePage,    sound,    captureSources,
                         logSocket, secrets, http,       journalFiles};
  }

  VirtualClock clock;
  SimDesktop desktop;
  FakeKeyboard keyboard;
  FakeSettings settings;
  FakeProcesses processes;
  FakeShell shell;
  FakeTray tray;
  FakeRunAtLogon runAtLogon;
  FakeCodePage codePage;
  FakeSound sound;
  FakeCaptureSources captureSources;
  FakeSocket logSocket;
  FakeSecrets secrets;
  FakeHttp http;
  FakeJournalFiles journalFiles;
};

}  // namespace testing_support
