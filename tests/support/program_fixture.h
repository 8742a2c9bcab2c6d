// The whole program on the simulated desktop: one simulated room, the headless host on the
// doubles' virtual clock, and the doubles (ProgramDoubles); Start() runs the program's start-up and
// first activation, and the work that waits for the first paint.
#pragma once

#include <functional>
#include <memory>

#include "app/frm_cops.h"
#include "app/program.h"
#include "support/headless_host.h"
#include "support/program_doubles.h"
#include "support/sim_desktop.h"

namespace testing_support {

struct ProgramFixture : ProgramDoubles {
  explicit ProgramFixture(SimRoom::Options options = {}, platform::Ticks clockStart = 1000)
      : ProgramDoubles(clockStart), host(clock), room(desktop, clock, std::move(options)) {
    desktop.onQuery = [this] {
      clock.Advance(1);
      this->room.React();
    };
    host.onEvents.push_back([this] {
      desktop.Pump();
      this->room.React();
    });
    program = std::make_unique<app::Program>(With(host));
  }

  // The start-up, and the first activation's work that follows the first paint.
  bool Start() {
    const bool started = program->Start();
    host.RunFor(app::kFirstShownMs);
    return started;
  }
  // Starts and waits until the first room search has attached the room.
  void StartAttached() {
    Start();
    host.RunFor(1100);
  }
  app::FrmCops& cops() { return program->frmCops; }
  // The operator picks `nick` in the client's user menu: the nick is captured from the box.
  void CaptureFromUserMenu(const std::string& nick) {
    room.OpenUserMenu();
    room.PickAddressEntry(nick, 100);
    keyboard.PressButton();
    host.RunFor(15);
    keyboard.ReleaseButton();
    room.CloseUserMenu();
  }
  // Runs `action` once, on the event pass `afterMs` virtual milliseconds from now.
  void At(platform::Ticks afterMs, std::function<void()> action) {
    const platform::Ticks due = Now() + afterMs;
    auto done = std::make_shared<bool>(false);
    host.onEvents.push_back([this, due, done, action = std::move(action)] {
      if (*done || static_cast<std::int32_t>(Now() - due) < 0) return;
      *done = true;
      action();
    });
  }
  platform::Ticks Now() { return clock.TickCount(); }

  HeadlessHost host;
  SimRoom room;
  std::unique_ptr<app::Program> program;
};

}  // namespace testing_support
