#!/usr/bin/env bash
# Makes Tavik's release from the committed tree: exports HEAD (git archive) into a temporary
# folder, so nothing untracked or changed in the working tree ends up in a release, builds
# tavik.exe there in Release mode with the mingw-w64 toolchain, and writes into the output
# folder (build/release by default):
#   tavik-<version>.zip        tavik.exe, Default Reasons.r, Snap.wav (when the tree has it)
#                              and ReadMe.txt with the licence, for running from any folder
#   tavik-<version>-setup.exe  the per-user installer (NSIS, installer/tavik.nsi)
#   SHA256SUMS                 the two files' SHA-256, as `sha256sum -c` reads them
#   winget/manifests/...       the Windows package manager's manifest of the installer (its
#                              version, installer and default-locale files), laid out as in
#                              the winget-pkgs repository
# The version is the project's VERSION in the top-level CMakeLists.txt, the one place it is
# written (the main window's caption and the registered name show it).
#
# Signing: given a code-signing certificate with its key (a PKCS#12 file) and its password,
# tavik.exe (before it goes into the zip and the installer), the uninstaller (before the
# installer takes it in) and the installer are signed with Authenticode (osslsigncode, SHA-256
# digest), time-stamped by an RFC 3161 server when one is named. Without a certificate the
# release is unsigned, and then the same commit makes the same bytes. The password is never
# on a command line (where the process list shows it) nor in the environment of the tools:
# osslsigncode reads it from a file of mode 600 in this run's private folder (mode 700),
# written at the first signature and removed right after the last.
#
# usage: scripts/release.sh [--out FOLDER] [--sign-cert FILE.p12] [--sign-password-file FILE]
#                           [--timestamp URL] [--download-url URL]
#   --out FOLDER               where the release goes (build/release)
#   --sign-cert FILE           the PKCS#12 file; or TAVIK_SIGN_CERT
#   --sign-password-file FILE  a file holding its password; or the password itself in
#                              TAVIK_SIGN_PASSWORD
#   --timestamp URL            the RFC 3161 time-stamp server; or TAVIK_TIMESTAMP_URL
#   --download-url URL         the folder of the maker's site the two files are published in,
#                              for the manifest (https://www.corvessa.com/Tavik/)
set -euo pipefail
# The password stays in this shell only: it is taken out of the environment before any other
# program starts (even the dirname that finds common.sh), so none inherits it.
SIGN_PASSWORD="${TAVIK_SIGN_PASSWORD-}"
password_given=0
[ -z "${TAVIK_SIGN_PASSWORD+set}" ] || password_given=1
unset TAVIK_SIGN_PASSWORD
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="$ROOT/build/release"
SIGN_CERT="${TAVIK_SIGN_CERT:-}"
SIGN_PASSWORD_FILE=""
TIMESTAMP_URL="${TAVIK_TIMESTAMP_URL:-}"
DOWNLOAD_URL="https://www.corvessa.com/Tavik/"
usage="usage: release.sh [--out FOLDER] [--sign-cert FILE.p12] [--sign-password-file FILE] [--timestamp URL] [--download-url URL]"
while [ $# -gt 0 ]; do
  case "$1" in
    --out | --sign-cert | --sign-password-file | --timestamp | --download-url)
      [ $# -ge 2 ] || { echo "release.sh: $1 needs a value" >&2; exit 2; }
      case "$1" in
        --out) OUT="$2" ;;
        --sign-cert) SIGN_CERT="$2" ;;
        --sign-password-file) SIGN_PASSWORD_FILE="$2" ;;
        --timestamp) TIMESTAMP_URL="$2" ;;
        --download-url) DOWNLOAD_URL="$2" ;;
      esac
      shift 2
      ;;
    *)
      echo "$usage" >&2
      exit 2
      ;;
  esac
