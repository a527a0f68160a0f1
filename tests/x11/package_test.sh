#!/usr/bin/env bash
# The Debian package that cpack makes of the install: lintian finds no
# error in it, its fields name what it needs and suggests xscreensaver,
# and its contents, unpacked into a folder of the test's own, run.
#
#   package_test.sh CPACK CPACK-CONFIG
set -euo pipefail
cpack="$1" config="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
echo "ok    cpack made ${deb##*/} ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vexo32 ] || fail "Package is $(field Package)"
[ "$(field Section)" = x11 ] || fail "Section is $(field Section)"
grep -q 'libx11-6' <<<"$(field Depends)" || fail "Depends does not name libx11-6: $(field Depends)"
grep -q 'libc6' <<<"$(field Depends)" || fail "Depends does not name libc6: $(field Depends)"
[ "$(field Suggests)" = xscreensaver ] || fail "Suggests is '$(field Suggests)'"
echo "ok    it depends on $(field Depends) and suggests xscreensaver"

# lintian as the developers run it: it ends with 0 when it found no error
# (E:); the warnings are told.
status=0
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q '^E: ' "$work/lintian.log"; then
  cat "$work/lintian.log" >&2
  fail "lintian reports errors (status $status)"
fi
echo "ok    lintian reports no error ($(grep -c '^W: ' "$work/lintian.log" || true) warnings)"
sed 's/^/      /' "$work/lintian.log"; echo

dpkg-deb -x "$deb" "$work/root"
[ -L "$work/root/usr/libexec/xscreensaver/vexo32" ] || fail "no saver among xscreensaver's"
[ -f "$work/root/usr/share/xscreensaver/config/vexo32.xml" ] || fail "no settings description"
"$work/root/usr/libexec/xscreensaver/vexo32" --help | grep -q '^usage: vexo32' || fail "the unpacked vexo32 does not run"
MANWIDTH=80 man -l "$work/root/usr/share/man/man6/vexo32.6x.gz" >"$work/page.txt" 2>"$work/man.err" ||
  { cat "$work/man.err" >&2; fail "man cannot show the unpacked page"; }
tr -s ' ' <"$work/page.txt" | grep -q 'vexo32 - Vexo32 (a riddle)' || fail "the page shows no NAME: $(head -5 "$work/page.txt")"
echo "ok    unpacked, vexo32 --help runs and man -l shows the page"
