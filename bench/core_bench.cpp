// Host benchmarks of the work Tavik does in its own code, whose cost is the same natively as in
// the Windows build: parsing a long reason list (every press of a reason button reads it anew)
// and building the lines it types. What the Windows calls cost (the room search, a send, the
// menus) is measured on the real program under Wine by scripts/bench.sh; the simulated desktop
// of the host tests has costs of its own and is left out of every figure.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/lines.h"
#include "lists/list_file.h"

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
