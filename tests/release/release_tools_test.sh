#!/usr/bin/env bash
# The two small tools every release file's bytes depend on:
#
#   scripts/source-date-epoch.sh   the date of the source: SOURCE_DATE_EPOCH
#       where given (and a number), else the one git archive wrote into the
#       archive, else the checkout's last commit, else an error; never the
#       date of a repository the tree merely lies in
#   scripts/reproducible-zip.sh    the same zip from the same files, whatever
#       their dates and modes, the builder's time zone and umask: entries in
#       the order given (or of their names), dated by the source
#
#   release_tools_test.sh SOURCE-DIR
set -euo pipefail
source_dir="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-release-tools.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log() { echo "release_tools: $*"; }
fail() {
  echo "release_tools: FAIL: $*" >&2
  exit 1
}
unset SOURCE_DATE_EPOCH

# A small repository holding the two scripts and the file git archive
# stamps, with a commit of a known date.
repo="$work/repo"
mkdir -p "$repo/scripts"
cp "$source_dir/scripts/source-date-epoch.sh" "$source_dir/scripts/reproducible-zip.sh" "$repo/scripts/"
# The stamp as it is committed: in a tree unpacked from the source archive
# the file holds that archive's date instead.
printf '%s\n' '$Format:%ct$' >"$repo/scripts/commit-time.txt"
cp "$source_dir/.gitattributes" "$repo/"
git_quiet() { git -c user.name=test -c user.email=test@invalid -c init.defaultBranch=main "$@" >/dev/null; }
git_quiet -C "$repo" init
git_quiet -C "$repo" add -A
GIT_COMMITTER_DATE='@1600000000 +0200' GIT_AUTHOR_DATE='@1500000000 +0000' git_quiet -C "$repo" commit -m one

# --- the source's date --------------------------------------------------------------

# From git archive: no .git, the date in commit-time.txt. A plain copy of
# the scripts is neither a checkout nor an archive. Inside another
# repository (a packaging repository, say) either keeps what it is, and
# never takes that repository's date.
mkdir -p "$work/archive" "$work/copy" "$work/other/unpacked" "$work/other/copy"
git -C "$repo" archive --format=tar HEAD | tar -x -C "$work/archive"
cp -R "$repo/scripts" "$work/copy/"
git_quiet -C "$work/other" init
git -C "$repo" archive --format=tar HEAD | tar -x -C "$work/other/unpacked"
cp -R "$repo/scripts" "$work/other/copy/"
git_quiet -C "$work/other" add -A
GIT_COMMITTER_DATE='@1700000000 +0000' git_quiet -C "$work/other" commit -m packaging

#     tree                 environment              status  prints
cases="$repo                -                        0       1600000000
$repo                     SOURCE_DATE_EPOCH=42     0       42
$work/archive             -                        0       1600000000
$work/archive             SOURCE_DATE_EPOCH=7      0       7
$work/other/unpacked      -                        0       1600000000
$work/copy                -                        1       -
$work/other/copy          -                        1       -
$work/copy                SOURCE_DATE_EPOCH=1e9    1       -
$repo                     SOURCE_DATE_EPOCH=-5     1       -"
while read -r tree environment want_status want; do
  [ "$environment" != - ] || environment="SOURCE_DATE_EPOCH="
  status=0
  got="$(cd "$work" && env "$environment" "$tree/scripts/source-date-epoch.sh" 2>"$work/err")" || status=$?
  [ "$status" -eq "$want_status" ] || fail "${tree#"$work"/} with '$environment': status $status, not $want_status (printed '$got', $(cat "$work/err"))"
  if [ "$want_status" -eq 0 ]; then
    [ "$got" = "$want" ] || fail "${tree#"$work"/} with '$environment' gives '$got', not $want"
  else
    [ -z "$got" ] && [ -s "$work/err" ] || fail "${tree#"$work"/} with '$environment' failed without a message, or printed '$got'"
  fi
done <<<"$cases"
log "ok: the date comes from SOURCE_DATE_EPOCH, the archive's stamp or the checkout's commit, and is an error otherwise"

# --- the zip ---------------------------------------------------------------------------

# The same files twice: made at other times, with other modes, under
# another umask and time zone, in trees of other names.
for side in one two; do mkdir -p "$work/$side/tree/sub"; done
printf 'b\n' >"$work/one/tree/b.txt"
printf 'a\n' >"$work/one/tree/sub/a.txt"
printf '#!/bin/sh\n' >"$work/one/tree/run.sh"
chmod 755 "$work/one/tree/run.sh"
chmod 600 "$work/one/tree/b.txt"
touch -d '2001-02-03 04:05:06' "$work/one/tree/b.txt"
cp -R "$work/one/tree/." "$work/two/tree/"
chmod 640 "$work/two/tree/sub/a.txt"
chmod 700 "$work/two/tree/run.sh"
touch "$work/two/tree/b.txt"

zip_of() { (umask "$1" && TZ="$2" SOURCE_DATE_EPOCH=1600000000 "$repo/scripts/reproducible-zip.sh" "${@:3}"); }
zip_of 022 UTC0 "$work/one.zip" "$work/one/tree"
zip_of 077 Pacific/Kiritimati "$work/two.zip" "$work/two/tree"
cmp -s "$work/one.zip" "$work/two.zip" || fail "the same files gave two different zips:
$(cmp -l "$work/one.zip" "$work/two.zip" | head -n 5)"
[ "$(unzip -Z1 "$work/one.zip" | tr '\n' ' ')" = "b.txt run.sh sub/a.txt " ] ||
  fail "without a list the entries are not in the order of their names: $(unzip -Z1 "$work/one.zip" | tr '\n' ' ')"
listing="$(TZ=UTC0 unzip -Z -T "$work/one.zip" | grep -E ' (b\.txt|run\.sh|sub/a\.txt)$' | awk '{print $1, $7, $NF}')"
want="-rw-r--r-- 20200913.122640 b.txt
-rwxr-xr-x 20200913.122640 run.sh
-rw-r--r-- 20200913.122640 sub/a.txt"
[ "$listing" = "$want" ] || fail "the entries' modes and dates are
$listing
instead of
$want"
[ "$(stat -c %a "$work/one/tree/b.txt")" = 600 ] && [ "$(date -r "$work/one/tree/b.txt" +%Y)" = 2001 ] ||
  fail "the zip changed the files it was made from"
log "ok: the same files give the same zip, dated by the source, read by everyone, in the order of their names"

zip_of 022 UTC0 "$work/listed.zip" "$work/one/tree" sub/a.txt b.txt
[ "$(unzip -Z1 "$work/listed.zip" | tr '\n' ' ')" = "sub/a.txt b.txt " ] ||
  fail "the entries listed are not in their order: $(unzip -Z1 "$work/listed.zip" | tr '\n' ' ')"
cp "$work/one.zip" "$work/kept.zip"
if zip_of 022 UTC0 "$work/kept.zip" "$work/one/tree" b.txt missing.txt 2>"$work/err"; then
  fail "a zip of a file that is not there was made"
fi
cmp -s "$work/one.zip" "$work/kept.zip" || fail "a failed zip replaced the one that was there"
grep -q 'missing.txt' "$work/err" || fail "the failure does not name the file: $(cat "$work/err")"
[ -z "$(find "$work" -maxdepth 1 -name '.*part*')" ] || fail "a failed zip left a part behind"
log "ok: listed entries keep their order; a missing one is an error that leaves the old zip whole"
log "PASS"
