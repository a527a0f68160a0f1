#!/usr/bin/env bash
# The Debian package that cpack makes of the install: lintian finds no
# error in it, its fields name what it needs and suggests xscreensaver,
# its version is the file VERSION's and its description debian/control's,
# as text, and its contents, unpacked into a folder of the test's own,
# run; the fine-tuning service starts the packaged vexo32.
#
#   package_test.sh CPACK CPACK-CONFIG SOURCE-DIR
set -euo pipefail
source "$(dirname "$0")/../lib/packages.sh"
cpack="$1" config="$2" source="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Packed under the umask 077, as a careful packager's may be: the
# package's folders are rwxr-xr-x all the same.
(umask 077 && "$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"
echo "ok    cpack made ${deb##*/} ($(stat -c %s "$deb") bytes)"
closed="$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"')"
[ -z "$closed" ] || fail "packed under the umask 077, the package has folders that are not rwxr-xr-x:
$closed"
echo "ok    packed under the umask 077, its folders are rwxr-xr-x"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vexo32 ] || fail "Package is $(field Package)"
[ "$(field Section)" = x11 ] || fail "Section is $(field Section)"
grep -q 'libx11-6' <<<"$(field Depends)" || fail "Depends does not name libx11-6: $(field Depends)"
grep -q 'libc6' <<<"$(field Depends)" || fail "Depends does not name libc6: $(field Depends)"
[ "$(field Suggests)" = xscreensaver ] || fail "Suggests is '$(field Suggests)'"
echo "ok    it depends on $(field Depends) and suggests xscreensaver"
[ "$(field Version)" = "$(cat "$source/VERSION")" ] || fail "Version is $(field Version), VERSION holds $(cat "$source/VERSION")"
problem="$(description_problem "$deb" "$source")"
[ -z "$problem" ] || fail "$problem"
description="$(field Description)"
[ "$(sed -n 2p <<<"$description")" = " Vexo32 (a riddle) shows six columns of coloured blocks that drift across" ] ||
  fail "the long description does not start as it should: $(sed -n 2p <<<"$description")"
echo "ok    version $(field Version), and the description as debian/control writes it"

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
# Its whole help read first: grep -q, done at the first line, would end the
# writer of a longer text with SIGPIPE, which pipefail counts.
help="$("$work/root/usr/libexec/xscreensaver/vexo32" --help)" || fail "the unpacked vexo32 --help ends with status $?"
grep -q '^usage: vexo32' <<<"$help" || fail "the unpacked vexo32 does not run"
grep -qx 'ExecStart=/usr/bin/vexo32 --fine-tune' "$work/root/lib/systemd/system/vexo32-finetune.service" &&
  [ -f "$work/root/lib/systemd/system/vexo32-finetune.timer" ] || fail "no fine-tuning service starting /usr/bin/vexo32"
MANWIDTH=80 man -l "$work/root/usr/share/man/man6/vexo32.6x.gz" >"$work/page.txt" 2>"$work/man.err" ||
  { cat "$work/man.err" >&2; fail "man cannot show the unpacked page"; }
tr -s ' ' <"$work/page.txt" | grep -q 'vexo32 - Vexo32 (a riddle)' || fail "the page shows no NAME: $(head -5 "$work/page.txt")"
echo "ok    unpacked, vexo32 --help runs and man -l shows the page"
