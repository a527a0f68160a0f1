#!/usr/bin/env bash
# The Debian package that cpack makes of the build is dated by the commit
# the tree was built from (scripts/source-date-epoch.sh), not by the build
# or the packing: every member of the archive, every entry of its control
# and data archives. So two builds of one commit give the same package.
# SOURCE_DATE_EPOCH is not set here: the date is the commit's, or in a tree
# unpacked from the source archive the one it carries.
#
#   package_dates_test.sh CPACK CPACK-CONFIG SOURCE-DIR
set -euo pipefail
cpack="$1" config="$2" source_dir="$3"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-package-dates.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log() { echo "package_dates: $*"; }
fail() {
  echo "package_dates: FAIL: $*" >&2
  exit 1
}
unset SOURCE_DATE_EPOCH

epoch="$("$source_dir/scripts/source-date-epoch.sh")" || fail "the source has no date"
[ "$epoch" -lt "$(date +%s)" ] || fail "the source's date $epoch is not before now: it cannot tell the build's from it"
day="$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')"

"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb="${debs[0]}"

# The archive's members, read from their headers (ar writes each as 60
# bytes: name 16, date 12, owner 6, group 6, mode 8, size 10, "`\n").
[ "$(head -c 8 "$deb")" = '!<arch>' ] || fail "${deb##*/} is no ar archive"
offset=8 size_of_deb="$(stat -c %s "$deb")" members=0
while [ "$offset" -lt "$size_of_deb" ]; do
  header="$(dd if="$deb" iflag=skip_bytes,count_bytes skip="$offset" count=60 status=none)"
  name="$(sed 's/ *$//' <<<"${header:0:16}")" date="${header:16:12}" size="${header:48:10}"
  date="${date// /}" size="${size// /}"
  [[ "$date" =~ ^[0-9]+$ && "$size" =~ ^[0-9]+$ ]] || fail "${deb##*/}: no member header at $offset"
  [ "$date" -eq "$epoch" ] || fail "the member $name is dated $(TZ=UTC0 date -d "@$date"), not by the source ($day UTC)"
  members=$((members + 1))
  offset=$((offset + 60 + size + size % 2))
done
[ "$members" -eq 3 ] || fail "${deb##*/} holds $members members, not debian-binary, control and data"

# The entries of the control and the data archives.
for part in ctrl-tarfile fsys-tarfile; do
  dpkg-deb "--$part" "$deb" | TZ=UTC0 tar -tv --full-time >"$work/$part" ||
    fail "dpkg-deb --$part cannot read ${deb##*/}"
  [ -s "$work/$part" ] || fail "the $part of ${deb##*/} is empty"
  other="$(awk -v day="$day" '$4 " " $5 != day' "$work/$part")"
  [ -z "$other" ] || fail "entries of the $part are not dated by the source ($day UTC):
$other"
done
log "ok: ${deb##*/}: its members and the $(cat "$work/ctrl-tarfile" "$work/fsys-tarfile" | wc -l) entries of its archives are dated $day UTC, the source's"
log "PASS"
