# Shared by the scripts (sourced, not run): where the builds live, how many jobs a build
# runs, a private virtual X display, the Windows build's Wine prefix and its server, and the
# test lanes (each a display and a Wine prefix of its own).

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOST_BUILD="${HOST_BUILD:-$ROOT/build/host}"
WIN_BUILD="${WIN_BUILD:-$ROOT/build/win}"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

# As many jobs as this process has cores (nproc counts the ones taskset leaves it), fewer
# when memory is short: a compiler job of this code takes up to about 1.5 GB.
default_jobs() {
  local cores memory_kb by_memory
  cores="$(nproc 2>/dev/null || echo 2)"
  memory_kb="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null)"
  by_memory=$((${memory_kb:-0} / (1536 * 1024)))
  [ "$by_memory" -ge 1 ] || by_memory=1
  [ -n "$memory_kb" ] || by_memory="$cores"
  echo $((cores < by_memory ? cores : by_memory))
}
JOBS="${JOBS:-$(default_jobs)}"

# Without a sound card, ALSA's stock configuration cannot resolve its "default" device and
# says so in eight lines each time Wine's sound driver looks for it (twice a Wine process).
# Then the configuration below stands in: the same, but "default" is the first card's device
# itself, which is as absent and fails without a word. With a card nothing changes.
if [ -z "${ALSA_CONFIG_PATH:-}" ] && [ -f /usr/share/alsa/alsa.conf ] &&
  ! ls /dev/snd/controlC* >/dev/null 2>&1; then
  export ALSA_CONFIG_PATH="$ROOT/scripts/alsa-no-card.conf"
fi

XVFB_PID=""

# Starts an Xvfb on a display number nobody uses (the server picks it and reports it once it
# accepts connections): its pid in XVFB_LAUNCHED_PID, its display (":N") in
# XVFB_LAUNCHED_DISPLAY.
launch_xvfb() {
  local ready pid waited=0
  ready="$(mktemp)"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$ready" >/dev/null 2>&1 &
  pid=$!
  while [ ! -s "$ready" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 300 ]; then
      echo "Xvfb did not start" >&2
      rm -f "$ready"
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  XVFB_LAUNCHED_PID="$pid"
  XVFB_LAUNCHED_DISPLAY=":$(tr -dc 0-9 <"$ready")"
  rm -f "$ready"
}

