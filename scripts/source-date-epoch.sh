#!/usr/bin/env bash
# Prints the time every release file is dated with, in seconds since
# 1970-01-01 00:00:00 UTC: the date of the commit the tree was built from,
# so that two builds of one commit give the same files whenever they run.
#
#   scripts/source-date-epoch.sh
#
# Taken from, in this order:
#   1. SOURCE_DATE_EPOCH, where the builder sets it (a number);
#   2. scripts/commit-time.txt, where git archive wrote the commit's date
#      into it (a source archive has no .git);
#   3. the last commit of the git checkout the script lies in.
# Anything else is an error (status 1), never the time of the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd -P)"

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! [[ "$SOURCE_DATE_EPOCH" =~ ^[0-9]+$ ]]; then
    echo "source-date-epoch: SOURCE_DATE_EPOCH is '$SOURCE_DATE_EPOCH', not a number of seconds" >&2
    exit 1
  fi
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi

stamped="$(cat "$root/scripts/commit-time.txt" 2>/dev/null || true)"
if [[ "$stamped" =~ ^[0-9]+$ ]]; then
  echo "$stamped"
  exit 0
fi

# Only the checkout of this tree: a tree unpacked inside another repository
# must not take that repository's date.
top="$(git -C "$root" rev-parse --show-toplevel 2>/dev/null || true)"
if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$root" ]; then
  git -C "$root" log -1 --format=%ct
  exit 0
fi
echo "source-date-epoch: cannot tell the date of the source in $root: it is neither a git checkout nor" \
  "made by git archive; set SOURCE_DATE_EPOCH to the commit's date (seconds since 1970)" >&2
exit 1
