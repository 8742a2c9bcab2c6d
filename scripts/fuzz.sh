#!/usr/bin/env bash
# Runs the libFuzzer harnesses of tests/fuzz (one per parser of outside input) and keeps what
# they find. The harnesses are built with clang in their own build directory (build/fuzz), so
# the ordinary host build is left alone.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#     Each harness (all of them by default) for SECONDS (default 600) on $JOBS workers. The
#     corpus grows from run to run in build/fuzz-work/<harness>/corpus, started from the
#     committed seeds in tests/fuzz/corpus/<harness>; a crash is kept in
#     build/fuzz-work/<harness>/crashes. To fold new finds into the seeds, minimised:
#       build/fuzz/tests/fuzz/<harness> -merge=1 tests/fuzz/corpus/<harness> \
#         build/fuzz-work/<harness>/corpus
#   scripts/fuzz.sh --check SECONDS HARNESS...
#     The test command's short run: one worker a harness, from a fresh copy of the committed
#     seeds, and nothing kept but a crash (build/fuzz/check/<harness>/crashes), so the tree
#     stays clean; $JOBS harnesses at a time, each one's report shown whole when it ends.
#
# Exits non-zero when a harness does not build or finds a crash (a sanitizer report, a broken
# property, a hang or running out of memory). TAVIK_DETECT_LEAKS=0 leaves leaks out, for a
# machine where LeakSanitizer cannot run (scripts/test.sh finds that out itself).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

FUZZ_BUILD="${FUZZ_BUILD:-$ROOT/build/fuzz}"
FUZZ_WORK="${FUZZ_WORK:-$ROOT/build/fuzz-work}"
SEEDS="$ROOT/tests/fuzz/corpus"

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
seconds="${1:-600}"
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [--check] [SECONDS] [HARNESS...]" >&2
  exit 2
fi

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for dir in "$SEEDS"/*/; do
    harnesses+=("$(basename "$dir")")
  done
fi
for harness in "${harnesses[@]}"; do
  if [ ! -d "$SEEDS/$harness" ]; then
    echo "fuzz.sh: no harness \"$harness\" (there is no tests/fuzz/corpus/$harness)" >&2
    exit 2
  fi
done

if [ "$check" -eq 0 ]; then
  "$ROOT/scripts/setup.sh" || exit 1
fi

log="$(mktemp)"
if ! cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DTAVIK_FUZZ=ON >"$log" 2>&1; then
  cat "$log"
  rm -f "$log"
  echo "fuzz.sh: configuring $FUZZ_BUILD failed" >&2
  exit 1
fi
rm -f "$log"

# Runs one harness; its output goes to a log beside its corpus, shown when it finds something.
fuzz() {
  local harness="$1" work workers
  if [ "$check" -eq 1 ]; then
    work="$FUZZ_BUILD/check/$harness"
    workers=1
    rm -rf "$work"
  else
    work="$FUZZ_WORK/$harness"
    workers="$JOBS"
  fi
  mkdir -p "$work/corpus" "$work/crashes"
  local seed
  for seed in "$SEEDS/$harness"/*; do
    [ -e "$work/corpus/$(basename "$seed")" ] || cp "$seed" "$work/corpus/"
  done
  touch "$work/started"

  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
    -detect_leaks="${TAVIK_DETECT_LEAKS:-1}" -print_final_stats=1
    -artifact_prefix="$work/crashes/")
  [ "$workers" -gt 1 ] && args+=(-fork="$workers")
  echo "fuzzing $harness for ${seconds}s on $workers worker(s), corpus $work/corpus"

  local binary="$FUZZ_BUILD/tests/fuzz/$harness" status
  "$binary" "${args[@]}" "$work/corpus" >"$work/fuzz.log" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$work/fuzz.log"
    echo "$harness found a problem (exit status $status); the inputs that cause it:"
    find "$work/crashes" -type f -newer "$work/started" -print | sed 's/^/  /'
    echo "run one again with: $binary <input>"
    return 1
  fi
  local runs
  runs="$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$work/fuzz.log" | tail -n 1)"
  echo "$harness: no problem found in ${runs:-?} runs; corpus now" \
    "$(find "$work/corpus" -type f | wc -l) inputs"
}

failed=()
built=()
# All at once; when that fails, one by one, to name the harness that does not build.
if cmake --build "$FUZZ_BUILD" --target "${harnesses[@]}" -j "$JOBS"; then
  built=("${harnesses[@]}")
else
  for harness in "${harnesses[@]}"; do
    if cmake --build "$FUZZ_BUILD" --target "$harness" -j "$JOBS"; then
      built+=("$harness")
    else
      failed+=("$harness (build)")
    fi
  done
fi

if [ "$check" -eq 0 ]; then
  for harness in "${built[@]}"; do
    fuzz "$harness" || failed+=("$harness")
  done
else
  # One worker each, $JOBS at a time; a harness's report waits in its folder until it ends.
  reports="$(mktemp -d)"
  declare -A running=()
  finish_one() {
    local pid harness
    wait -n -p pid "${!running[@]}"
    harness="${running[$pid]}"
    unset "running[$pid]"
    cat "$reports/$harness.out"
    [ -e "$reports/$harness.failed" ] && failed+=("$harness")
  }
  for harness in "${built[@]}"; do
    [ "${#running[@]}" -lt "$JOBS" ] || finish_one
    { fuzz "$harness" || touch "$reports/$harness.failed"; } >"$reports/$harness.out" 2>&1 &
    running[$!]="$harness"
  done
  while [ "${#running[@]}" -gt 0 ]; do
    finish_one
  done
  rm -rf "$reports"
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz.sh: FAILED: ${failed[*]}"
  exit 1
fi
