// The process the panic key ends, on the simulated desktop: the attached room's own, and only
// when it also shows the client's main window, whatever other window calls itself "Camfrog
// Video Chat" or a room above the client. And the whole program's F9 with an impostor above
// the client, and with a room whose process shows no main window.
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

TEST(PanicTarget, OnlyAProcessOwningTheRoomAndTheClientsMainWindow) {
  struct Case {
    const char* name;
    bool clientWindow;    // the client shows its main window
    bool impostorWindow;  // another program's window with that title, above the client
    bool roomClosed;      // the room window closed since the last search
    Which attached;       // the room link's RoomWindow (its RoomProcessId is the client's)
    ProcessId ended;      // 0: nothing is ended
  };
  const Case cases[] = {
      {"room attached, impostor above the client", true, true, false, Room, kClient},
      {"room attached, no impostor", true, false, false, Room, kClient},
      {"room attached, the client shows no main window", false, true, false, Room, 0},
      {"room closed since the search", true, true, true, Room, 0},
      {"room closed and no main window of the client", false, true, true, Room, 0},
      {"the attached window now another program's", true, true, false, Impostor, 0},
      {"no room, only the client", true, false, false, None, 0},
      {"no room, impostor above the client", true, true, false, None, 0},
      {"no room, no client", false, false, false, None, 0},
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
    const PanicTarget target =
        ChoosePanicTarget(d.desktop, attachedWindow, c.attached == None ? 0 : kClient);
    EXPECT_EQ(target.process, c.ended);
    EXPECT_EQ(target.room, c.ended ? d.room : 0);
    EXPECT_EQ(target.clientWindow, c.ended ? d.client : 0);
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
  EXPECT_EQ(f.processes.checkedBy,
            (std::vector<std::pair<std::uintptr_t, std::uintptr_t>>{{f.room.window, client}}));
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

// A room (however it is titled) whose process shows no window titled as the client's main
// window, attached above the real client, as a browser tab titled like a room would be: F9
// ends no program, leaves every icon, and Tavik still closes without a word.
TEST(PanicTarget, ARoomWhoseProcessHasNoMainWindowEndsNothing) {
  ProgramFixture f;
  f.processes.desktop = &f.desktop;
  f.desktop.Create(0, "Camfrog", "Camfrog Video Chat", kClient);
  f.StartAttached();
  const Window page = f.desktop.Create(0, "Browser", "Lobby: Video Chat Room - Browser", kImpostor);
  f.program->room.RoomWindow = page;
  f.program->room.RoomProcessId = kImpostor;
  f.keyboard.Tap(kF9);
  EXPECT_TRUE(f.host.quit);
  EXPECT_TRUE(f.processes.terminated.empty());
  EXPECT_TRUE(f.tray.removedOfOthers.empty());
  EXPECT_TRUE(f.host.messages.empty());
}

}  // namespace
