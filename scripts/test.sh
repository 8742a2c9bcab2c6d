#!/usr/bin/env bash
# Runs every test of Tavik: installs what is missing, builds and tests the host build (unit
# and scenario tests, natively), runs the same tests again in a second host build with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs each fuzz harness briefly, then builds
# the Windows programs with mingw-w64 and runs their tests through Wine, and last makes the
# release from HEAD (scripts/release.sh) and installs, starts and removes it in a fresh Wine
# prefix (tests/install/install_check.sh). Exits non-zero when anything fails.
#
# The Windows tests always run on private virtual displays (Xvfb on free display numbers),
# never on the user's own desktop: they inject keys and move the pointer with SendInput, which
# would both disturb the user and be disturbed by them. They run in lanes: each lane is a
# display and a Wine prefix of its own (copied from the build's prefix), so its keyboard
# focus, pointer, registry and Wine server are its own, and one test runs in each lane at a
# time (TAVIK_TEST_LANES of them; by default as many as there are cores, 2 to 6).
#
# Builds and the host tests run $JOBS jobs: by default one a core, fewer when memory is short.
# At the end the time each stage took is shown.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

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

# The time of each stage, shown at the end.
stage_names=()
stage_seconds=()
stage_started=0
stage() {
  stage_end
  stage_names+=("$1")
  stage_started=$SECONDS
}
stage_end() {
  [ "${#stage_names[@]}" -gt "${#stage_seconds[@]}" ] || return 0
  stage_seconds+=($((SECONDS - stage_started)))
}
show_stage_times() {
  local i total=0
  stage_end
  echo "== time of each stage (JOBS=$JOBS, $(lane_count 2>/dev/null || echo "?") test lanes)"
  for i in "${!stage_names[@]}"; do
    printf '  %-16s %3d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) \
      $((stage_seconds[i] % 60))
    total=$((total + stage_seconds[i]))
  done
  printf '  %-16s %3d:%02d\n' "all" $((total / 60)) $((total % 60))
}

stage "setup"
"$ROOT/scripts/setup.sh" || exit 1

# Host build.
stage "host"
if step "host configure" cmake -S "$ROOT" -B "$HOST_BUILD" -DCMAKE_BUILD_TYPE=Release &&
  step "host build" cmake --build "$HOST_BUILD" -j "$JOBS"; then
  step "host tests" ctest --test-dir "$HOST_BUILD" --output-on-failure -j "$JOBS"
fi

# The host tests again, built with the sanitizers: a memory error, a leak or undefined
# behaviour ends the test that caused it, and so fails it. g++, as in the host build.
ASAN_BUILD="${ASAN_BUILD:-$ROOT/build/host-asan}"

# LeakSanitizer stops the process with ptrace at its exit; where ptrace is not allowed (some
# containers) it fails every program with a fatal error, so there leaks alone are left out.
leak_detection_works() {
  local probe status
  probe="$(mktemp -d)"
  printf 'int main() { return 0; }\n' >"$probe/probe.cpp"
  g++ -fsanitize=address "$probe/probe.cpp" -o "$probe/probe" || {
    rm -rf "$probe"
    return 0  # the build stage will say what is wrong
  }
  ASAN_OPTIONS=detect_leaks=1 "$probe/probe" >"$probe/log" 2>&1
  status=$?
  if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$probe/log"; then
    rm -rf "$probe"
    return 1
  fi
  rm -rf "$probe"
  return 0
}
if leak_detection_works; then
  TAVIK_DETECT_LEAKS=1
else
  TAVIK_DETECT_LEAKS=0
  echo "LeakSanitizer cannot run here (ptrace is not allowed): leaks are not checked"
fi
export TAVIK_DETECT_LEAKS
SANITIZER_ENV=(
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=$TAVIK_DETECT_LEAKS:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
)

# The build runs the test program too (to list its tests), so it gets the options as well.
stage "sanitizers"
if step "sanitizer configure" cmake -S "$ROOT" -B "$ASAN_BUILD" -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_SANITIZE=ON &&
  step "sanitizer build" env "${SANITIZER_ENV[@]}" cmake --build "$ASAN_BUILD" -j "$JOBS"; then
  step "sanitizer tests" env "${SANITIZER_ENV[@]}" \
    ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$JOBS"
fi

# Each fuzz harness for a short while (FUZZ_SECONDS, 20 s by default) from a fresh copy of
# its seeds, $JOBS at a time; scripts/fuzz.sh runs them for longer.
stage "fuzz"
harnesses=()
for seeds in "$ROOT"/tests/fuzz/corpus/*/; do
  harnesses+=("$(basename "$seeds")")
done
step "fuzz" "$ROOT/scripts/fuzz.sh" --check "${FUZZ_SECONDS:-20}" "${harnesses[@]}"

# Windows build, tested through Wine in lanes (scripts/windows-tests.sh).
stage "windows build"
if step "windows configure" configure_windows_build &&
  step "windows build" cmake --build "$WIN_BUILD" -j "$JOBS"; then
  stage "windows tests"
  step "windows tests" "$ROOT/scripts/windows-tests.sh"
  # The release as an operator gets it: made from HEAD by the release script, installed,
  # started and removed again in a fresh Wine prefix of the check's own, on a virtual display
  # of its own. While the working tree is HEAD exactly, the release takes the tavik.exe built
  # and tested above instead of building it again; the install check's signed release is
  # built from HEAD's export all the same, and must be the same program byte for byte.
  stage "release"
  if step "release" env TAVIK_RELEASE_FROM_BUILD="$WIN_BUILD" "$ROOT/scripts/release.sh"; then
    stage "install check"
    step "install check" "$ROOT/tests/install/install_check.sh"
  fi
fi

show_stage_times
if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
