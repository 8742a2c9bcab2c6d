#!/usr/bin/env bash
# Shows Tavik beside the stand-in chat client on a Wine virtual desktop (title bars, a
# taskbar with a notification area, as on Windows): installs what is missing, builds the
# Windows programs, then runs demo_scene.exe inside the desktop. It starts roomsim.exe with
# one room ("Lobby"), places Tavik to the right of the room window, waits until Tavik has
# attached, takes a nick from the room's user menu and punishes it, so both windows show
# Tavik at work.
# On a real display (DISPLAY set and answering) the desktop stays up until you close Tavik.
# Without one it runs on a private virtual display, saves a screenshot of the desktop as an
# 8-bit PNG (build/win/demo/tavik-demo.png), prints where it is, and ends. With
# --update-docs the screenshot is also copied to docs/screenshot.png.
# What the room received is in build/win/demo/transcript.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

update_docs=0
for argument in "$@"; do
  case "$argument" in
    --update-docs) update_docs=1 ;;
    *)
      echo "usage: demo.sh [--update-docs]" >&2
      exit 2
      ;;
  esac
done

"$ROOT/scripts/setup.sh"
configure_windows_build >/dev/null
cmake --build "$WIN_BUILD" -j "$JOBS" --target tavik roomsim demo_scene

TAVIK="$WIN_BUILD/src/win32/tavik.exe"
ROOMSIM="$WIN_BUILD/tools/roomsim/roomsim.exe"
SCENE="$WIN_BUILD/tests/e2e/demo_scene.exe"
DEMO_DIR="$WIN_BUILD/demo"
SCREENSHOT="$DEMO_DIR/tavik-demo.png"
DESKTOP_NAME="Tavik"
DESKTOP_SIZE="1280x720"
mkdir -p "$DEMO_DIR"
rm -f "$DEMO_DIR/posed" "$DEMO_DIR/done" "$DEMO_DIR/transcript.txt" "$SCREENSHOT"

virtual=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  virtual=1
  unset DISPLAY
fi

# Waits for a background job, at most `seconds`; true when it ended.
wait_bounded() {
  local pid="$1" seconds="$2" waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -ge $((seconds * 10)) ] && return 1
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop_wine
  stop_xvfb
}
trap cleanup EXIT

if [ "$virtual" -eq 1 ]; then
  start_xvfb
fi
boot_wine_prefix

scene_args=("$TAVIK" "$ROOMSIM" "$DEMO_DIR")
[ "$virtual" -eq 1 ] || scene_args+=(--until-closed)
"$WIN_BUILD/wine-run.sh" explorer "/desktop=$DESKTOP_NAME,$DESKTOP_SIZE" "$SCENE" \
  "${scene_args[@]}" &
SCENE_PID=$!

# demo_scene writes "posed" once the windows show what the picture should.
waited=0
until [ -s "$DEMO_DIR/posed" ]; do
  if ! kill -0 "$SCENE_PID" 2>/dev/null || [ "$waited" -ge 1200 ]; then
    echo "demo: the scene was not set up" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
if [ "$(cat "$DEMO_DIR/posed")" != "posed" ]; then
  echo "demo: $(cat "$DEMO_DIR/posed")" >&2
  touch "$DEMO_DIR/done"
  wait_bounded "$SCENE_PID" 30 || true
  exit 1
fi

if [ "$virtual" -eq 1 ]; then
  raw="$DEMO_DIR/desktop-raw.png"
  # The desktop's own window, without the rest of the (larger) virtual display.
  desktop_id="$(xwininfo -root -tree | grep -F "\"$DESKTOP_NAME - Wine desktop\"" |
    awk '{print $1}' | head -n 1)"
  if [ -n "$desktop_id" ]; then
    import -window "$desktop_id" "$raw"
  else
    import -window root -crop "$DESKTOP_SIZE+0+0" +repage "$raw"
  fi
  touch "$DEMO_DIR/done"
  wait_bounded "$SCENE_PID" 30 || echo "demo: the scene did not end by itself; stopping Wine" >&2
  # A palette of 256 colours keeps the flat desktop picture small.
  convert "$raw" -colors 256 "PNG8:$SCREENSHOT"
  rm -f "$raw"
  echo "screenshot: $SCREENSHOT ($(stat -c %s "$SCREENSHOT") bytes)"
  if [ "$update_docs" -eq 1 ]; then
    mkdir -p "$ROOT/docs"
    cp "$SCREENSHOT" "$ROOT/docs/screenshot.png"
    echo "copied to $ROOT/docs/screenshot.png"
  fi
else
  echo "Tavik and roomsim are running on $DISPLAY; close Tavik to end the demo."
  wait "$SCENE_PID" || true
fi
echo "room transcript: $DEMO_DIR/transcript.txt"
