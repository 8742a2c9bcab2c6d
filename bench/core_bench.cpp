// Host benchmarks of the work Tavik does in its own code, whose cost is the same natively as in
// the Windows build: parsing a long reason list (every press of a reason button reads it anew),
// loading its entries into the reason submenu of the menu model (and unloading the last
// load's first, as every press does), and building the lines it types. What the Windows calls cost (the room search, a send, the
// menus) is measured on the real program under Wine by scripts/bench.sh; the simulated desktop
// of the host tests has costs of its own and is left out of every figure.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/lines.h"
#include "lists/list_file.h"
#include "ui/form.h"
#include "ui/menu.h"

static void BM_ParseList(benchmark::State& state) {
  std::string content;
  for (int i = 0; i < state.range(0); ++i) {
    content += "\"A reason line, with a comma, number " + std::to_string(i) + "\",\"Short " +
               std::to_string(i) + "\"\r\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(lists::ParseList(content));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}
BENCHMARK(BM_ParseList)->Arg(20)->Arg(1000)->Arg(32767);

// A reason submenu's entries as the list loader makes them: the last load's entries unloaded,
// then one entry a record with its short name. The renderer's HMENU is not part of this.
static void BM_ReloadListMenu(benchmark::State& state) {
  ui::Form form("frmBench", "Bench", ui::Rect{0, 0, 4320, 5940});
  ui::MenuItem file(form, "mnuFile", "&File");
  ui::MenuItem kick(file, "MNUKICK", "&Kick");
  ui::MenuItem entry0(kick, "Mnu_RREASONS", "", 0);
  const auto load = [&] {
    kick.RemoveLoaded();
    for (int i = 1; i < state.range(0); ++i) {
      kick.Load("Mnu_RREASONS", "", i).SetCaption("Reason " + std::to_string(i));
    }
  };
  load();  // every press after the first unloads a full list first
  for (auto _ : state) load();
}
BENCHMARK(BM_ReloadListMenu)->Arg(1000)->Arg(8192)->Arg(32767)->Unit(benchmark::kMillisecond);

// The lines of a punish with its follow-up kick and of a ban, as a reason menu builds them.
static void BM_LineBuilders(benchmark::State& state) {
  const std::string nick = "some_user_with_a_long_nick";
  const std::string reason = "Please do not spam the room with the same line over and over";
  const std::string signature = " - the room's operators";
  for (auto _ : state) {
    benchmark::DoNotOptimize(lines::Punish(nick, "7200"));
    benchmark::DoNotOptimize(lines::KickPunished(nick, reason, signature));
    benchmark::DoNotOptimize(lines::KickWithReason(nick, reason, signature));
    benchmark::DoNotOptimize(lines::BanIpOfNick(nick));
    benchmark::DoNotOptimize(lines::KickBannedWithReason(nick, reason));
  }
}
BENCHMARK(BM_LineBuilders);
