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
# With --logs it shows a log search instead: the stand-in log server (logserver.exe) runs in
# the background on 127.0.0.1:1979 and answers with a made-up log of bob's kicks, punishes and
# bans; the scene types "bob" into Tavik's nick box, logs in through "AdvCmds > Connect To
# Quibbet", searches, and places the "Retrieve Logs" window beside the room. Its screenshot is
# build/win/demo/tavik-logs.png (with --update-docs also docs/screenshot-logs.png).
# With --journal it writes a month of made-up journal records, poses the punish, and opens the
# journal window ("AdvCmds > Journal…") over the room: build/win/demo/tavik-journal.png (with
# --update-docs also docs/screenshot-journal.png).
# What the room received is in build/win/demo/transcript.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

update_docs=0
logs=0
journal=0
for argument in "$@"; do
  case "$argument" in
    --update-docs) update_docs=1 ;;
    --logs) logs=1 ;;
    --journal) journal=1 ;;
    *)
      echo "usage: demo.sh [--logs | --journal] [--update-docs]" >&2
      exit 2
      ;;
  esac
done

"$ROOT/scripts/setup.sh"
configure_windows_build >/dev/null
targets=(tavik roomsim demo_scene)
[ "$logs" -eq 0 ] || targets+=(logserver)
cmake --build "$WIN_BUILD" -j "$JOBS" --target "${targets[@]}"

TAVIK="$WIN_BUILD/src/win32/tavik.exe"
ROOMSIM="$WIN_BUILD/tools/roomsim/roomsim.exe"
SCENE="$WIN_BUILD/tests/e2e/demo_scene.exe"
DEMO_DIR="$WIN_BUILD/demo"
SCREENSHOT="$DEMO_DIR/tavik-demo.png"
DOCS_SCREENSHOT="$ROOT/docs/screenshot.png"
if [ "$logs" -eq 1 ]; then
  SCREENSHOT="$DEMO_DIR/tavik-logs.png"
  DOCS_SCREENSHOT="$ROOT/docs/screenshot-logs.png"
fi
if [ "$journal" -eq 1 ]; then
  SCREENSHOT="$DEMO_DIR/tavik-journal.png"
  DOCS_SCREENSHOT="$ROOT/docs/screenshot-journal.png"
fi
LOGSERVER="$WIN_BUILD/tools/logserver/logserver.exe"
LOG_FILE="$DEMO_DIR/bob-log.txt"
LOGSERVER_READY="$DEMO_DIR/logserver-ready.txt"
# The server's date, fixed so the picture is the same on every run; the log's entries lie in
# the 7 days before it, which the log window searches by default.
LOG_DATE="06/12/26"
DESKTOP_NAME="Tavik"
DESKTOP_SIZE="1280x720"
mkdir -p "$DEMO_DIR"
rm -f "$DEMO_DIR/posed" "$DEMO_DIR/done" "$DEMO_DIR/transcript.txt" "$SCREENSHOT" \
  "$LOGSERVER_READY"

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

# A Unix path as a Windows program under Wine reads it: drive Z:.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# The made-up log the server answers every search with: what the room's log server keeps of
# one nick, a line an entry, CR LF as the server sends them.
write_log() {
  local entries=(
    "06/05/26 19:02:11|/kick|rita|Please do not spam the room"
    "06/05/26 19:14:38|/kick|rita|Flooding the text chat"
    "06/05/26 19:20:05|/punish|rita|Flooding the text chat"
    "06/06/26 21:47:52|/kick|sam|Hogging the mic"
    "06/06/26 22:03:19|/kick|sam|Hogging the mic"
    "06/07/26 18:30:44|/punish|demo|Advertising another room"
    "06/07/26 18:31:59|/kick|demo|Advertising another room"
    "06/08/26 20:12:07|/kick|rita|Rude to other users"
    "06/08/26 20:40:26|/punish|rita|Rude to other users"
    "06/08/26 20:41:31|/kick|rita|Rude to other users"
    "06/09/26 17:55:13|/kick|sam|Please do not spam the room"
    "06/09/26 23:08:48|/kick|demo|Camming off topic"
    "06/10/26 19:26:02|/punish|sam|Flooding the text chat"
    "06/10/26 19:27:17|/kick|sam|Flooding the text chat"
    "06/10/26 22:15:40|/kick|rita|Hogging the mic"
    "06/11/26 20:04:55|/kick|demo|Please do not spam the room"
    "06/11/26 20:33:21|/punish|demo|Back after a kick, still spamming"
    "06/11/26 20:34:36|/kick|demo|Back after a kick, still spamming"
    "06/12/26 18:48:09|/ban|sam|Repeated flooding after punishes"
    "06/12/26 18:49:24|/kick|sam|Repeated flooding after punishes"
  )
  local entry date time action by reason
  {
    printf 'Log of All for bob, 06/05/26 to %s, From User\r\n' "$LOG_DATE"
    for entry in "${entries[@]}"; do
      IFS='|' read -r date time action by reason <<<"${entry/ /|}"
      printf '%s %s  bob  %-8s by %-6s %s\r\n' "$date" "$time" "$action" "$by" "$reason"
    done
    printf '%d entries\r\n' "${#entries[@]}"
  } >"$LOG_FILE"
}

LOGSERVER_PID=""
stop_logserver() {
  if [ -n "$LOGSERVER_PID" ]; then
    kill "$LOGSERVER_PID" 2>/dev/null || true
    wait "$LOGSERVER_PID" 2>/dev/null || true
    LOGSERVER_PID=""
  fi
}

cleanup() {
  stop_logserver
  stop_wine
  stop_xvfb
}
trap cleanup EXIT

if [ "$virtual" -eq 1 ]; then
  start_xvfb
fi
boot_wine_prefix

scene_args=("$TAVIK" "$ROOMSIM" "$DEMO_DIR")
if [ "$logs" -eq 1 ]; then
  write_log
  "$WIN_BUILD/wine-run.sh" "$LOGSERVER" --bind 127.0.0.1 --port 1979 --user demo \
    --password demo-pass --date "$LOG_DATE" --log-file "$(windows_path "$LOG_FILE")" \
    --ready-file "$(windows_path "$LOGSERVER_READY")" >"$DEMO_DIR/logserver.txt" 2>&1 &
  LOGSERVER_PID=$!
  waited=0
  until [ -s "$LOGSERVER_READY" ]; do
    if ! kill -0 "$LOGSERVER_PID" 2>/dev/null || [ "$waited" -ge 300 ]; then
      echo "demo: the log server did not start: $(cat "$DEMO_DIR/logserver.txt")" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  scene_args+=(--logs "$LOG_FILE")
fi
[ "$journal" -eq 0 ] || scene_args+=(--journal)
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
    cp "$SCREENSHOT" "$DOCS_SCREENSHOT"
    echo "copied to $DOCS_SCREENSHOT"
  fi
else
  if [ "$logs" -eq 1 ]; then
    echo "Tavik, roomsim and logserver are running on $DISPLAY; close Tavik to end the demo."
  else
    echo "Tavik and roomsim are running on $DISPLAY; close Tavik to end the demo."
  fi
  wait "$SCENE_PID" || true
fi
echo "room transcript: $DEMO_DIR/transcript.txt"
[ "$logs" -eq 0 ] || echo "log server output: $DEMO_DIR/logserver.txt"
