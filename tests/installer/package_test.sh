#!/usr/bin/env bash
# The downloads that installer/package.sh makes, read back:
#   - Vexo32-VERSION.zip, VERSION being the file VERSION's (1.2.0) and the
#     saver's own (1.2.0.0), holds exactly README.txt, LICENSE.txt,
#     x86/Vexo32.scr and x64/Vexo32.scr; each .scr is byte for byte its
#     build, README.txt and LICENSE.txt (the licence) have Windows line
#     ends;
#   - Vexo32-Setup.exe carries the saver's version and maker in its own
#     version block, and its manifest asks for administrator rights.
#
#   package_test.sh --wine RUNNER --fileinfo FILEINFO.exe --package-dir DIR
#                   --scr32 WIN32-SAVER --scr64 WIN64-SAVER
set -euo pipefail

WINE="" FILEINFO="" PACKAGE_DIR="" SCR32="" SCR64=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    --wine) WINE="$2" ;;
    --fileinfo) FILEINFO="$2" ;;
    --package-dir) PACKAGE_DIR="$2" ;;
    --scr32) SCR32="$2" ;;
    --scr64) SCR64="$2" ;;
    *) echo "package_test: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
log() { echo "package_test: $*"; }
fail() {
  echo "package_test: FAIL: $*" >&2
  exit 1
}
for f in "$SCR32" "$SCR64" "$PACKAGE_DIR/Vexo32-Setup.exe"; do
  [ -f "$f" ] || fail "$f is missing: scripts/build.sh win32 win64 makes it"
done
WINE="$(realpath "$WINE")" FILEINFO="$(realpath "$FILEINFO")"
SCR32="$(realpath "$SCR32")" SCR64="$(realpath "$SCR64")" PACKAGE_DIR="$(realpath "$PACKAGE_DIR")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-package-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# version FILE: fileinfo's account of the version block, NAME=VALUE lines
# (Windows programs write to files, never to a pipe: see tests/e2e/lib.sh).
version() {
  (cd "$work" && "$WINE" "$FILEINFO" version "$1" >fileinfo.out 2>&1) ||
    fail "fileinfo version $1: $(tr -d '\r' <"$work/fileinfo.out")"
  tr -d '\r' <"$work/fileinfo.out"
}
field() { sed -n "s/^$1=//p" <<<"$2"; }

# --- the zip -----------------------------------------------------------------------

source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
version_number="$(cat "$source_dir/VERSION")"
saver_version="$(version "$SCR32")"
[ "$(field fixed.ProductVersion "$saver_version")" = "$version_number.0" ] ||
  fail "the saver's version block gives the product version '$(field fixed.ProductVersion "$saver_version")', not $version_number.0"
[ "$(field fixed.ProductVersion "$(version "$SCR64")")" = "$version_number.0" ] ||
  fail "the two builds differ in their version"
zip="$PACKAGE_DIR/Vexo32-$version_number.zip"
[ -f "$zip" ] || fail "no $zip (there is: $(cd "$PACKAGE_DIR" && ls Vexo32-*.zip 2>/dev/null | tr '\n' ' '))"
others="$(cd "$PACKAGE_DIR" && ls Vexo32-*.zip | grep -vxF "$(basename "$zip")" || true)"
[ -z "$others" ] || fail "zips of other versions are left beside it: $others"

unzip -tq "$zip" >"$work/unzip.out" 2>&1 || fail "the zip is damaged: $(cat "$work/unzip.out")"
entries="$(unzip -Z1 "$zip" | LC_ALL=C sort)"
expected="$(printf '%s\n' LICENSE.txt README.txt x64/Vexo32.scr x86/Vexo32.scr)"
[ "$entries" = "$expected" ] || fail "the zip holds
$entries
instead of
$expected"
log "ok: $(basename "$zip") holds exactly README.txt, LICENSE.txt, x86/Vexo32.scr and x64/Vexo32.scr"

unzip -p "$zip" x86/Vexo32.scr | cmp -s - "$SCR32" || fail "x86/Vexo32.scr is not the 32-bit build $SCR32"
unzip -p "$zip" x64/Vexo32.scr | cmp -s - "$SCR64" || fail "x64/Vexo32.scr is not the 64-bit build $SCR64"
log "ok: each Vexo32.scr in it is byte for byte its build"

unzip -p "$zip" README.txt >"$work/README.txt"
lines="$(wc -l <"$work/README.txt")"
[ "$lines" -gt 0 ] && [ "$(grep -c $'\r$' "$work/README.txt")" -eq "$lines" ] &&
  [ "$(tail -c 2 "$work/README.txt" | od -An -tx1 | tr -d ' \n')" = 0d0a ] ||
  fail "README.txt does not end every line with CR LF"
grep -q "version $version_number" "$work/README.txt" || fail "README.txt does not give the version $version_number"
grep -qi 'right-click' "$work/README.txt" && grep -q '"Install"' "$work/README.txt" ||
  fail "README.txt does not tell how to install by hand"
log "ok: README.txt has Windows line ends, the version and how to install"

unzip -p "$zip" LICENSE.txt >"$work/LICENSE.txt"
[ "$(grep -c $'\r$' "$work/LICENSE.txt")" -eq "$(wc -l <"$work/LICENSE.txt")" ] ||
  fail "LICENSE.txt does not end every line with CR LF"
tr -d '\r' <"$work/LICENSE.txt" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not the licence, LICENSE"
log "ok: LICENSE.txt is the licence, in Windows line ends"

# --- the setup's version block and manifest ---------------------------------------------

setup="$PACKAGE_DIR/Vexo32-Setup.exe"
setup_version="$(version "$setup")"
for name in fixed.FileVersion fixed.ProductVersion \
  string.CompanyName string.LegalCopyright string.ProductName string.ProductVersion string.FileVersion; do
  want="$(field "$name" "$saver_version")"
  got="$(field "$name" "$setup_version")"
  [ -n "$want" ] || fail "the saver's version block has no $name"
  [ "$got" = "$want" ] || fail "the setup's $name is '$got', the saver's '$want'"
done
# The same language; NSIS gives its strings the language's code page (1252)
# where the saver's resource compiler says Unicode (1200).
want="$(field translation "$saver_version")" got="$(field translation "$setup_version")"
[ "${got:0:4}" = "${want:0:4}" ] || fail "the setup's version block is in language ${got:0:4}, the saver's in ${want:0:4}"
[ "$(field string.OriginalFilename "$setup_version")" = Vexo32-Setup.exe ] ||
  fail "the setup's OriginalFilename is not Vexo32-Setup.exe"
log "ok: the setup's version block: $(field string.ProductName "$setup_version") $(field fixed.ProductVersion "$setup_version") by $(field string.CompanyName "$setup_version"), as the saver's"

grep -aq 'requestedExecutionLevel level="requireAdministrator"' "$setup" ||
  fail "the setup's manifest does not ask for administrator rights"
log "ok: the setup's manifest asks for administrator rights"
echo "package_test: PASS"
