#!/usr/bin/env bash
# Makes debian/changelog from CHANGELOG.md: an entry for each version,
# newest first, its items as the entry's items, dated at noon UTC of the
# version's day and signed by the Maintainer of debian/control.
#
#   scripts/debian-changelog.sh            writes debian/changelog
#   scripts/debian-changelog.sh --check    status 1 when debian/changelog
#                                          is not what it would write (as
#                                          scripts/check-version.sh asks
#                                          before every build)
#
# A version is a heading "## X.Y.Z (YYYY-MM-DD)", its items lines
# "- text" continued by lines indented by two blanks; text in backquotes
# loses them. Anything else under a version is refused.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "debian-changelog: $*" >&2; exit 1; }

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

maintainer="$(sed -n 's/^Maintainer: //p' debian/control)"
[ -n "$maintainer" ] || fail "debian/control names no Maintainer"

# changelog_text: the Debian changelog on standard output.
changelog_text() {
  local version="" day="" line number=0 first=1 item=0
  finish() {
    [ -n "$version" ] || return 0
    [ "$item" -eq 1 ] || fail "CHANGELOG.md: version $version lists nothing"
    printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$day 12:00:00 UTC")"
  }
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    if [[ "$line" =~ ^##\ ([0-9]+\.[0-9]+\.[0-9]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
      finish
      version="${BASH_REMATCH[1]}" day="${BASH_REMATCH[2]}" item=0
      LC_ALL=C date -u -d "$day" >/dev/null 2>&1 || fail "CHANGELOG.md:$number: no such day: $day"
      [ "$first" -eq 1 ] || echo
      first=0
      printf 'vexo32 (%s) unstable; urgency=medium\n\n' "$version"
    elif [ -z "$version" ] || [ -z "$line" ]; then
      continue
    elif [[ "$line" =~ ^-\ (.+)$ ]]; then
      item=1
      printf '  * %s\n' "${BASH_REMATCH[1]//\`/}"
    elif [[ "$line" =~ ^\ \ ([^ ].*)$ ]] && [ "$item" -eq 1 ]; then
      printf '    %s\n' "${BASH_REMATCH[1]//\`/}"
    else
      fail "CHANGELOG.md:$number: neither an item nor its continuation: $line"
    fi
  done <CHANGELOG.md
  [ -n "$version" ] || fail "CHANGELOG.md has no version"
  finish
}

text="$(changelog_text)"
if [ "$check" -eq 1 ]; then
  if [ "$text" != "$(cat debian/changelog)" ]; then
    diff <(echo "$text") debian/changelog >&2 || true
    fail "debian/changelog is not made from CHANGELOG.md: run scripts/debian-changelog.sh"
  fi
else
  echo "$text" >debian/changelog
fi
