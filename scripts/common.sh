# Shared by test.sh and demo.sh (sourced, not run): where the builds live, a private virtual
# X display, and the Windows build's Wine prefix and its server.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOST_BUILD="${HOST_BUILD:-$ROOT/build/host}"
WIN_BUILD="${WIN_BUILD:-$ROOT/build/win}"
TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"
JOBS="${JOBS:-2}"

XVFB_PID=""

# Starts Xvfb on a display number nobody uses (the server picks it and reports it once it
# accepts connections) and exports DISPLAY.
start_xvfb() {
  local ready
  ready="$(mktemp)"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$ready" >/dev/null 2>&1 &
  XVFB_PID=$!
  local waited=0
  while [ ! -s "$ready" ]; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$waited" -ge 300 ]; then
      echo "Xvfb did not start" >&2
      rm -f "$ready"
      XVFB_PID=""
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=":$(tr -dc 0-9 <"$ready")"
  rm -f "$ready"
  echo "virtual display $DISPLAY (Xvfb pid $XVFB_PID)"
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

wine_server() {
  WINEPREFIX="$WIN_BUILD/wineprefix" "${WINESERVER:-wineserver}" "$@"
}

KEEPER_FEED_PID=""
KEEPER_FIFO=""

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

# Creates the build's Wine prefix now (the first start of Wine takes a while) and keeps Wine
# up for the whole run with an idle cmd.exe that waits on a pipe: the prefix's background
# services (explorer, services, ...) then start once, here, with their output sent nowhere.
# Started by a test instead, they would hold that test's output pipe open after it ended and
# ctest would wait for them until its time-out.
boot_wine_prefix() {
  "$WIN_BUILD/wine-run.sh" wineboot >/dev/null 2>&1 || true
  if [ ! -f "$WIN_BUILD/wineprefix/system.reg" ]; then
    echo "the Wine prefix $WIN_BUILD/wineprefix was not created" >&2
    return 1
  fi
  install_wine_fonts
  KEEPER_FIFO="$(mktemp -u)"
  mkfifo "$KEEPER_FIFO"
  sleep infinity >"$KEEPER_FIFO" &
  KEEPER_FEED_PID=$!
  "$WIN_BUILD/wine-run.sh" cmd.exe <"$KEEPER_FIFO" >/dev/null 2>&1 &
}

# Ends every Windows program of the build's prefix, and the prefix's server.
stop_wine() {
  if [ -n "$KEEPER_FEED_PID" ]; then
    kill "$KEEPER_FEED_PID" 2>/dev/null || true
    wait "$KEEPER_FEED_PID" 2>/dev/null || true
    KEEPER_FEED_PID=""
  fi
  [ -n "$KEEPER_FIFO" ] && rm -f "$KEEPER_FIFO"
  KEEPER_FIFO=""
  if [ -d "$WIN_BUILD/wineprefix" ]; then
    wine_server -k 2>/dev/null || true
    wine_server -w 2>/dev/null || true
  fi
}

configure_windows_build() {
  cmake -S "$ROOT" -B "$WIN_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release
}
