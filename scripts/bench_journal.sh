#!/usr/bin/env bash
# The journal's figures (see "Performance" in README.md): builds bench/journal_bench on the host
# and runs it once per journal size, 50,000 and 1,000,000 records, each in a process of its own
# so that its memory figure is its own. The table goes to build/host/bench/journal.md.
# scripts/bench.sh runs it after the figures under Wine; it also runs alone.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/host"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$BUILD" -j "${JOBS:-4}" --target journal_bench || exit 1
mkdir -p "$BUILD/bench"
out="$BUILD/bench/journal.md"
: >"$out"
for records in 50000 1000000; do
  "$BUILD/bench/journal_bench" --records "$records" --out "$BUILD/bench/journal_$records.md" || exit 1
  if [ -s "$out" ]; then tail -n +3 "$BUILD/bench/journal_$records.md" >>"$out"; else cat "$BUILD/bench/journal_$records.md" >>"$out"; fi
done
echo "written to $out"
