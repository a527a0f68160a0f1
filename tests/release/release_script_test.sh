#!/usr/bin/env bash
# scripts/release.sh cannot half-fail: run in a git copy of the tree at the
# next version, with a dist/ of an earlier release (six files) in it.
#
#   - What it is given wrongly (a version without its entry in
#     CHANGELOG.md, signing with one variable or a file that is not there,
#     a tool missing) stops it before any build: no build tool is called.
#   - A failure late in the release (a build, the package not made, the
#     setup, the checksums) stops it after the builds.
#   - Either way it ends with a status that is not 0, a message that names
#     what failed, the earlier dist/ byte for byte, and nothing left over.
#   - Where all goes well, dist/ holds the new downloads and SHA256SUMS
#     alone, in a git checkout and outside one.
#
# The builds are stood in for by programs of the test's own, first on
# PATH: cmake, dpkg-buildpackage and makensis make small files where the
# real ones make the downloads' parts; scripts/deps.sh finds everything
# installed (dpkg-query) and cannot install anything (apt-get, dpkg and
# sudo refuse and are recorded). So the test builds nothing and changes
# nothing outside its folder.
#
#   release_script_test.sh SOURCE-DIR
set -euo pipefail
source "$(dirname "$0")/../lib/version_tree.sh"
source_dir="$(realpath "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-release script é.XXXXXX")"
trap 'rm -rf "$work"' EXIT
log() { echo "release_script: $*"; }
fail() {
  echo "release_script: FAIL: $*" >&2
  exit 1
}
unset SOURCE_DATE_EPOCH VEXO32_SIGN_CERT VEXO32_SIGN_KEY
real_path="$PATH"

# --- the stand-ins -------------------------------------------------------------------

stubs="$work/stubs"
mkdir -p "$stubs"
# stub NAME BODY: a program NAME that records its call in $STUB_CALLS,
# then runs BODY.
stub() {
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$STUB_CALLS"\n%s\n' "$1" "$2" >"$stubs/$1"
  chmod +x "$stubs/$1"
}
# The builds: the files that the steps after them read (both savers, the
# icon and version header of the 32-bit resources, the site). With
# STUB_FAIL_BUILD=NAME the build NAME fails.
stub cmake '
case "$1" in
  --preset) exit 0 ;;
  --build) name="${3#release-}" ;;
  *) echo "cmake stand-in: unexpected call: $*" >&2; exit 2 ;;
esac
if [ "$name" = "${STUB_FAIL_BUILD:-}" ]; then echo "error: the $name build breaks here" >&2; exit 1; fi
dir="build/release/$name"
mkdir -p "$dir/res" "$dir/site"
case "$name" in
  win32 | win64)
    echo "a saver for $name" >"$dir/Vexo32.scr"
    echo "an icon" >"$dir/res/ellipses.ico"
    echo "#define VEXO32_VERSION_TEXT \"$(sed "s/\./, /g" VERSION), 0\"" >"$dir/res/version.h" ;;
  web) echo "<p>the clock</p>" >"$dir/site/index.html" ;;
esac'
# The package, beside the tree it is built in, named as Debian names it by
# the newest entry of debian/changelog, unless STUB_NO_DEB is set.
stub dpkg-buildpackage '
version="$(sed -n "1s/^vexo32 (\([^)]*\)).*/\1/p" debian/changelog)"
[ -n "${STUB_NO_DEB:-}" ] || echo "a package" >"../vexo32_${version}_amd64.deb"'
stub makensis '
for arg; do case "$arg" in -DOUTFILE=*) echo "a setup" >"${arg#-DOUTFILE=}" ;; esac; done'
# scripts/deps.sh: everything is there; nothing may be installed.
stub dpkg-query 'echo "install ok installed"'
stub npm 'exit 0'
for name in apt-get dpkg sudo; do stub "$name" 'echo "stand-in: $0 may not run here" >&2; exit 1'; done