done
if [ -n "$SIGN_CERT" ]; then
  [ -f "$SIGN_CERT" ] || { echo "release.sh: no certificate file $SIGN_CERT" >&2; exit 2; }
  SIGN_CERT="$(cd "$(dirname "$SIGN_CERT")" && pwd)/$(basename "$SIGN_CERT")"
  if [ -n "$SIGN_PASSWORD_FILE" ]; then
    [ -f "$SIGN_PASSWORD_FILE" ] ||
      { echo "release.sh: no password file $SIGN_PASSWORD_FILE" >&2; exit 2; }
  elif [ "$password_given" -eq 0 ]; then
    echo "release.sh: the certificate's password: TAVIK_SIGN_PASSWORD or --sign-password-file" >&2
    exit 2
  fi
elif [ -n "$SIGN_PASSWORD_FILE" ] || [ -n "$TIMESTAMP_URL" ]; then
  echo "release.sh: a password or a time-stamp server, but no certificate (--sign-cert)" >&2
  exit 2
fi
case "$DOWNLOAD_URL" in
  https://*/) ;;
  *) echo "release.sh: --download-url is an https address ending in /" >&2; exit 2 ;;
esac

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

# Signing, in place, by $WORK/sign (makensis runs it too, on the uninstaller): osslsigncode
# with the certificate, the password from a file, the SHA-256 digest, the program's name and
# the maker's site, and the time-stamp server when named. Its messages go to a log of its own,
# shown only when it fails; nothing in them is secret.
SIGN=""
PASSWORD_FILE=""
if [ -n "$SIGN_CERT" ]; then
  PASSWORD_FILE="${SIGN_PASSWORD_FILE:-$WORK/password}"
  timestamp=()
  [ -z "$TIMESTAMP_URL" ] || timestamp=(-ts "$TIMESTAMP_URL")
  SIGN="$WORK/sign"
  {
    echo '#!/usr/bin/env bash'
    echo 'set -euo pipefail'
    printf 'if ! osslsigncode sign -pkcs12 %q -readpass %q -h sha256 -n Tavik -i %q' \
      "$SIGN_CERT" "$PASSWORD_FILE" "https://www.corvessa.com/"
    [ ${#timestamp[@]} -eq 0 ] || printf ' %q' "${timestamp[@]}"
    printf ' -in "$1" -out "$1.signed" >%q 2>&1; then\n' "$WORK/sign.log"
    printf '  cat %q >&2; rm -f "$1.signed"; echo "release.sh: signing $1 failed" >&2; exit 1\n' \
      "$WORK/sign.log"
    echo 'fi'
    echo 'mv -f "$1.signed" "$1"'
  } >"$SIGN"
  chmod 700 "$SIGN"
fi
# The password's file is written at the first signature (tavik.exe's; the uninstaller's and
# the installer's follow within seconds) and goes right after the last (and with $WORK in any
# case). printf is the shell's own: the password is no program's argument.
sign() {
  [ -n "$SIGN" ] || return 0
  if [ -z "$SIGN_PASSWORD_FILE" ] && [ ! -f "$PASSWORD_FILE" ]; then
    (umask 077 && printf '%s' "$SIGN_PASSWORD" >"$PASSWORD_FILE")
  fi
  "$SIGN" "$1"
}
signing_done() {
  SIGN_PASSWORD=""
  [ -n "$SIGN_PASSWORD_FILE" ] || rm -f "$PASSWORD_FILE"
}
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

# TAVIK_RELEASE_FROM_BUILD names a Windows build (Release, of this checkout) whose tavik.exe
# may stand in for a build of the export: the test command passes its own, which it has just
# built and tested. It is taken only while the working tree is HEAD exactly (nothing changed,
# nothing untracked, nothing ignored outside build/), so that its sources are the export's;
# brought up to date first, it is then the same program byte for byte (the install check
# builds the signed release from the export and compares).
from_build="${TAVIK_RELEASE_FROM_BUILD:-}"
if [ -n "$from_build" ]; then
  why_not=""
  cache="$from_build/CMakeCache.txt"
  if [ ! -f "$cache" ] ||
    [ "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")" != "$ROOT" ] ||
    [ "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$cache")" != "Release" ] ||
    [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$cache")" != "$ROOT/cmake/mingw-w64-x86_64.cmake" ]; then
    why_not="$from_build is not a Release build of $ROOT with the mingw-w64 toolchain"
  elif [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=all)" ] ||
    [ -n "$(git -C "$ROOT" ls-files --others --ignored --exclude-standard --directory |
      grep -v '^build/$')" ]; then
    why_not="the working tree is not HEAD exactly"
  fi
  if [ -n "$why_not" ]; then
    echo "release.sh: building tavik.exe from HEAD: $why_not"
    from_build=""
  fi
fi
if [ -n "$from_build" ]; then
  echo "release.sh: tavik.exe from $from_build (the working tree is HEAD)"
  BUILD="$from_build"
else
  cmake -S "$SRC" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release >"$WORK/configure.log" ||
    { cat "$WORK/configure.log"; exit 1; }
fi
cmake --build "$BUILD" -j "$JOBS" --target tavik

# The build puts the reason list and the snapshot sound beside tavik.exe; they go as it has
# them.
EXE_DIR="$BUILD/src/win32"
cp "$EXE_DIR/Default Reasons.r" "$FILES/"
# Without the debugging sections the static runtime brings along (half the file's size).
STRIP="$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$BUILD/CMakeCache.txt")"
"${STRIP:-x86_64-w64-mingw32-strip}" -o "$FILES/tavik.exe" "$EXE_DIR/tavik.exe"
sign "$FILES/tavik.exe"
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
SUMS="$OUT/SHA256SUMS"
rm -f "$ZIP" "$SETUP" "$SUMS"
# Names and times only (-X: no Unix owners, no access times), in name order; a zip's times are
# local times, so UTC's.
(cd "$FILES" && LC_ALL=C ls -1 | tr '\n' '\0' | TZ=UTC xargs -0 zip -q -X -D "$ZIP")

with_sign=()
[ -z "$SIGN" ] || with_sign=(-DSIGN="$SIGN")
makensis -V2 -DVERSION="$VERSION" -DVERSION_QUAD="$VERSION_QUAD" -DFILES="$FILES" \
  -DLICENSE="$WORK/License.txt" -DICON="$SRC/assets/app.ico" -DOUTFILE="$SETUP" \
  "${with_snap[@]}" "${with_sign[@]}" "$SRC/installer/tavik.nsi"
sign "$SETUP"
signing_done
if [ -n "$SIGN" ]; then
  echo "signed tavik.exe, the uninstaller and the installer with $(basename "$SIGN_CERT")" \
    "($([ -n "$TIMESTAMP_URL" ] && echo "time-stamped by $TIMESTAMP_URL" || echo "no time stamp"))"
else
  echo "not signed: no certificate given (--sign-cert, or TAVIK_SIGN_CERT)"
fi

(cd "$OUT" && sha256sum "$(basename "$ZIP")" "$(basename "$SETUP")" >"$SUMS")

# The Windows package manager's manifest of the installer. Publisher and licence are what the
# released ReadMe says; the product code is the name of the installer's uninstall key.
readme="$(tr -d '\r' <"$FILES/ReadMe.txt")"
PUBLISHER="$(sed -n 's/^Copyright (C) \([^.]*\)\..*/\1/p' <<<"$readme" | head -n 1)"
[ -n "$PUBLISHER" ] || { echo "release.sh: no \"Copyright (C) <publisher>.\" in ReadMe.txt" >&2; exit 1; }
grep -q "^Tavik is freeware\." <<<"$readme" ||
  { echo "release.sh: ReadMe.txt no longer says \"Tavik is freeware.\" (the manifest's licence)" >&2; exit 1; }
PRODUCT_CODE="$(sed -n 's/^!define UNINSTALL_KEY ".*\\\([^\\"]*\)"$/\1/p' "$SRC/installer/tavik.nsi")"
[ -n "$PRODUCT_CODE" ] || { echo "release.sh: no UNINSTALL_KEY in installer/tavik.nsi" >&2; exit 1; }
PACKAGE_ID="$PUBLISHER.Tavik"
MANIFEST_VERSION="1.12.0"
MANIFESTS="$OUT/winget/manifests/$(echo "${PUBLISHER:0:1}" | tr '[:upper:]' '[:lower:]')/$PUBLISHER/Tavik/$VERSION"
rm -rf "$MANIFESTS"
mkdir -p "$MANIFESTS"
setup_sha256="$(sha256sum "$SETUP" | cut -d' ' -f1 | tr '[:lower:]' '[:upper:]')"
release_date="$(TZ=UTC git -C "$ROOT" log -1 --format=%cd --date=format-local:%Y-%m-%d "$commit")"
schema() { echo "# yaml-language-server: \$schema=https://aka.ms/winget-manifest.$1.$MANIFEST_VERSION.schema.json"; }
{
  schema version
  echo
  echo "PackageIdentifier: $PACKAGE_ID"
  echo "PackageVersion: \"$VERSION\""
  echo "DefaultLocale: en-US"
  echo "ManifestType: version"
  echo "ManifestVersion: $MANIFEST_VERSION"
} >"$MANIFESTS/$PACKAGE_ID.yaml"
# The switches are the installer's own (installer/tavik.nsi): /S silent (NSIS shows no
# progress then either), /D= the folder, last on the line and unquoted; exit code 2 when Tavik
# runs from the installation folder and nothing was changed.
{
  schema installer
  echo
  echo "PackageIdentifier: $PACKAGE_ID"
  echo "PackageVersion: \"$VERSION\""
  echo "Platform:"
  echo "- Windows.Desktop"
  echo "InstallerType: nullsoft"
  echo "Scope: user"
  echo "InstallModes:"
  echo "- interactive"
  echo "- silent"
  echo "- silentWithProgress"
  echo "InstallerSwitches:"
  echo "  Silent: /S"
  echo "  SilentWithProgress: /S"
  echo "  InstallLocation: /D=<INSTALLPATH>"
  echo "ExpectedReturnCodes:"
  echo "- InstallerReturnCode: 2"
  echo "  ReturnResponse: packageInUse"
  echo "UpgradeBehavior: install"
  echo "ProductCode: $PRODUCT_CODE"
  echo "ReleaseDate: $release_date"
  echo "AppsAndFeaturesEntries:"
  echo "- DisplayName: Tavik $VERSION"
  echo "  Publisher: $PUBLISHER"
  echo "  DisplayVersion: \"$VERSION\""
  echo "  ProductCode: $PRODUCT_CODE"
  echo "Installers:"
  echo "- Architecture: x64"
  echo "  InstallerUrl: $DOWNLOAD_URL$(basename "$SETUP")"
  echo "  InstallerSha256: $setup_sha256"
  echo "ManifestType: installer"
  echo "ManifestVersion: $MANIFEST_VERSION"
} >"$MANIFESTS/$PACKAGE_ID.installer.yaml"
{
  schema defaultLocale
  echo
  echo "PackageIdentifier: $PACKAGE_ID"
  echo "PackageVersion: \"$VERSION\""
  echo "PackageLocale: en-US"
  echo "Publisher: $PUBLISHER"
  echo "PublisherUrl: https://www.corvessa.com/"
  echo "PublisherSupportUrl: https://www.corvessa.com/taviksupport.asp"
  echo "PackageName: Tavik"
  echo "PackageUrl: https://www.corvessa.com/tavik.asp"
  echo "License: Freeware"
  echo "Copyright: Copyright (C) $PUBLISHER"
  echo "ShortDescription: A desktop companion for the owners and operators of rooms on the Camfrog Video Chat service."
  echo "Description: Tavik runs beside the chat client, finds the open room window and moderates by typing one command line into the room's message box, exactly as you would by hand - kick, punish, ban and warn with reasons from your own lists, hotkeys and a tray icon."
  echo "Moniker: tavik"
  echo "ManifestType: defaultLocale"
  echo "ManifestVersion: $MANIFEST_VERSION"
} >"$MANIFESTS/$PACKAGE_ID.locale.en-US.yaml"

echo "release $VERSION in $OUT:"
(cd "$OUT" && ls -l "$(basename "$ZIP")" "$(basename "$SETUP")" && cat SHA256SUMS)
echo "winget manifest: ${MANIFESTS#"$OUT"/}"
