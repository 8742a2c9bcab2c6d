// The process the panic key ends, on the simulated desktop: the attached room's own, whatever
// other window calls itself "Camfrog Video Chat" above the client; only without a room does the
// title decide. And the whole program's F9 with an impostor above the client.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/hotkey_setup.h"
#include "app/panic_target.h"
#include "support/program_fixture.h"
#include "support/sim_desktop.h"

namespace {

using app::ChoosePanicTarget;
using app::PanicTarget;
using platform::ProcessId;
using platform::Window;
using testing_support::ProgramFixture;
using testing_support::SimDesktop;

constexpr ProcessId kClient = 4242;
constexpr ProcessId kImpostor = 777;
constexpr int kF9 = 0x78;

// The client's main window and its room, and (created last, so on top of both) an impostor
// window of another program with the client's title.
struct Desk {
  SimDesktop desktop;
  Window client = 0;
  Window room = 0;
  Window impostor = 0;
};

enum Which { None, Client, Room, Impostor };

TEST(PanicTarget, TheAttachedRoomsProcessOrWithoutARoomTheTitlesOwner) {
  struct Case {
    const char* name;
    bool clientWindow;    // the client shows its main window
    bool impostorWindow;  // another program's window with that title, above the client
    bool roomClosed;      // the room window closed since the last search
    Which attached;       // the room link's RoomWindow (its RoomProcessId is the client's)
    ProcessId ended;      // 0: nothing is ended
    Which checkedBy;
    Which iconOf;
  };
  const Case cases[] = {
      {"room attached, impostor above the client", true, true, false, Room, kClient, Room, Client},
      {"room attached, no impostor", true, false, false, Room, kClient, Room, Client},
      {"room attached, the client shows no main window", false, true, false, Room, kClient, Room,
       None},
      {"room closed since the search: the client's main window proves it", true, true, true, Room,
       kClient, Client, Client},
      {"room closed and no main window of the client: nothing", false, true, true, Room, 0, None,
       None},
      {"the attached window now another program's: the client's main window proves it", true, true,
       false, Impostor, kClient, Client, Client},
      {"no room, only the client: its title decides", true, false, false, None, kClient, Client,
       Client},
      {"no room, impostor above the client: the topmost title decides", true, true, false, None,
       kImpostor, Impostor, Impostor},
      {"no room, no client", false, false, false, None, 0, None, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk d;
    if (c.clientWindow) d.client = d.desktop.Create(0, "Camfrog", "Camfrog Video Chat", kClient);
    d.room = d.desktop.Create(0, "RoomClass", "Lobby: Video Chat Room", kClient);
    if (c.impostorWindow) {
      d.impostor = d.desktop.Create(0, "Other", "Camfrog Video Chat", kImpostor);
    }
    const Window attachedWindow = c.attached == Room       ? d.room
                                  : c.attached == Impostor ? d.impostor
                                                           : 0;
    if (c.roomClosed) d.desktop.Destroy(d.room);
    auto windowOf = [&](Which w) -> Window {
      switch (w) {
        case Client:
          return d.client;
        case Room:
          return d.room;
        case Impostor:
          return d.impostor;
        default:
          return 0;
      }
    };
    const PanicTarget target =
        ChoosePanicTarget(d.desktop, attachedWindow, c.attached == None ? 0 : kClient);
    EXPECT_EQ(target.process, c.ended);
    EXPECT_EQ(target.checkedBy, windowOf(c.checkedBy));
    EXPECT_EQ(target.clientWindow, windowOf(c.iconOf));
    if (target.process != 0) {
      EXPECT_EQ(d.desktop.OwnerProcess(target.checkedBy), target.process);
    }
  }
}

// F9 in the running program, attached to the room, with an impostor above the client: the
// room's process ends (checked by the room window), the client's own icon goes, the impostor's
// program is left alone.
TEST(PanicTarget, F9EndsTheAttachedClientAndLeavesTheImpostor) {
  ProgramFixture f;
  f.processes.desktop = &f.desktop;
  const Window client = f.desktop.Create(0, "Camfrog", "Camfrog Video Chat", kClient);
  f.StartAttached();
  const Window impostor = f.desktop.Create(0, "Other", "Camfrog Video Chat", kImpostor);
  ASSERT_EQ(f.desktop.FindTopLevel("Camfrog Video Chat"), impostor);
  f.keyboard.Tap(kF9);
  EXPECT_TRUE(f.host.quit);
  EXPECT_EQ(f.processes.terminated, std::vector<std::uint32_t>{kClient});
  EXPECT_EQ(f.processes.checkedBy, std::vector<std::uintptr_t>{f.room.window});
  EXPECT_EQ(f.tray.removedOfOthers,
            (std::vector<std::pair<std::uintptr_t, unsigned>>{{client, 0}}));
}

// A process id that none of the windows names any more (the room link's id outlived its
// process): nothing is ended, and Tavik still closes.
TEST(PanicTarget, AProcessNoWindowNamesEndsNothing) {
  ProgramFixture f;
  f.processes.desktop = &f.desktop;
  f.desktop.Create(0, "Camfrog", "Camfrog Video Chat", kClient);
  f.StartAttached();
  // The id as the room link knew it; the room window is another process's now.
  f.program->room.RoomProcessId = kImpostor;
  f.keyboard.Tap(kF9);
  EXPECT_TRUE(f.host.quit);
  EXPECT_TRUE(f.processes.terminated.empty());
}

}  // namespace
