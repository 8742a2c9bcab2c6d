#!/usr/bin/env bash
# Runs every test of Tavik: installs what is missing, builds and tests the host build (unit
# and scenario tests, natively), then builds the Windows programs with mingw-w64 and runs
# their tests through Wine. Exits non-zero when anything fails.
#
# The Windows tests always run on a private virtual display (Xvfb on a free display number),
# never on the user's own desktop: they inject keys and move the pointer with SendInput, which
# would both disturb the user and be disturbed by them. They run one at a time for the same
# reason: the display's keyboard focus and pointer are shared.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/setup.sh" || exit 1

failed=()

step() {
  local name="$1"
  shift
  echo "== $name"
  if ! "$@"; then
    failed+=("$name")
    return 1
  fi
}

# Host build.
if step "host configure" cmake -S "$ROOT" -B "$HOST_BUILD" -DCMAKE_BUILD_TYPE=Release &&
  step "host build" cmake --build "$HOST_BUILD" -j "$JOBS"; then
  step "host tests" ctest --test-dir "$HOST_BUILD" --output-on-failure -j "$JOBS"
fi

# Windows build, tested through Wine.
cleanup() {
  stop_wine
  stop_xvfb
}
trap cleanup EXIT

if step "windows configure" configure_windows_build &&
  step "windows build" cmake --build "$WIN_BUILD" -j "$JOBS"; then
  if step "virtual display" start_xvfb && step "wine prefix" boot_wine_prefix; then
    step "windows tests" ctest --test-dir "$WIN_BUILD" --output-on-failure
  fi
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