# A PATH of the machine's programs but zip: a tool that is missing.
without_zip="$work/without-zip"
mkdir -p "$without_zip"
IFS=: read -ra path_dirs <<<"$real_path"
for dir in "${path_dirs[@]}"; do
  [ -d "$dir" ] && ln -s -t "$without_zip" -- "$dir"/* 2>/dev/null || true
done
rm -f "$without_zip/zip"

# A certificate and its key, and the key of another.
keys="$work/keys"
mkdir -p "$keys"
for name in one other; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vexo32 test $name" \
    -keyout "$keys/$name key.pem" -out "$keys/$name cert.pem" 2>"$work/openssl.log" ||
    fail "openssl cannot make a certificate: $(cat "$work/openssl.log")"
done
cert="$keys/one cert.pem" key="$keys/one key.pem"

# --- the tree ------------------------------------------------------------------------

# A git copy at the next version, as it is committed for its release.
base="$work/base"
copy_tree "$source_dir" "$base"
previous="$(cat "$base/VERSION")"
version="$(next_version "$previous")"
bump_version "$base" "$version"
git_quiet() { git -c user.name=test -c user.email=test@invalid -c init.defaultBranch=main "$@" >/dev/null; }
git_quiet -C "$base" init
git_quiet -C "$base" add -A
GIT_COMMITTER_DATE='@1700000000 +0000' GIT_AUTHOR_DATE='@1700000000 +0000' git_quiet -C "$base" commit -m release

# The earlier release: its six files, and a copy to compare with.
earlier="$work/earlier"
mkdir -p "$earlier"
for name in Vexo32-Setup.exe "Vexo32-$previous.zip" "vexo32_${previous}_amd64.deb" \
  "vexo32-web-$previous.zip" "vexo32-$previous.tar.gz"; do
  echo "$name of $previous" >"$earlier/$name"
done
(cd "$earlier" && sha256sum -- * >SHA256SUMS)

# same_dist TREE: TREE's dist/ is the earlier one, byte for byte.
same_dist() {
  [ "$(cd "$1/dist" && ls -A)" = "$(cd "$earlier" && ls -A)" ] || return 1
  for name in "$earlier"/*; do cmp -s "$name" "$1/dist/${name##*/}" || return 1; done
}

# --- the cases -----------------------------------------------------------------------

# A change of the case's tree, or of what release.sh is given: each sets
# the variables of env (a list) and may change the tree.
as_committed() { :; }
no_entry() { echo "$(next_version "$version")" >"$1/VERSION"; }
cert_only() { given=("VEXO32_SIGN_CERT=$cert"); }
key_only() { given=("VEXO32_SIGN_KEY=$key"); }
key_missing() { given=("VEXO32_SIGN_CERT=$cert" "VEXO32_SIGN_KEY=$keys/no such key.pem"); }
cert_a_folder() { given=("VEXO32_SIGN_CERT=$keys" "VEXO32_SIGN_KEY=$key"); }
key_of_another() { given=("VEXO32_SIGN_CERT=$cert" "VEXO32_SIGN_KEY=$keys/other key.pem"); }
no_zip() { given=("PATH=$stubs:$without_zip"); }
web_build_fails() { given=(STUB_FAIL_BUILD=web); }
no_package() { given=(STUB_NO_DEB=1); }
setup_fails() { stub_of_case makensis; }
checksums_fail() { stub_of_case sha256sum; }
not_a_checkout() { rm -rf "$1/.git"; given=(SOURCE_DATE_EPOCH=1700000000); }
# stub_of_case NAME: NAME fails, for this case alone.
stub_of_case() {
  mkdir -p "$case_stubs"
  printf '#!/bin/sh\necho "%s fails here" >&2\nexit 1\n' "$1" >"$case_stubs/$1"
  chmod +x "$case_stubs/$1"
}

