#!/usr/bin/env bash
# The Debian source package (debian/), built as a distribution builds it,
# in a copy of the tree in a folder of the test's own (dpkg-buildpackage
# writes beside the tree it builds):
#
#   - dpkg-buildpackage -us -uc makes the source package and the binary
#     package vexo32, its build dependencies declared and installed;
#   - lintian finds neither an error nor a warning in either;
#   - the binary package's version is VERSION's, its description
#     debian/control's as text, and it holds the same files as the package
#     cpack makes of the build (the same owners, modes and contents, but
#     the binary, which the two build with other compiler flags), with the
#     same fields and dependencies;
#   - its maintainer scripts, run with the systemd helpers they call
#     recorded, enable and start the fine-tuning timer on install, stop and
#     disable it on removal, and on purge remove /var/lib/vexo32 too (under
#     DPKG_ROOT, a folder of the test's own).
#
#   source_package_test.sh SOURCE-DIR CPACK CPACK-CONFIG
set -euo pipefail
source "$(dirname "$0")/../lib/packages.sh"
source="$(realpath "$1")" cpack="$2" config="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-source-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok    $*"; }

version="$(cat "$source/VERSION")"
tree="$work/vexo32-$version"

# The tree as a checkout of it holds it: the files git knows of, tracked
# or new, with their modes; or, outside a checkout, all but the builds.
mkdir "$tree"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -P -p -t "$tree")
else
  (cd "$source" && tar -c --exclude=./build --exclude=./dist --exclude=./.git .) | tar -x -C "$tree"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; fail "dpkg-buildpackage -us -uc failed (the whole log: rerun it in a copy of the tree)"; }
deb="$work/vexo32_${version}_amd64.deb"
changes="$work/vexo32_${version}_amd64.changes"
[ -f "$deb" ] && [ -f "$changes" ] && [ -f "$work/vexo32_$version.dsc" ] ||
  fail "dpkg-buildpackage made no vexo32_${version}_amd64.deb, .changes and .dsc: $(cd "$work" && ls)"
ok "dpkg-buildpackage -us -uc made $(cd "$work" && ls -- *.deb *.dsc | tr '\n' ' ')"

# lintian on the .changes checks the source package and the binary one.
if ! lintian --fail-on error,warning --tag-display-limit 0 --info --pedantic "$changes" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings in the source or the binary package"
fi
ok "lintian finds no error and no warning in the source and the binary package"
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/      /' || true

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "the package's Version is $(field Version), VERSION holds $version"
problem="$(description_problem "$deb" "$source")"
[ -z "$problem" ] || fail "$problem"
ok "version $version, and the description as debian/control writes it"

# --- the same files as cpack's package -----------------------------------------------

"$cpack" -G DEB --config "$config" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
cpack_deb="$work/cpack/vexo32_${version}_amd64.deb"
[ -f "$cpack_deb" ] || fail "cpack made no $(basename "$cpack_deb")"
dpkg-deb -x "$deb" "$work/source-root"
dpkg-deb -x "$cpack_deb" "$work/cpack-root"
# listing DEB: every path with its mode, owner, link target and size (the
# binary's left out), without the dates and the archive's root.
listing() {
  dpkg-deb -c "$1" | awk '$6 != "./" { size = $6 == "./usr/bin/vexo32" || $6 == "./usr/libexec/vexo32/vexo32-wayland" ? "-" : $3; $3 = size; $4 = $5 = ""; print }' |
    LC_ALL=C sort -k 4
}
if [ "$(listing "$deb")" != "$(listing "$cpack_deb")" ]; then
  diff <(listing "$cpack_deb") <(listing "$deb") >&2 || true
  fail "the two packages hold other files (< cpack's, > the source package's)"
fi
for name in Package Architecture Section Priority Maintainer Suggests Description; do
  [ "$(dpkg-deb -f "$deb" "$name")" = "$(dpkg-deb -f "$cpack_deb" "$name")" ] ||
    fail "the packages' $name differ: '$(dpkg-deb -f "$deb" "$name")' and cpack's '$(dpkg-deb -f "$cpack_deb" "$name")'"
