#!/usr/bin/env bash
# The one version, checked before anything is built: the configuration of
# a copy of the tree (cmake, as every build begins) with its version
# changed as a person releasing it would change it, rightly or not.
#
#   - VERSION bumped with no entry in CHANGELOG.md, an entry newer than
#     VERSION, debian/changelog not made again, a VERSION that is no
#     version: the configuration fails at once, before CMake even looks
#     for a compiler, and the message names what is wrong;
#   - VERSION bumped with its entry and debian/changelog made again: the
#     configuration takes the new version for every program it builds and
#     for its package, from VERSION alone.
#
#   version_check_test.sh SOURCE-DIR
set -euo pipefail
source "$(dirname "$0")/../lib/version_tree.sh"
source_dir="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-version check ü.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log() { echo "version_check: $*"; }
fail() {
  echo "version_check: FAIL: $*" >&2
  exit 1
}

base="$work/tree"
copy_tree "$source_dir" "$base"
current="$(cat "$base/VERSION")"
next="$(next_version "$current")"

# A change of the copy: what it does to the tree.
no_entry() { echo "$next" >"$1/VERSION"; }
newer_entry() { add_changelog_entry "$1" "$next" && "$1/scripts/debian-changelog.sh"; }
stale_debian() { echo "$next" >"$1/VERSION" && add_changelog_entry "$1" "$next"; }
no_version() { echo "${next%.0}" >"$1/VERSION"; }
two_lines() { printf '%s\n\n' "$next" >"$1/VERSION"; }
bumped() { bump_version "$1" "$next"; }

# Each case: the change, the status of the configuration (0 or 1), and
# the words its message must hold (each on its own: CMake may wrap lines).
cases="no_entry      1  CHANGELOG.md $next
newer_entry   1  CHANGELOG.md $next $current
stale_debian  1  debian/changelog scripts/debian-changelog.sh
no_version    1  VERSION ${next%.0}
two_lines     1  VERSION
bumped        0"
while read -r change want_status words; do
  tree="$work/$change"
  cp -a "$base" "$tree"
  "$change" "$tree" >/dev/null || fail "$change: cannot change the copy"
  build="$tree/build"
  status=0
  cmake -S "$tree" -B "$build" -DBUILD_TESTING=OFF >"$work/out" 2>&1 || status=$?
  if [ "$want_status" -eq 1 ]; then
    [ "$status" -ne 0 ] || fail "$change: the configuration went on:
$(cat "$work/out")"
    for word in $words; do
      grep -qF -- "$word" "$work/out" || fail "$change: the message does not name $word:
$(cat "$work/out")"
    done
    # At once: before project(), which looks for the compiler.
    if compgen -G "$build/CMakeFiles/*/CMakeCXXCompiler.cmake" >/dev/null || [ -e "$build/Makefile" ]; then
      fail "$change: the configuration looked for a compiler or wrote a build before it failed"
    fi
    log "ok: $change: the configuration fails at once, naming $words"
  else
    [ "$status" -eq 0 ] || fail "$change: the configuration failed:
$(cat "$work/out")"
    grep -qxF "set(CPACK_PACKAGE_VERSION \"$next\")" "$build/CPackConfig.cmake" ||
      fail "$change: the package's version is not $next: $(grep 'CPACK_PACKAGE_VERSION ' "$build/CPackConfig.cmake")"
    # What every program is compiled with: the one version.
    given="$(find "$build" -name flags.make -exec grep -ohE 'VEXO32_VERSION=\\"[^\\]*\\"' {} + | sort -u)"
    [ "$given" = "VEXO32_VERSION=\\\"$next\\\"" ] || fail "$change: the programs are compiled with '$given', not $next"
    log "ok: $change: the configuration takes $next from VERSION for the programs and the package"
  fi
done <<<"$cases"
log "PASS"
