#!/usr/bin/env bash
# Runs the tests of the Windows build (build/win, built already) through Wine, in lanes: each
# lane a virtual display and a Wine prefix of its own, one test in each lane at a time (see
# "How the test command uses the machine" in the README). Arguments go to ctest as they are,
# for example `scripts/windows-tests.sh -R '^e2e_punish$'` for one test. TAVIK_TEST_LANES sets
# how many lanes (by default as many as there are cores, 2 to 6). The lanes are made afresh
# from the build's prefix and gone again afterwards. Exits with ctest's status.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

trap stop_lanes EXIT
start_lanes || exit 1
TAVIK_LANES_FILE="$LANES_DIR/resources.json" \
  ctest --test-dir "$WIN_BUILD" --output-on-failure -j "$LANE_COUNT" "$@"