# Each case: the change, when it stops (before the builds, after them, or
# never), and the words its message must hold.
cases="no_entry        before  CHANGELOG.md $(next_version "$version")
cert_only       before  VEXO32_SIGN_KEY
key_only        before  VEXO32_SIGN_CERT
key_missing     before  VEXO32_SIGN_KEY
cert_a_folder   before  VEXO32_SIGN_CERT
key_of_another  before  VEXO32_SIGN_KEY
no_zip          before  zip
web_build_fails after   web
no_package      after   vexo32_${version}_amd64.deb
setup_fails     after   Windows makensis
checksums_fail  after   SHA256SUMS
as_committed    never
not_a_checkout  never"
while read -r change stops words; do
  tree="$work/case-$change"
  git clone -q "$base" "$tree"
  cp -R "$earlier" "$tree/dist"
  case_stubs="$work/stubs-$change"
  given=()
  "$change" "$tree"
  calls="$work/$change.calls"
  : >"$calls"
  status=0
  mkdir -p "$work/tmp"
  (cd "$work" && env PATH="$case_stubs:$stubs:$real_path" STUB_CALLS="$calls" TMPDIR="$work/tmp" "${given[@]}" \
    "$tree/scripts/release.sh") >"$work/$change.out" 2>&1 || status=$?
  out="$(cat "$work/$change.out")"
  leftover="$(cd "$tree" && ls -A | grep '^\.dist-' || true)"
  [ -z "$leftover" ] || fail "$change: release.sh left $leftover in the tree"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$change: release.sh left $(ls -A "$work/tmp") in its temporary folder"
  if grep -qE '^(apt-get|dpkg|sudo) ' "$calls"; then
    fail "$change: release.sh tried to install: $(grep -E '^(apt-get|dpkg|sudo) ' "$calls")"
  fi
  built="$(grep -E '^(cmake|dpkg-buildpackage|makensis) ' "$calls" || true)"
  case "$stops" in
    before | after)
      [ "$status" -ne 0 ] || fail "$change: release.sh ended with 0:
$out"
      grep -qF 'release: FAILED:' <<<"$out" || fail "$change: release.sh does not say that it failed:
$out"
      for word in $words; do
        grep -qF -- "$word" <<<"$out" || fail "$change: the message does not name $word:
$out"
      done
      same_dist "$tree" || fail "$change: dist/ is not the earlier one: $(cd "$tree/dist" 2>/dev/null && ls -A | tr '\n' ' ')"
      if [ "$stops" = before ]; then
        [ -z "$built" ] || fail "$change: release.sh built before it failed: $built"
      else
        grep -q '^cmake --build' <<<"$built" || fail "$change: release.sh failed before the builds:
$out"
      fi
      log "ok: $change: stops $stops the builds, names $words, and dist/ keeps its $(ls "$tree/dist" | wc -l) files"
      ;;
    never)
      [ "$status" -eq 0 ] || fail "$change: release.sh failed:
$out"
      want=(Vexo32-Setup.exe "Vexo32-$version.zip" "vexo32_${version}_amd64.deb" "vexo32-web-$version.zip")
      [ -e "$tree/.git" ] && want+=("vexo32-$version.tar.gz")
      got="$(cd "$tree/dist" && LC_ALL=C ls -A)"
      [ "$got" = "$(printf '%s\n' "${want[@]}" SHA256SUMS | LC_ALL=C sort)" ] ||
        fail "$change: dist/ holds $(tr '\n' ' ' <<<"$got"), not ${want[*]} SHA256SUMS"
      (cd "$tree/dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "$change: SHA256SUMS does not check the downloads"
      [ "$(wc -l <"$tree/dist/SHA256SUMS")" -eq "${#want[@]}" ] || fail "$change: SHA256SUMS lists more or less than the downloads"
      if [ -e "$tree/.git" ]; then
        tar -xOzf "$tree/dist/vexo32-$version.tar.gz" "vexo32-$version/VERSION" | grep -qx "$version" ||
          fail "$change: the source archive does not hold VERSION $version in vexo32-$version/"
      fi
      log "ok: $change: dist/ holds the ${#want[@]} downloads of $version and SHA256SUMS alone"
      ;;
  esac
  rm -rf "$tree"
done <<<"$cases"
log "PASS"
