#!/usr/bin/env bash
# The native build and its quick tiers (unit, x11, release) pass wherever
# a person puts the source:
#
#   clone    a clone of the commit at a path of about 200 characters, its
#            folders named with spaces and letters beyond ASCII;
#   archive  the source archive of the commit (git archive, as the release
#            makes it: no .git, the commit's date stamped into
#            scripts/commit-time.txt), unpacked under such a folder.
#
#   portable_test.sh clone|archive SOURCE-DIR
#
# The commit is SOURCE-DIR's HEAD: what is not committed is not tested. The
# test skips (status 77) where SOURCE-DIR is no git checkout, and inside a
# run of its own (the tiers it runs do not hold it, and it does not start
# itself again there).
set -euo pipefail
source "$(dirname "$0")/../lib/checkout.sh"
mode="$1"
source_dir="$(realpath "$2")"
log() { echo "portable ($mode): $*"; }
fail() {
  echo "portable ($mode): FAIL: $*" >&2
  exit 1
}
case "$mode" in
  clone | archive) ;;
  *) fail "the mode is '$mode', not clone or archive" ;;
esac

if [ -n "${VEXO32_PORTABLE_RUN:-}" ]; then
  log "SKIP: this is a run of the portable test already, in $VEXO32_PORTABLE_RUN"
  exit 77
fi
if ! commit="$(checkout_commit "$source_dir")"; then
  log "SKIP: $source_dir is not a git checkout"
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-portable.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A folder with a space and letters beyond ASCII, and below it a long
# name that makes the tree's path 200 characters (at least 40 letters
# where the temporary folder is long already).
parent="$work/x y/vexo 32 ü é"
mkdir -p "$parent"
wanted=$((200 - $(printf '%s' "$parent/" | wc -c)))
[ "$wanted" -ge 40 ] || wanted=40
long="source-at-a-long-path"
while [ "${#long}" -lt "$wanted" ]; do long="$long-of-the-commit"; done
long="${long:0:wanted}"

case "$mode" in
  clone)
    tree="$parent/$long"
    git clone -q --no-checkout "$source_dir" "$tree"
    git -C "$tree" checkout -q --detach "$commit"
    ;;
  archive)
    version="$(git -C "$source_dir" show "$commit:VERSION")"
    archive="$work/vexo32-$version.tar.gz"
    git -C "$source_dir" archive --format=tar --prefix="vexo32-$version/" "$commit" | gzip -n >"$archive"
    mkdir "$parent/$long"
    tar -xzf "$archive" -C "$parent/$long"
    tree="$parent/$long/vexo32-$version"
    [ ! -e "$tree/.git" ] || fail "the source archive holds .git"
    [[ "$(cat "$tree/scripts/commit-time.txt")" =~ ^[0-9]+$ ]] ||
      fail "the source archive's scripts/commit-time.txt holds no date: $(cat "$tree/scripts/commit-time.txt")"
    ;;
esac
log "the tree: $tree ($(printf '%s' "$tree" | wc -c) bytes)"

# The quick tiers. The package tests' cpack builds all of the build (one
# file at a time) before it packs: each run builds all first, with all the
# CPUs. The archive's leaves out the sanitized twins and the package test,
# the most costly to run, which the clone's run covers at such a path; it
# keeps the package's dates, which in the archive come from the date it
# carries.
tiers=(-L '^(unit|x11|release)$' -LE '^portable$')
[ "$mode" = clone ] || tiers+=(-E '(_sanitized|^x11_package)$')

start=$(date +%s)
jobs="$(nproc 2>/dev/null || echo 2)"
(cd "$tree" && cmake --preset linux) >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "the linux preset does not configure in $tree"; }
if ! (cd "$tree" && cmake --build --preset linux -j "$jobs") >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  fail "the linux build failed in $tree"
fi
log "ok: built in $(($(date +%s) - start)) s"

start=$(date +%s)
if ! (cd "$tree" && VEXO32_PORTABLE_RUN="$tree" ctest --preset linux "${tiers[@]}") >"$work/ctest.log" 2>&1; then
  cat "$work/ctest.log" >&2
  fail "the quick tiers failed in $tree"
fi
grep -E '^[0-9]+% tests passed|^Total Test time' "$work/ctest.log" | sed "s/^/portable ($mode): /" || true
log "ok: the quick tiers passed in $(($(date +%s) - start)) s"
