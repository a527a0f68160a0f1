#!/usr/bin/env bash
# The one version, checked before anything is built: prints the version
# that the file VERSION gives (three numbers, as 1.2.0), or says on
# standard error what is wrong and ends with status 1:
#
#   - VERSION does not hold three numbers and a line end;
#   - CHANGELOG.md has no entry for that version, or a newer one above it
#     (the newest entry is what the release ships);
#   - debian/changelog, which the Debian package takes its version from,
#     is not what scripts/debian-changelog.sh makes of CHANGELOG.md.
#
#   scripts/check-version.sh
#
# The configuration of every build (CMakeLists.txt) and scripts/release.sh
# run it first. Each message is one line of its own, never wrapped.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-version: $*" >&2
  exit 1
}

[ -f VERSION ] || fail "there is no file VERSION in $PWD"
text="$(cat VERSION; echo x)"
if ! [[ "$text" =~ ^([0-9]+\.[0-9]+\.[0-9]+)$'\n'x$ ]]; then
  fail "VERSION must hold three numbers and a line end (as 1.2.0), not '${text%x}'"
fi
version="${BASH_REMATCH[1]}"

[ -f CHANGELOG.md ] || fail "there is no CHANGELOG.md in $PWD to say what version $version brings"
# The entries' versions, newest first, as scripts/debian-changelog.sh reads
# their headings "## X.Y.Z (YYYY-MM-DD)".
mapfile -t entries < <(sed -nE 's/^## ([0-9]+\.[0-9]+\.[0-9]+) \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$/\1/p' CHANGELOG.md)
newest="${entries[0]:-none}"
if [ "$newest" != "$version" ]; then
  listed=0
  for entry in "${entries[@]}"; do [ "$entry" != "$version" ] || listed=1; done
  if [ "$listed" -eq 1 ]; then
    fail "CHANGELOG.md's newest entry is $newest, above that of $version, which VERSION holds: the release would be $newest"
  fi
  fail "CHANGELOG.md has no entry for $version, which VERSION holds (its newest is $newest): add '## $version (YYYY-MM-DD)' with what it brings, then run scripts/debian-changelog.sh"
fi

# Its own message and the lines that differ come first.
scripts/debian-changelog.sh --check >/dev/null ||
  fail "debian/changelog is not what scripts/debian-changelog.sh makes of CHANGELOG.md (above)"
echo "$version"
