#!/usr/bin/env bash
# A release can be built again by anyone, byte for byte: scripts/release.sh
# run three times on the commit at hand gives the same downloads.
#
#   A  a fresh clone, in the time zone UTC;
#   B  a fresh clone at a longer path, checked out under umask 077, in a
#      time zone 14 hours ahead, and (with libfaketime) three days later;
#   C  the source archive that A made, unpacked at a third path: no .git,
#      so its date comes from the archive.
#
# B gives every file A gives; C every one but the source archive, which is
# made from a commit. Where two differ, diffoscope shows how.
#
#   repro_test.sh SOURCE-DIR [ARTIFACTS-DIR]
#
# The commit is SOURCE-DIR's HEAD: what is not committed is not tested. The
# test skips (status 77) where SOURCE-DIR is not the top of a git checkout
# (a source archive unpacked inside another repository is none). It needs no
# network: scripts/deps.sh finds everything installed.
set -euo pipefail
source "$(dirname "$0")/../lib/checkout.sh"
source_dir="$(realpath "$1")"
artifacts="$(realpath -m "${2:-${TMPDIR:-/tmp}}")"
log() { echo "repro: $*"; }
fail() {
  echo "repro: FAIL: $*" >&2
  exit 1
}

if ! commit="$(checkout_commit "$source_dir")"; then
  log "SKIP: $source_dir is not a git checkout"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-repro.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Every build dates by the source alone.
unset SOURCE_DATE_EPOCH

a="$work/a"
b="$work/b-at-a-longer-path/of/the/same/commit"
c="$work/c-from-the-source-archive"
mkdir -p "$(dirname "$b")" "$c"
git clone -q --no-checkout "$source_dir" "$a"
git -C "$a" checkout -q --detach "$commit"
(umask 077 && git clone -q --no-checkout "$source_dir" "$b" && git -C "$b" checkout -q --detach "$commit")

later=()
if command -v faketime >/dev/null 2>&1; then
  # Three days on for every program of the build; the files keep the dates
  # they are given (NO_FAKE_STAT), as on a machine whose clock says so.
  later=(env NO_FAKE_STAT=1 faketime -f +3d)
else
  log "note: no faketime: B runs on today's date"
fi

# release TREE LOG ENV...: scripts/release.sh in TREE, its output in LOG.
release() {
  local tree="$1" out="$2"
  shift 2
  if ! (cd "$tree" && "$@" scripts/release.sh) >"$out" 2>&1; then
    echo "repro: scripts/release.sh failed in $tree:" >&2
    tail -n 40 "$out" >&2
    return 1
  fi
}
start=$(date +%s)
release "$a" "$work/a.log" env TZ=UTC0 & a_pid=$!
release "$b" "$work/b.log" env TZ=Pacific/Kiritimati "${later[@]}" & b_pid=$!
status=0
wait "$a_pid" || status=1
wait "$b_pid" || status=1
[ "$status" -eq 0 ] || fail "a release build failed"
log "ok: A and B built in $(($(date +%s) - start)) s"

# What A made: each download once, named by the version, and SHA256SUMS
# that checks them.
cd "$a/dist"
names=(Vexo32-Setup.exe Vexo32-*.zip vexo32_*_amd64.deb vexo32-web-*.zip vexo32-*.tar.gz SHA256SUMS)
for name in "${names[@]}"; do
  found=($name)
  [ "${#found[@]}" -eq 1 ] && [ -f "${found[0]}" ] || fail "dist/ of A has ${#found[@]} files named $name: $(ls | tr '\n' ' ')"
done
[ "$(ls | wc -l)" -eq "${#names[@]}" ] || fail "dist/ of A holds more than the downloads: $(ls | tr '\n' ' ')"
sha256sum --quiet -c SHA256SUMS || fail "the downloads of A do not match its SHA256SUMS"
[ "$(wc -l <SHA256SUMS)" -eq 5 ] || fail "SHA256SUMS does not list the five downloads: $(cat SHA256SUMS)"
archive="$(ls vexo32-*.tar.gz)"
prefix="${archive%.tar.gz}"
[ "$(tar -tzf "$archive" | cut -d/ -f1 | sort -u)" = "$prefix" ] || fail "the source archive's files are not all in $prefix/"
log "ok: A's dist/ holds the five downloads and SHA256SUMS, which checks them"

tar -xzf "$archive" -C "$c"
c="$c/$prefix"
[ ! -e "$c/.git" ] || fail "the source archive holds .git"
cd "$work"
start=$(date +%s)
release "$c" "$work/c.log" env TZ=Asia/Kolkata || fail "the release build from the source archive failed"
grep -q 'no source archive' "$work/c.log" || fail "the build from the archive does not say that it made no source archive"
log "ok: C built from the source archive in $(($(date +%s) - start)) s"

# same WHAT DIR-1 DIR-2 NAME...: each NAME is the same file in both, or
# diffoscope shows the difference.
differ=0
same() {
  local what="$1" one="$2" two="$3" name report
  shift 3
  for name in "$@"; do
    if [ ! -f "$two/$name" ]; then
      echo "repro: $what: $name is missing" >&2
      differ=1
    elif ! cmp -s "$one/$name" "$two/$name"; then
      echo "repro: $what: $name differs: $(sha256sum "$one/$name" | cut -c1-16) and $(sha256sum "$two/$name" | cut -c1-16)" >&2
      mkdir -p "$artifacts"
      report="$artifacts/repro-$what-$name.diffoscope.txt"
      if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --text "$report" --no-progress "$one/$name" "$two/$name" >/dev/null 2>&1 || true
        head -n 200 "$report" >&2
        echo "repro: (the whole report: $report)" >&2
      else
        cmp -l "$one/$name" "$two/$name" | head -n 20 >&2 || true
      fi
      differ=1
    fi
  done
}
mapfile -t all < <(cd "$a/dist" && LC_ALL=C ls)
same A-B "$a/dist" "$b/dist" "${all[@]}"
mapfile -t built < <(cd "$a/dist" && LC_ALL=C ls | grep -vxF -e SHA256SUMS -e "$archive")
same A-C "$a/dist" "$c/dist" "${built[@]}"
grep -vF "  $archive" "$a/dist/SHA256SUMS" | cmp -s - "$c/dist/SHA256SUMS" ||
  { echo "repro: A-C: SHA256SUMS differ beyond the source archive" >&2; differ=1; }
[ "$differ" -eq 0 ] || fail "the builds differ (above)"
log "ok: B gave the same $((${#all[@]})) files as A, C the same $((${#built[@]} + 1)) but the source archive:"
sed 's/^/repro:   /' "$a/dist/SHA256SUMS"
log "PASS"
