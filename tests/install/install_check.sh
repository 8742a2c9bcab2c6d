#!/usr/bin/env bash
# Checks the release the way an operator meets it, in a Wine prefix made fresh for the purpose
# (a Windows account on which Tavik was never installed): the zip holds exactly the program's
# files and a read-me with Windows line endings; then install_probe.exe (install_probe.cpp)
# installs tavik-<version>-setup.exe silently, checks the files, the Start-menu shortcut, the
# registration and the start at log-on, starts Tavik from the shortcut, removes it with the
# registered uninstaller and checks what is left. The prefix and its Wine server are gone
# afterwards.
#
# usage: tests/install/install_check.sh [--use-display] [RELEASE_FOLDER]
#   RELEASE_FOLDER  where scripts/release.sh wrote the release (build/release by default)
#   --use-display   run on $DISPLAY (test.sh passes its virtual display); without it the
#                   check starts a virtual display of its own
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

use_display=0
RELEASE="$ROOT/build/release"
for argument in "$@"; do
  case "$argument" in
    --use-display) use_display=1 ;;
    -*)
      echo "usage: install_check.sh [--use-display] [RELEASE_FOLDER]" >&2
      exit 2
      ;;
    *) RELEASE="$argument" ;;
  esac
done
RELEASE="$(cd "$RELEASE" && pwd)"

VERSION="$(sed -n 's/^project(Tavik VERSION \([0-9][0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
ZIP="$RELEASE/tavik-$VERSION.zip"
SETUP="$RELEASE/tavik-$VERSION-setup.exe"
for file in "$ZIP" "$SETUP"; do
  [ -f "$file" ] || { echo "install check: $file is missing (scripts/release.sh makes it)" >&2; exit 1; }
done

failures=0
fail() {
  echo "install check: FAILED: $*" >&2
  failures=$((failures + 1))
}

WORK="$(mktemp -d "${TMPDIR:-/tmp}/tavik-install-check.XXXXXX")"
PREFIX="$WORK/prefix"
own_display=0
cleanup() {
  if [ -d "$PREFIX" ]; then
    WINEPREFIX="$PREFIX" "${WINESERVER:-wineserver}" -k 2>/dev/null || true
    WINEPREFIX="$PREFIX" "${WINESERVER:-wineserver}" -w 2>/dev/null || true
  fi
  rm -rf "$WORK"
  [ "$own_display" -eq 0 ] || stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The zip: exactly the program's files, the read-me for Notepad.
expected=("Default Reasons.r" ReadMe.txt tavik.exe)
git -C "$ROOT" cat-file -e HEAD:assets/Snap.wav 2>/dev/null && expected+=(Snap.wav)
listed="$(cmake -E tar tf "$ZIP" | LC_ALL=C sort | tr '\n' '|')"
wanted="$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort | tr '\n' '|')"
[ "$listed" = "$wanted" ] || fail "the zip holds \"$listed\", not \"$wanted\""
mkdir -p "$WORK/zip"
(cd "$WORK/zip" && cmake -E tar xf "$ZIP")
readme="$WORK/zip/ReadMe.txt"
if [ -f "$readme" ]; then
  lines="$(wc -l <"$readme")"
  crlf_lines="$(grep -c $'\r$' "$readme" || true)"
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf_lines" ] ||
    fail "ReadMe.txt: $crlf_lines of $lines lines end in CR LF"
  grep -q "^Tavik $VERSION"$'\r$' "$readme" || fail "ReadMe.txt does not start with \"Tavik $VERSION\""
  grep -q "VB and VBA Program Settings" "$readme" || fail "ReadMe.txt does not say where settings live"
  grep -q "without warranty" "$readme" || fail "ReadMe.txt does not carry the licence"
fi

# The checker, built for Windows beside the release.
PROBE_BUILD="${PROBE_BUILD:-$ROOT/build/install-probe}"
cmake -S "$ROOT/tests/install" -B "$PROBE_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$PROBE_BUILD" -j "$JOBS" >/dev/null
PROBE="$PROBE_BUILD/install_probe.exe"

if [ "$use_display" -eq 0 ] || [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  own_display=1
fi

# A prefix of its own, made now: no Tavik, no settings, no earlier installation. No Mono or
# Gecko (nothing is downloaded), and no menu entries on the Linux desktop for the shortcut.
export WINEPREFIX="$PREFIX"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINE="${WINE:-$(command -v wine64 || command -v wine)}"
mkdir -p "$PREFIX"
"$WINE" wineboot -i >"$WORK/wineboot.log" 2>&1 || true
# No sound card: the machine running the check has none, and Wine's search for one only
# fills the output with the sound library's complaints.
"$WINE" reg add 'HKEY_CURRENT_USER\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f \
  >>"$WORK/wineboot.log" 2>&1 || true
# The prefix's registry is on disk once its server has ended.
"${WINESERVER:-wineserver}" -w 2>/dev/null || true
if [ ! -f "$PREFIX/system.reg" ]; then
  cat "$WORK/wineboot.log" >&2
  echo "install check: the Wine prefix was not created" >&2
  exit 1
fi

# Paths as Windows programs see them: the whole file system is drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# Every wait inside has its own time-out; this one bounds the whole, whatever happens.
if ! timeout --kill-after=10 600 "$WINE" "$PROBE" "$(windows_path "$SETUP")" \
  "$(windows_path "$WORK/zip")"; then
  fail "install_probe"
fi

if [ "$failures" -ne 0 ]; then
  echo "install check: $failures failure(s)" >&2
  exit 1
fi
echo "install check: passed"
