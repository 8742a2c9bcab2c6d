#!/usr/bin/env bash
# Checks the release the way an operator meets it, in a Wine prefix made fresh for the purpose
# (a Windows account on which Tavik was never installed): the zip holds exactly the program's
# files and a read-me with Windows line endings; SHA256SUMS holds the two files' sums as
# `sha256sum -c` checks them, and a changed file fails them; the Windows package manager's
# manifest parses and describes this installer (its hash, switches, version, product code,
# publisher and scope, which install_probe then uses and checks against the installation).
# Then it makes the same release signed, with a certificate it makes itself (openssl) and
# throws away: tavik.exe, the installer and the installed uninstaller pass `osslsigncode
# verify` against that certificate with a SHA-256 digest, a copy changed after signing fails
# it, the password shows in no output, and the signed tavik.exe without its signature is the
# unsigned one byte for byte (the same commit, built twice, makes the same program).
# install_probe.exe (install_probe.cpp) installs tavik-<version>-setup.exe silently, checks
# the files, the Start-menu shortcut, the registration and the start at log-on, starts Tavik
# from the shortcut, removes it with the registered uninstaller and checks what is left; it
# installs the signed release where the manifest's location switch says; and with DLLs of
# our own named winmm.dll, uxtheme.dll and winhttp.dll beside the installer, tavik.exe and the
# uninstaller, and Wine told to take a DLL from the program's folder first (as Windows does
# for every library that is not a known DLL), it fails when any of them is loaded. The prefix
# and its Wine server are gone afterwards.
#
# usage: tests/install/install_check.sh [--use-display] [RELEASE_FOLDER]
#   RELEASE_FOLDER  where scripts/release.sh wrote the release (build/release by default),
#                   unsigned or signed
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

