#!/usr/bin/env bash
# Installs what building and testing Tavik needs on Debian 12, from Debian's own archive:
# the host compiler and CMake, GoogleTest and Google Benchmark for the host tests, clang with
# its sanitizer and libFuzzer runtimes for the fuzz harnesses (and llvm-symbolizer, so their
# reports name functions and lines), mingw-w64 for the Windows build, Wine to run it, and a
# virtual X display (Xvfb) with the X tools the scripts use (xwininfo, xdpyinfo, ImageMagick's
# import), and for the release NSIS, zip and osslsigncode. Only missing packages are
# installed, so a second run does nothing and takes a moment. Needs root or sudo when
# something is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
  mingw-w64
  wine wine64 fonts-wine
  # X client libraries Wine loads at run time (recommended, not required, by Debian's wine).
  libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1
  libxxf86vm1 libfreetype6 fontconfig
  xvfb xauth x11-apps x11-utils imagemagick
  util-linux procps
  # The release: the export of the committed tree, the Windows installer (makensis), the zip,
  # Authenticode signing (osslsigncode; openssl makes the install check's certificate) and the
  # install check's reading of the winget manifest (python3 with YAML).
  git nsis zip osslsigncode openssl python3 python3-yaml
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup.sh: not a Debian system (no dpkg-query); install these by hand: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup.sh: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup.sh: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
