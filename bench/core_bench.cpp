// What the poll timer and the panel do most: the room search over a busy desktop (every
// second), a whole send on the simulated client, and loading a long reason list (every press
// of a reason button).
#include <benchmark/benchmark.h>

#include "lists/list_file.h"
#include "support/program_fixture.h"

using testing_support::ProgramFixture;

static void BM_FindRoomWindow(benchmark::State& state) {
  ProgramFixture f;
  // Other programs' windows above the room, as on a real desktop.
  for (int i = 0; i < state.range(0); ++i) {
    f.desktop.Create(0, "Other", "Some program window number " + std::to_string(i), 7);
  }
  for (auto _ : state) {
    f.program->room.FindRoomWindow();
    benchmark::DoNotOptimize(f.program->room.RoomWindow);
  }
}
BENCHMARK(BM_FindRoomWindow)->Arg(10)->Arg(100)->Arg(1000);

static void BM_SendText(benchmark::State& state) {
  ProgramFixture f;
  f.StartAttached();
  for (auto _ : state) {
    f.program->room.SendText("/kick bob No spamming in this room", false, true);
    f.room.lines.clear();
    f.room.buttonEvents.clear();
  }
}
BENCHMARK(BM_SendText);

static void BM_ParseList(benchmark::State& state) {
  std::string content;
  for (int i = 0; i < state.range(0); ++i) {
    content += "\"A reason line, with a comma, number " + std::to_string(i) + "\",\"Short " +
               std::to_string(i) + "\"\r\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(lists::ParseList(content));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ParseList)->Arg(20)->Arg(1000);