# Changes one byte in the middle of a file, as damage in a download would.
change_a_byte() {
  local file="$1" offset byte
  offset=$(($(stat -c %s "$file") / 2))
  byte="$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')"
  # shellcheck disable=SC2059
  printf "$(printf '\\%03o' $((byte ^ 0xff)))" |
    dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# The sums: exactly the two files, as sha256sum -c reads them; a changed file fails them.
SUMS="$RELEASE/SHA256SUMS"
if [ ! -f "$SUMS" ]; then
  fail "$SUMS is missing"
else
  summed="$(awk '{ print $2 }' "$SUMS" | LC_ALL=C sort | tr '\n' '|')"
  released="$(printf '%s\n' "$(basename "$ZIP")" "$(basename "$SETUP")" | LC_ALL=C sort | tr '\n' '|')"
  [ "$summed" = "$released" ] || fail "SHA256SUMS sums \"$summed\", not \"$released\""
  (cd "$RELEASE" && sha256sum -c --strict --quiet SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
  mkdir -p "$WORK/changed"
  cp "$ZIP" "$SETUP" "$SUMS" "$WORK/changed/"
  change_a_byte "$WORK/changed/$(basename "$SETUP")"
  if (cd "$WORK/changed" && sha256sum -c --strict --quiet SHA256SUMS >/dev/null 2>&1); then
    fail "sha256sum -c passes an installer changed after the sums were made"
  fi
fi

# The manifest: parsed as the package manager's YAML, its three files agreeing with each
# other, with the release's version and read-me, and with the installer built (its SHA-256
# and file name). What it says the installer does is written as name=value lines for
# install_probe, which installs with its switches and checks the rest.
if ! python3 - "$RELEASE/winget/manifests" "$SETUP" "$VERSION" "$readme" \
  >"$WORK/manifest.txt" 2>"$WORK/manifest.err" <<'PY'; then
import glob, hashlib, os, re, sys
import yaml

root, setup, version, readme_path = sys.argv[1:5]
problems = []
def need(ok, what):
    if not ok:
        problems.append(what)
    return ok

folders = glob.glob(os.path.join(root, "*", "*", "*", version))
if not need(len(folders) == 1, f"one manifest folder for {version} under {root}, not {folders}"):
    sys.exit("\n".join(problems))
folder = folders[0]
letter, publisher_folder, package_folder = os.path.relpath(folder, root).split(os.sep)[:3]
package_id = f"{publisher_folder}.{package_folder}"
need(letter == publisher_folder[0].lower(), f"the folder {letter} for {publisher_folder}")
files = {"version": f"{package_id}.yaml", "installer": f"{package_id}.installer.yaml"}
manifests = {}
for kind, name in files.items():
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        manifests[kind] = yaml.safe_load(f)
locale_files = [n for n in os.listdir(folder) if n.startswith(f"{package_id}.locale.")]
need(len(locale_files) == 1, f"one locale file, not {locale_files}")
with open(os.path.join(folder, locale_files[0]), encoding="utf-8") as f:
    manifests["defaultLocale"] = yaml.safe_load(f)
v, inst, loc = manifests["version"], manifests["installer"], manifests["defaultLocale"]
schema = v.get("ManifestVersion")
need(isinstance(schema, str) and re.fullmatch(r"1\.\d+\.0", schema), f"ManifestVersion {schema!r}")
for kind, m in manifests.items():
    need(isinstance(m, dict), f"{kind}: not a mapping")
    need(m.get("ManifestType") == kind, f"{kind}: ManifestType {m.get('ManifestType')!r}")
    need(m.get("ManifestVersion") == schema, f"{kind}: ManifestVersion {m.get('ManifestVersion')!r}")
    need(m.get("PackageIdentifier") == package_id, f"{kind}: PackageIdentifier {m.get('PackageIdentifier')!r}")
    # A string, as written: "5.10" read as a number would be 5.1.
    need(m.get("PackageVersion") == version, f"{kind}: PackageVersion {m.get('PackageVersion')!r}")
need(v.get("DefaultLocale") == loc.get("PackageLocale") and locale_files[0] == f"{package_id}.locale.{v.get('DefaultLocale')}.yaml",
     f"DefaultLocale {v.get('DefaultLocale')!r}, locale file {locale_files[0]}")
for field in ("Publisher", "PackageName", "License", "ShortDescription"):
    need(isinstance(loc.get(field), str) and loc[field], f"defaultLocale: no {field}")
publisher = loc.get("Publisher", "")
need(publisher == publisher_folder, f"Publisher {publisher!r} in the folder {publisher_folder}")
with open(readme_path, encoding="utf-8") as f:
    readme = f.read().replace("\r", "")
need(re.search(rf"^Copyright \(C\) {re.escape(publisher)}\.", readme, re.M), f"the read-me's copyright is not {publisher}'s")
need(loc.get("License") == "Freeware" and re.search(r"^Tavik is freeware\.", readme, re.M), f"License {loc.get('License')!r} and the read-me's licence")

need(inst.get("InstallerType") == "nullsoft", f"InstallerType {inst.get('InstallerType')!r}")
switches = inst.get("InstallerSwitches") or {}
installers = inst.get("Installers") or []
if need(len(installers) == 1, f"{len(installers)} installers, not one"):
    entry = installers[0]
    with open(setup, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest().upper()
    need(entry.get("InstallerSha256") == digest, f"InstallerSha256 {entry.get('InstallerSha256')!r}, the installer's is {digest}")
    need(entry.get("Architecture") == "x64", f"Architecture {entry.get('Architecture')!r}")
    url = entry.get("InstallerUrl", "")
    need(re.fullmatch(r"https://[^/\s]+/\S*", url) and url.endswith("/" + os.path.basename(setup)), f"InstallerUrl {url!r}")
scope = entry.get("Scope", inst.get("Scope")) if installers else inst.get("Scope")
need(set(inst.get("InstallModes") or []) == {"interactive", "silent", "silentWithProgress"}, f"InstallModes {inst.get('InstallModes')!r}")
need(switches.get("SilentWithProgress") == switches.get("Silent"), "SilentWithProgress is not Silent (NSIS has /S only)")
need("<INSTALLPATH>" in (switches.get("InstallLocation") or ""), f"InstallLocation {switches.get('InstallLocation')!r}")
need({"InstallerReturnCode": 2, "ReturnResponse": "packageInUse"} in (inst.get("ExpectedReturnCodes") or []), "exit code 2 is not packageInUse")
product_code = inst.get("ProductCode")
entries = inst.get("AppsAndFeaturesEntries") or [{}]
need(entries[0].get("ProductCode") == product_code and entries[0].get("DisplayVersion") == version and entries[0].get("Publisher") == publisher,
     f"AppsAndFeaturesEntries {entries!r}")
if problems:
    sys.exit("\n".join(problems))
for name, value in (("silent", switches["Silent"]), ("location", switches["InstallLocation"]),
                    ("version", version), ("product-code", product_code), ("publisher", publisher),
                    ("scope", scope)):
    print(f"{name}={value}")
PY
  fail "the winget manifest: $(cat "$WORK/manifest.err")"
fi
manifest_options=()
while IFS= read -r line; do
  manifest_options+=("--$line")
done <"$WORK/manifest.txt"

# No program release.sh starts inherits the password, not even the dirname that finds
# common.sh: a stand-in for it, first on the PATH, notes each run and whether it saw it.
real_dirname="$(command -v dirname)"
mkdir -p "$WORK/shim"
cat >"$WORK/shim/dirname" <<SH
#!/bin/sh
echo ran >>"$WORK/shim/runs"
[ -z "\${TAVIK_SIGN_PASSWORD+set}" ] || echo saw >>"$WORK/shim/seen"
exec "$real_dirname" "\$@"
SH
chmod +x "$WORK/shim/dirname"
TAVIK_SIGN_PASSWORD="not-for-children" PATH="$WORK/shim:$PATH" \
  "$ROOT/scripts/release.sh" --no-such-option >/dev/null 2>&1 || true  # stops at its usage
[ -s "$WORK/shim/runs" ] || fail "release.sh did not run dirname: the password check saw nothing"
[ ! -e "$WORK/shim/seen" ] || fail "a program release.sh started inherited the signing password"

# Signed: the same release again, signed with a certificate made here and thrown away. The
# password reaches openssl and release.sh through the environment only.
SIGNED="$WORK/signed"
TAVIK_SIGN_PASSWORD="check-$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')"
export TAVIK_SIGN_PASSWORD
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Tavik install check" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$WORK/signer.key" -out "$WORK/signer.pem" >/dev/null 2>&1
openssl pkcs12 -export -inkey "$WORK/signer.key" -in "$WORK/signer.pem" -name "Tavik install check" \
  -passout env:TAVIK_SIGN_PASSWORD -out "$WORK/signer.p12"
rm -f "$WORK/signer.key"
tree_before="$(git -C "$ROOT" status --porcelain)"
signed_ok=1
if ! "$ROOT/scripts/release.sh" --out "$SIGNED" --sign-cert "$WORK/signer.p12" >"$WORK/signed.log" 2>&1; then
  cat "$WORK/signed.log" >&2
  fail "release.sh with a certificate"
  signed_ok=0
fi
password="$TAVIK_SIGN_PASSWORD"
unset TAVIK_SIGN_PASSWORD
grep -qF "$password" "$WORK/signed.log" && fail "release.sh printed the certificate's password"
if [ -d "$SIGNED" ] && grep -rqaF "$password" "$SIGNED"; then
  fail "the signed release holds the certificate's password"
fi
[ "$(git -C "$ROOT" status --porcelain)" = "$tree_before" ] || fail "signing changed the working tree"
grep -q "^signed tavik.exe, the uninstaller and the installer" "$WORK/signed.log" ||
  fail "release.sh did not say it signed"

SIGNED_SETUP="$SIGNED/$(basename "$SETUP")"
KEPT_UNINSTALLER="$WORK/Uninstall-signed.exe"
# Passes osslsigncode's verification against the check's certificate, with a SHA-256 digest.
verify_signed() {
  local file="$1" log="$WORK/verify-$(basename "$1").log"
  if ! osslsigncode verify -CAfile "$WORK/signer.pem" -in "$file" >"$log" 2>&1; then
    cat "$log" >&2
    fail "$(basename "$file"): the signature does not verify"
    return
  fi
  grep -q "Signer #0:" "$log" && grep -q "Subject: /CN=Tavik install check" "$log" ||
    fail "$(basename "$file"): not signed with the check's certificate"
  grep -q "digest algorithm *: SHA256" "$log" || fail "$(basename "$file"): the digest is not SHA-256"
  # Changed after signing, the file no longer verifies.
  mkdir -p "$WORK/changed"
  cp "$file" "$WORK/changed/signed-$(basename "$file")"
  change_a_byte "$WORK/changed/signed-$(basename "$file")"
  if osslsigncode verify -CAfile "$WORK/signer.pem" -in "$WORK/changed/signed-$(basename "$file")" \
    >/dev/null 2>&1; then
    fail "$(basename "$file"): changed after signing, it still verifies"
  fi
}
# Without its signature, when it has one.
unsigned_copy() {
  osslsigncode remove-signature -in "$1" -out "$2" >/dev/null 2>&1 || cp "$1" "$2"
}
if [ "$signed_ok" -eq 1 ]; then
  mkdir -p "$WORK/signed-zip"
  (cd "$WORK/signed-zip" && cmake -E tar xf "$SIGNED/$(basename "$ZIP")")
  verify_signed "$WORK/signed-zip/tavik.exe"
  verify_signed "$SIGNED_SETUP"
  (cd "$SIGNED" && sha256sum -c --strict --quiet SHA256SUMS) || fail "the signed release's SHA256SUMS"
  unsigned_copy "$WORK/signed-zip/tavik.exe" "$WORK/signed-zip/tavik-unsigned.exe"
  unsigned_copy "$WORK/zip/tavik.exe" "$WORK/zip-tavik-unsigned.exe"
  cmp -s "$WORK/signed-zip/tavik-unsigned.exe" "$WORK/zip-tavik-unsigned.exe" ||
    fail "the signed tavik.exe without its signature is not the release's tavik.exe (not HEAD's release, or not reproducible)"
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
probe_options=("${manifest_options[@]}" "--planted=$(windows_path "$PROBE_BUILD/planted")")
if [ "$signed_ok" -eq 1 ]; then
  probe_options+=("--signed-setup=$(windows_path "$SIGNED_SETUP")"
    "--keep-uninstaller=$(windows_path "$KEPT_UNINSTALLER")")
fi
# For the planted libraries, Wine takes these four from the program's folder when there are
# any (n), else its own (b).
if [ "${#manifest_options[@]}" -eq 0 ]; then
  fail "install_probe: not run without the manifest's facts"
elif ! WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winmm,uxtheme,winhttp,shcore=n,b" \
  timeout --kill-after=10 600 "$WINE" "$PROBE" "$(windows_path "$SETUP")" \
  "$(windows_path "$WORK/zip")" "${probe_options[@]}"; then
  fail "install_probe"
fi
if [ "$signed_ok" -eq 1 ]; then
  if [ -f "$KEPT_UNINSTALLER" ]; then
    verify_signed "$KEPT_UNINSTALLER"
  else
    fail "install_probe kept no installed uninstaller of the signed release"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "install check: $failures failure(s)" >&2
  exit 1
fi
echo "install check: passed"
