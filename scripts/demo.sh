#!/usr/bin/env bash
# Shows Tavik beside the stand-in chat client: installs what is missing, builds the Windows
# programs, then starts roomsim.exe with one room ("Lobby") and tavik.exe under Wine.
# On a real display (DISPLAY set and answering) both stay up until you close Tavik. Without
# one they run on a private virtual display; once Tavik has had a few seconds to attach to the
# room, the script saves a screenshot of that display, prints where it is, and ends both.
# What the room received is in build/win/demo/transcript.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/setup.sh"
configure_windows_build >/dev/null
cmake --build "$WIN_BUILD" -j "$JOBS" --target tavik roomsim

TAVIK="$WIN_BUILD/src/win32/tavik.exe"
ROOMSIM="$WIN_BUILD/tools/roomsim/roomsim.exe"
DEMO_DIR="$WIN_BUILD/demo"
TRANSCRIPT="$DEMO_DIR/transcript.txt"
SCREENSHOT="$DEMO_DIR/tavik-demo.png"
mkdir -p "$DEMO_DIR"
rm -f "$TRANSCRIPT"

# Wine shows the Unix file system as drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# True once a window with exactly this caption exists on the display.
window_shown() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\""; }

wait_for_window() {
  local caption="$1" seconds="$2" waited=0
  until window_shown "$caption"; do
    if [ "$waited" -ge $((seconds * 10)) ]; then
      echo "demo: no window \"$caption\" after $seconds s" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

virtual=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  virtual=1
  unset DISPLAY
fi

cleanup() {
  stop_wine
  stop_xvfb
}
trap cleanup EXIT

if [ "$virtual" -eq 1 ]; then
  start_xvfb
fi
boot_wine_prefix

(cd "$DEMO_DIR" && exec "$WIN_BUILD/wine-run.sh" "$ROOMSIM" --room Lobby \
  --transcript "$(windows_path "$TRANSCRIPT")") &
wait_for_window "Lobby: Video Chat Room" 60

(cd "$DEMO_DIR" && exec "$WIN_BUILD/wine-run.sh" "$TAVIK") &
TAVIK_PID=$!
wait_for_window "Tavik 5.04" 60

if [ "$virtual" -eq 1 ]; then
  # Tavik looks for the room once a second after its first activation.
  sleep 4
  import -window root "$SCREENSHOT"
  echo "screenshot: $SCREENSHOT"
  echo "room transcript: $TRANSCRIPT"
else
  echo "Tavik and roomsim are running on $DISPLAY; close Tavik to end the demo."
  echo "room transcript: $TRANSCRIPT"
  wait "$TAVIK_PID" || true
fi
