#!/usr/bin/env bash
# Builds the release from scratch and leaves its downloads in dist/, made
# anew:
#
#   Vexo32-Setup.exe            the Windows setup program
#   Vexo32-VERSION.zip          both Windows savers, to install by hand
#   vexo32_VERSION_amd64.deb    the Debian package of the X11 saver, built
#                               from debian/ by dpkg-buildpackage
#   vexo32-web-VERSION.zip      the web site, in a folder of that name
#   vexo32-VERSION.tar.gz       the source of the commit (git archive)
#   SHA256SUMS                  their checksums, as sha256sum prints them
#
#   scripts/release.sh
#
# Two runs on the same commit give the same files byte for byte, wherever
# the tree lies and whenever they run: every date in them is the commit's
# (scripts/source-date-epoch.sh). The builds are the release presets
# (build/release/...), without tests. With VEXO32_SIGN_CERT and
# VEXO32_SIGN_KEY set, the Windows programs are signed (installer/sign.sh).
#
# It cannot half-fail. What it is given is checked before anything is
# built: the version (scripts/check-version.sh: VERSION, CHANGELOG.md and
# debian/changelog agree), the signing variables and their files, and the
# tools. The downloads are made in a folder beside dist/, which takes
# dist/'s place only when every one of them and SHA256SUMS are there; on
# any failure the message names what failed and dist/ is as it was.
#
# In a tree unpacked from the source archive, which has no .git, it makes
# everything but the source archive itself.
set -euo pipefail
# What is made is read by everyone, whatever the builder's umask: the
# package keeps the modes of its folders and members as they were made.
umask 022
cd "$(dirname "$0")/.."
root="$PWD"

# fail WHAT...: the end of a release that did not make its downloads.
fail() {
  echo "release: FAILED: $*" >&2
  if [ -e dist ]; then
    echo "release: dist/ is left as it was" >&2
  fi
  exit 1
}

# --- what it is given, before any build ------------------------------------------

version="$(scripts/check-version.sh)" || fail "the version: VERSION, CHANGELOG.md and debian/changelog do not agree (above)"

scripts/deps.sh || fail "scripts/deps.sh could not install what the release needs (above)"

# Signing: both variables or neither, naming a certificate and its key
# (installer/sign.sh --check).
installer/sign.sh --check >/dev/null || fail "signing: VEXO32_SIGN_CERT and VEXO32_SIGN_KEY (above)"

tools=(cmake make g++ i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix node
  dpkg-buildpackage makensis zip gzip sha256sum)
[ ! -e .git ] || tools+=(git)
missing=()
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ "${#missing[@]}" -eq 0 ] || fail "the tools: not found on PATH: ${missing[*]}"

SOURCE_DATE_EPOCH="$(scripts/source-date-epoch.sh)" || fail "the date of the source (above)"
export SOURCE_DATE_EPOCH

in_git=""
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$(pwd -P)" ]; then
  in_git=1
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release: the tree has changes that are not committed: the downloads hold them, the source archive does not" >&2
  fi
fi

# The downloads, by name: what dist/ holds when the release is done.
downloads=(Vexo32-Setup.exe "Vexo32-$version.zip" "vexo32_${version}_amd64.deb" "vexo32-web-$version.zip")
[ -z "$in_git" ] || downloads+=("vexo32-$version.tar.gz")

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-release.XXXXXX")"
staging=""
trap 'rm -rf "$work" ${staging:+"$staging"}' EXIT

# The Debian package is built as Debian builds it, with its maintainer
# scripts (debian/), in a copy of the tree: dpkg-buildpackage writes beside
# the tree it builds. The copy holds the files of the tree as they are, but
# for the builds and what git ignores; it is made before any build starts,
# since a build changes the tree as it is read.
debian_tree="$work/debian/vexo32-$version"
mkdir -p "$debian_tree"
if [ -n "$in_git" ]; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -c | tar -x -C "$debian_tree" ||
    fail "the copy of the tree for the Debian package"
else
  tar -c --exclude=./build --exclude=./dist --exclude='./.dist-*' . | tar -x -C "$debian_tree" ||
    fail "the copy of the tree for the Debian package"
fi
debian_package() { (cd "$debian_tree" && dpkg-buildpackage -us -uc -b); }

