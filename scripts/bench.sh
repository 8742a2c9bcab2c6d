#!/usr/bin/env bash
# Benchmarks the real tavik.exe under Wine against floor programs measured in the same run (see
# "Performance" in README.md): installs what is missing, builds the Windows programs, starts a
# private virtual display and the build's Wine prefix as scripts/test.sh does, and runs
# tavik_bench, which prints the table and writes it to build/win/bench/results.md (every sample
# to samples.txt beside it; what the programs print on stderr, Wine's and ALSA's messages among
# it, to stderr.txt), then the journal's figures (scripts/bench_journal.sh). Not part of the test
# command.
#
#   scripts/bench.sh [--runs N] [--only startup,variants,attach,menu,list,idle,countdown,walk,logs]
#                    [--idle-seconds S] [--walk-seconds S]
#
# The machine may be busy with other work: every figure is a ratio to its floor in the same
# run, over several runs, so a load that comes and goes moves both sides alike.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/setup.sh" || exit 1

OUT="$WIN_BUILD/bench"
# The whole benchmark takes about 20 minutes; past this it is stopped, whatever hangs.
BENCH_TIMEOUT="${BENCH_TIMEOUT:-5400}"

cleanup() {
  stop_wine
  stop_xvfb
}
trap cleanup EXIT

configure_windows_build || exit 1
cmake --build "$WIN_BUILD" -j "$JOBS" --target tavik_bench || exit 1
start_xvfb || exit 1
boot_wine_prefix || exit 1

# The wineserver of this prefix, whose CPU the driver reads beside each program's: the server
# whose working folder is server-DEV-INODE of the prefix (in hex), in Wine's temporary folder.
wineserver_pid() {
  local name pid
  name="server-$(stat -c '%D' "$WIN_BUILD/wineprefix")-$(printf '%x' "$(stat -c '%i' "$WIN_BUILD/wineprefix")")"
  for pid in $(pgrep wineserver); do
    if [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" = "$name" ]; then
      echo "$pid"
      return
    fi
  done
  echo 0
}
SERVER_PID="$(wineserver_pid)"
echo "wineserver of the prefix: pid $SERVER_PID"

mkdir -p "$OUT"
timeout --kill-after=30 "$BENCH_TIMEOUT" "$WIN_BUILD/wine-run.sh" "$WIN_BUILD/bench/wine/tavik_bench.exe" \
  --tavik "$WIN_BUILD/src/win32/tavik.exe" \
  --roomsim "$WIN_BUILD/tools/roomsim/roomsim.exe" \
  --logserver "$WIN_BUILD/tools/logserver/logserver.exe" \
  --floor "$WIN_BUILD/bench/wine/floor.exe" \
  --floor-imports "$WIN_BUILD/bench/wine/floor_tavik_imports.exe" \
  --crowd "$WIN_BUILD/bench/wine/crowd.exe" \
  --out "$OUT" \
  --wineserver-pid "$SERVER_PID" \
  "$@" 2>"$OUT/stderr.txt"
status=$?
if [ "$status" -ne 0 ]; then
  echo "the benchmark failed (exit code $status)" >&2
  exit "$status"
fi
echo "written to $OUT/results.md"
# The journal's figures, on the host with real files.
"$ROOT/scripts/bench_journal.sh"