# Starts the run's virtual display and exports DISPLAY.
start_xvfb() {
  launch_xvfb || return 1
  XVFB_PID="$XVFB_LAUNCHED_PID"
  export DISPLAY="$XVFB_LAUNCHED_DISPLAY"
  echo "virtual display $DISPLAY (Xvfb pid $XVFB_PID)"
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# The Wine server of a prefix (the build's own by default).
wine_server() {
  WINEPREFIX="${2:-$WIN_BUILD/wineprefix}" "${WINESERVER:-wineserver}" "$1"
}

# Debian's Wine 8 does not look in the folder where fonts-wine puts Wine's own fonts, so
# without this the prefix has no Marlett (caption buttons and menu arrows come out as
# letters) and no Tahoma. Copied into the prefix's Fonts folder, Wine finds them.
install_wine_fonts() {
  local fonts="$WIN_BUILD/wineprefix/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    if [ -f "/usr/share/wine/fonts/$font" ] && [ ! -f "$fonts/$font" ]; then
      cp "/usr/share/wine/fonts/$font" "$fonts/$font"
    fi
  done
}

# Creates the build's Wine prefix when it is not there yet (the first start of Wine takes a
# while), with Wine's fonts, and starts its background services (explorer, services, ...).
create_wine_prefix() {
  "$WIN_BUILD/wine-run.sh" wineboot >/dev/null 2>&1 || true
  if [ ! -f "$WIN_BUILD/wineprefix/system.reg" ]; then
    echo "the Wine prefix $WIN_BUILD/wineprefix was not created" >&2
    return 1
  fi
  install_wine_fonts
}

# The idle cmd.exe that keeps a prefix's Wine up, one a prefix, each waiting on a pipe fed by
# a `sleep` whose pid is in KEEPER_FEED_PIDS.
KEEPER_FEED_PIDS=()
KEEPER_FIFOS=()

# Keeps Wine up for the whole run (in lane LANE's prefix and display, or the build's own
# prefix without one) with an idle cmd.exe: the prefix's background services then run from
# here, with their output sent nowhere. Started by a test instead, they would hold that
# test's output pipe open after it ended and ctest would wait for them until its time-out.
start_keeper() {
  local lane="${1:-}" fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  sleep infinity >"$fifo" &
  KEEPER_FEED_PIDS+=($!)
  KEEPER_FIFOS+=("$fifo")
  TAVIK_LANE="$lane" "$WIN_BUILD/wine-run.sh" cmd.exe <"$fifo" >/dev/null 2>&1 &
}

stop_keepers() {
  local pid fifo
  for pid in "${KEEPER_FEED_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  for fifo in "${KEEPER_FIFOS[@]}"; do
    rm -f "$fifo"
  done
  KEEPER_FEED_PIDS=()
  KEEPER_FIFOS=()
}

# The build's prefix made (once) and kept up, for a script that runs Windows programs on
# $DISPLAY one at a time (demo.sh, bench.sh).
boot_wine_prefix() {
  create_wine_prefix || return 1
  start_keeper
}

# Ends every Windows program of the build's prefix, and the prefix's server.
stop_wine() {
  stop_keepers
  if [ -d "$WIN_BUILD/wineprefix" ]; then
    wine_server -k 2>/dev/null || true
    wine_server -w 2>/dev/null || true
  fi
}

# The Windows tests' lanes. Each lane is a virtual display and a Wine prefix of its own
# ($LANES_DIR/<n>/display and $LANES_DIR/<n>/wineprefix), so a test in one lane has its own
# keyboard focus, pointer, registry and Wine server, and tests in different lanes run at the
# same time. ctest hands the lanes out as resources (each a slot of type "lane" in
# $LANES_DIR/resources.json); wine-run.sh puts a test into the lane it got.
LANES_DIR="$WIN_BUILD/lanes"
LANE_COUNT=0
LANE_XVFB_PIDS=()

# TAVIK_TEST_LANES, or the number of cores, at least 2 and at most 6.
lane_count() {
  if [ -n "${TAVIK_TEST_LANES:-}" ]; then
    if ! [[ "$TAVIK_TEST_LANES" =~ ^[1-9][0-9]?$ ]]; then
      echo "TAVIK_TEST_LANES is a number of lanes from 1 to 99, not \"$TAVIK_TEST_LANES\"" >&2
      return 1
    fi
    echo "$TAVIK_TEST_LANES"
    return 0
  fi
  local cores
  cores="$(nproc 2>/dev/null || echo 2)"
  [ "$cores" -ge 2 ] || cores=2
  [ "$cores" -le 6 ] || cores=6
  echo "$cores"
}

# Makes the lanes afresh: a display each; the build's prefix made (or started) once and its
# server ended, so its registry is on disk; then copied into every lane at once, and each
# copy started and kept up.
start_lanes() {
  local count i prefix pids=() failed=0
  count="$(lane_count)" || return 1
  stop_lanes
  # A run that was killed may have left its lanes' Wine servers behind.
  for prefix in "$LANES_DIR"/*/wineprefix; do
    [ ! -d "$prefix" ] || wine_server -k "$prefix" 2>/dev/null || true
  done
  rm -rf "$LANES_DIR"
  mkdir -p "$LANES_DIR"
  for ((i = 0; i < count; i++)); do
    mkdir -p "$LANES_DIR/$i"
    launch_xvfb || return 1
    LANE_XVFB_PIDS+=("$XVFB_LAUNCHED_PID")
    echo "$XVFB_LAUNCHED_DISPLAY" >"$LANES_DIR/$i/display"
  done
  LANE_COUNT="$count"
  DISPLAY="$(cat "$LANES_DIR/0/display")" create_wine_prefix || return 1
  wine_server -w 2>/dev/null || true
  for ((i = 0; i < count; i++)); do
    cp -a "$WIN_BUILD/wineprefix" "$LANES_DIR/$i/wineprefix" &
    pids+=($!)
  done
  for i in "${pids[@]}"; do
    wait "$i" || failed=1
  done
  [ "$failed" -eq 0 ] || { echo "the lanes' Wine prefixes could not be copied" >&2; return 1; }
  pids=()
  for ((i = 0; i < count; i++)); do
    TAVIK_LANE="$i" "$WIN_BUILD/wine-run.sh" wineboot >/dev/null 2>&1 &
    pids+=($!)
  done
  for i in "${pids[@]}"; do
    wait "$i" || true
  done
  for ((i = 0; i < count; i++)); do
    start_keeper "$i"
  done
  {
    printf '{ "version": { "major": 1, "minor": 0 },\n  "local": [ { "lane": ['
    for ((i = 0; i < count; i++)); do
      printf '%s { "id": "%d", "slots": 1 }' "$([ "$i" -eq 0 ] || echo ,)" "$i"
    done
    printf ' ] } ] }\n'
  } >"$LANES_DIR/resources.json"
  for ((i = 0; i < count; i++)); do
    echo "lane $i: display $(cat "$LANES_DIR/$i/display"), Wine prefix $LANES_DIR/$i/wineprefix"
  done
}

# Ends every lane's Windows programs and Wine server, then its display.
stop_lanes() {
  local i pid
  stop_keepers
  for ((i = 0; i < LANE_COUNT; i++)); do
    if [ -d "$LANES_DIR/$i/wineprefix" ]; then
      wine_server -k "$LANES_DIR/$i/wineprefix" 2>/dev/null || true
    fi
  done
  for ((i = 0; i < LANE_COUNT; i++)); do
    if [ -d "$LANES_DIR/$i/wineprefix" ]; then
      wine_server -w "$LANES_DIR/$i/wineprefix" 2>/dev/null || true
    fi
  done
  for pid in "${LANE_XVFB_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  LANE_XVFB_PIDS=()
  LANE_COUNT=0
}

configure_windows_build() {
  cmake -S "$ROOT" -B "$WIN_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release
}