# The new dist/, beside the old one, so that it takes its place by a rename.
staging="$(mktemp -d "$root/.dist-new.XXXXXX")" || fail "no folder for the new dist/ in $root"

# --- the builds -------------------------------------------------------------------

# The four builds and the package at once, each from scratch; the output
# of one that fails.
jobs="$(nproc 2>/dev/null || echo 2)"
builds=(linux win32 win64 web debian)
rm -rf build/release
pids=()
for build in "${builds[@]}"; do
  if [ "$build" = debian ]; then
    debian_package >"$work/$build.log" 2>&1 &
  else
    (cmake --preset "release-$build" && cmake --build --preset "release-$build" -j "$jobs") >"$work/$build.log" 2>&1 &
  fi
  pids+=("$!")
done
failed=()
for i in "${!builds[@]}"; do
  if ! wait "${pids[i]}"; then
    echo "release: the ${builds[i]} build failed:" >&2
    tail -n 40 "$work/${builds[i]}.log" >&2
    failed+=("${builds[i]}")
  fi
done
[ "${#failed[@]}" -eq 0 ] || fail "the build of ${failed[*]} (the end of its log above)"

# --- the downloads, in the new dist/ ------------------------------------------------

# step WHAT COMMAND...: runs one step of the downloads, which ends at its
# first command that fails (a subshell outside any condition, where -e
# holds); its output is shown where it fails.
step() {
  local what="$1" status
  shift
  set +e
  (set -e; "$@") >"$work/step.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/step.log" >&2
    fail "$what (above)"
  fi
}

windows() {
  installer/package.sh build/release/win32 build/release/win64 "$work/windows"
  cp "$work/windows/Vexo32-Setup.exe" "$work/windows/Vexo32-$version.zip" "$staging/"
}
step "the Windows setup and zip (installer/package.sh)" windows

deb="$work/debian/vexo32_${version}_amd64.deb"
[ -f "$deb" ] ||
  fail "the Debian package: dpkg-buildpackage made no ${deb##*/} (it made: $(cd "$work/debian" && ls -- *.deb 2>/dev/null | tr '\n' ' '))"
cp "$deb" "$staging/"

site="vexo32-web-$version"
web_site() {
  mkdir -p "$work/site"
  cp -R build/release/web/site "$work/site/$site"
  scripts/reproducible-zip.sh "$staging/$site.zip" "$work/site"
}
step "the web site's zip" web_site

if [ -n "$in_git" ]; then
  # git archive dates every entry by the commit; gzip keeps no name or time.
  source_archive() { git archive --format=tar --prefix="vexo32-$version/" HEAD | gzip -9n >"$staging/vexo32-$version.tar.gz"; }
  step "the source archive (git archive)" source_archive
else
  echo "release: not a git checkout: no source archive (it is made from a commit)"
fi

# In the order of their names, as ls lists them.
mapfile -t listed < <(printf '%s\n' "${downloads[@]}" | LC_ALL=C sort)
checksums() {
  cd "$staging"
  sha256sum -- "${listed[@]}" >SHA256SUMS
  sha256sum --quiet -c SHA256SUMS
}
step "SHA256SUMS (sha256sum)" checksums

# Every download and nothing else, none empty.
made="$(cd "$staging" && LC_ALL=C ls -A)"
want="$(printf '%s\n' "${downloads[@]}" SHA256SUMS | LC_ALL=C sort)"
[ "$made" = "$want" ] || fail "the downloads: made $(tr '\n' ' ' <<<"$made"), not $(tr '\n' ' ' <<<"$want")"
for name in "${downloads[@]}"; do
  [ -s "$staging/$name" ] || fail "the downloads: $name is empty"
done

# --- dist/ replaced ----------------------------------------------------------------

chmod 755 "$staging"
if [ -e dist ] || [ -L dist ]; then
  old="$(mktemp -u "$root/.dist-old.XXXXXX")"
  mv -T dist "$old" || fail "dist/ could not be moved aside"
  if ! mv -T "$staging" dist; then
    mv -T "$old" dist
    fail "the new dist/ could not take the old one's place"
  fi
  rm -rf "$old"
else
  mv -T "$staging" dist || fail "the new dist/ could not be made"
fi
echo "release: $version of $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC') in $root/dist:"
(cd dist && LC_ALL=C ls -l | tail -n +2)