done
# depends DEB: the packages it depends on, without their versions.
depends() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed -E 's/^ *([^ ]+).*/\1/' | LC_ALL=C sort; }
[ "$(depends "$deb")" = "$(depends "$cpack_deb")" ] ||
  fail "the packages depend on others: $(dpkg-deb -f "$deb" Depends), and cpack's on $(dpkg-deb -f "$cpack_deb" Depends)"
while read -r path; do
  case "$path" in
    ./usr/bin/vexo32 | ./usr/libexec/vexo32/vexo32-wayland) ;;  # built with the flags of each
    *) cmp -s "$work/source-root/$path" "$work/cpack-root/$path" || fail "$path differs between the two packages" ;;
  esac
done < <(cd "$work/source-root" && find . -type f)
for root in source-root cpack-root; do
  [ "$("$work/$root/usr/bin/vexo32" --version)" = "vexo32 $version" ] || fail "the vexo32 of $root does not run"
done
ok "both packages hold the same $(cd "$work/source-root" && find . -type f -o -type l | wc -l) files, the same but for the binary, and give the same fields"

# --- the maintainer scripts ------------------------------------------------------------

dpkg-deb -e "$deb" "$work/control"
for script in postinst prerm postrm; do
  [ -x "$work/control/$script" ] || fail "the package has no $script"
done
# The helpers that the scripts call, recording their calls; the scripts
# act on the machine's systemd only where it runs, as it does here
# (/run/systemd/system, as the scripts ask).
mkdir "$work/bin" "$work/dpkg-root"
for helper in deb-systemd-helper deb-systemd-invoke systemctl; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$helper" "$work/calls" >"$work/bin/$helper"
  chmod +x "$work/bin/$helper"
done
# run_script SCRIPT ARGUMENTS...: the calls it made, one a line.
run_script() {
  : >"$work/calls"
  local script="$1"
  shift
  PATH="$work/bin:$PATH" DPKG_ROOT="$work/dpkg-root" DPKG_MAINTSCRIPT_PACKAGE=vexo32 \
    DPKG_MAINTSCRIPT_NAME="$script" sh -e "$work/control/$script" "$@" >"$work/script.out" 2>&1 ||
    { cat "$work/script.out" >&2; fail "$script $* failed"; }
  cat "$work/calls"
}
calls="$(run_script postinst configure)"
grep -qx "deb-systemd-helper enable vexo32-finetune.timer" <<<"$calls" ||
  fail "postinst configure does not enable the timer: $calls"
! grep -q 'vexo32-finetune.service' <<<"$calls" || fail "postinst acts on the service itself: $calls"
# Where systemd runs, which it does not in a test, postinst starts the
# timer and prerm stops it: read from the scripts.
grep -q "^[[:space:]]*_dh_action=start" "$work/control/postinst" &&
  grep -q "deb-systemd-invoke \$_dh_action 'vexo32-finetune.timer'" "$work/control/postinst" ||
  fail "postinst does not start the timer where systemd runs"
grep -q "deb-systemd-invoke stop 'vexo32-finetune.timer'" "$work/control/prerm" ||
  fail "prerm does not stop the timer where systemd runs"
mkdir -p "$work/dpkg-root/var/lib/vexo32"
echo '[HKEY_LOCAL_MACHINE\SOFTWARE\Omba\Vexo32]' >"$work/dpkg-root/var/lib/vexo32/machine.reg"
# Removed, the timer is enabled no more (its links and their record go),
# and the settings stay.
calls="$(run_script postrm remove)"
grep -qx "deb-systemd-helper purge vexo32-finetune.timer" <<<"$calls" ||
  fail "postrm remove leaves the timer enabled: $calls"
[ -f "$work/dpkg-root/var/lib/vexo32/machine.reg" ] || fail "postrm remove took the machine-wide settings"
calls="$(run_script postrm purge)"
grep -qx "deb-systemd-helper purge vexo32-finetune.timer" <<<"$calls" || fail "postrm purge does not purge the timer: $calls"
[ ! -e "$work/dpkg-root/var/lib/vexo32" ] || fail "postrm purge leaves /var/lib/vexo32"
[ -d "$work/dpkg-root/var/lib" ] || fail "postrm purge removed more than /var/lib/vexo32"
ok "the maintainer scripts enable and start the timer, stop and disable it on removal, and purge /var/lib/vexo32"
