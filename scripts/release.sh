#!/usr/bin/env bash
# Makes Tavik's release from the committed tree: exports HEAD (git archive) into a temporary
# folder, so nothing untracked or changed in the working tree ends up in a release, builds
# tavik.exe there in Release mode with the mingw-w64 toolchain, and writes into the output
# folder (build/release by default):
#   tavik-<version>.zip        tavik.exe, Default Reasons.r, Snap.wav (when the tree has it)
#                              and ReadMe.txt with the licence, for running from any folder
#   tavik-<version>-setup.exe  the per-user installer (NSIS, installer/tavik.nsi)
# The version is the project's VERSION in the top-level CMakeLists.txt; src/common/product.h
# must say the same (the main window's caption and the registered name show it).
#
# usage: scripts/release.sh [--out FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="$ROOT/build/release"
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      [ $# -ge 2 ] || { echo "release.sh: --out needs a folder" >&2; exit 2; }
      OUT="$2"
      shift 2
      ;;
    *)
      echo "usage: release.sh [--out FOLDER]" >&2
      exit 2
      ;;
  esac
done

"$ROOT/scripts/setup.sh"

if ! commit="$(git -C "$ROOT" rev-parse --verify HEAD 2>/dev/null)"; then
  echo "release.sh: $ROOT is not a git checkout with a commit; a release is made from one" >&2
  exit 1
fi
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: note: changes not committed are not in the release (it is made from HEAD)"
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/tavik-release.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
SRC="$WORK/src"
BUILD="$WORK/build"
FILES="$WORK/files"
mkdir -p "$SRC" "$FILES"
git -C "$ROOT" archive --format=tar "$commit" | tar -x -C "$SRC"

VERSION="$(sed -n 's/^project(Tavik VERSION \([0-9][0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")"
if ! [[ "$VERSION" =~ ^[0-9]+\.[0-9]+$ ]]; then
  echo "release.sh: no version \"major.minor\" in the project() line of CMakeLists.txt" >&2
  exit 1
fi
# The version resource's four numbers: "5.04" is 5.4.0.0.
VERSION_QUAD="$((10#${VERSION%%.*})).$((10#${VERSION#*.})).0.0"
echo "Tavik $VERSION from $(git -C "$ROOT" rev-parse --short "$commit")"

# The commit's time stands for "now" wherever the tools would write a date (the linker's
# time stamp in tavik.exe, the files' times in the zip and the installer), so the same commit
# makes the same release.
export SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct "$commit")"
stamp="@$SOURCE_DATE_EPOCH"

cmake -S "$SRC" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >"$WORK/configure.log" ||
  { cat "$WORK/configure.log"; exit 1; }
cmake --build "$BUILD" -j "$JOBS" --target tavik

# The build puts the reason list and the snapshot sound beside tavik.exe; they go as it has
# them.
EXE_DIR="$BUILD/src/win32"
cp "$EXE_DIR/Default Reasons.r" "$FILES/"
# Without the debugging sections the static runtime brings along (half the file's size).
STRIP="$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$BUILD/CMakeCache.txt")"
"${STRIP:-x86_64-w64-mingw32-strip}" -o "$FILES/tavik.exe" "$EXE_DIR/tavik.exe"
with_snap=()
if [ -f "$SRC/assets/Snap.wav" ]; then
  cp "$EXE_DIR/Snap.wav" "$FILES/"
  with_snap=(-DWITH_SNAP)
fi
# Read-me and licence for Notepad: Windows line endings. The read-me carries the licence.
crlf() { sed -e 's/\r$//' -e 's/$/\r/'; }
{
  sed "s/@VERSION@/$VERSION/g" "$SRC/installer/ReadMe.txt"
  cat "$SRC/installer/License.txt"
} | crlf >"$FILES/ReadMe.txt"
crlf <"$SRC/installer/License.txt" >"$WORK/License.txt"

touch -d "$stamp" "$FILES"/* "$WORK/License.txt"

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
ZIP="$OUT/tavik-$VERSION.zip"
SETUP="$OUT/tavik-$VERSION-setup.exe"
rm -f "$ZIP" "$SETUP"
# Names and times only (-X: no Unix owners, no access times), in name order; a zip's times are
# local times, so UTC's.
(cd "$FILES" && LC_ALL=C ls -1 | tr '\n' '\0' | TZ=UTC xargs -0 zip -q -X -D "$ZIP")

makensis -V2 -DVERSION="$VERSION" -DVERSION_QUAD="$VERSION_QUAD" -DFILES="$FILES" \
  -DLICENSE="$WORK/License.txt" -DICON="$SRC/assets/app.ico" -DOUTFILE="$SETUP" \
  "${with_snap[@]}" "$SRC/installer/tavik.nsi"

echo "release $VERSION in $OUT:"
(cd "$OUT" && ls -l "$(basename "$ZIP")" "$(basename "$SETUP")" &&
  sha256sum "$(basename "$ZIP")" "$(basename "$SETUP")")
