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
# In a tree unpacked from the source archive, which has no .git, it makes
# everything but the source archive itself.
set -euo pipefail
# What is made is read by everyone, whatever the builder's umask: the
# package keeps the modes of its folders and members as they were made.
umask 022
cd "$(dirname "$0")/.."
root="$PWD"
scripts/deps.sh

SOURCE_DATE_EPOCH="$(scripts/source-date-epoch.sh)"
export SOURCE_DATE_EPOCH

# project_version: the version the build gives every file, from the one
# place that holds it, the file VERSION.
project_version() {
  local version
  version="$(cat VERSION 2>/dev/null || true)"
  if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "release: cannot read the version (got '$version')" >&2
    exit 1
  fi
  echo "$version"
}
version="$(project_version)"

in_git=""
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$(pwd -P)" ]; then
  in_git=1
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release: the tree has changes that are not committed: the downloads hold them, the source archive does not" >&2
  fi
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-release.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The Debian package is built as Debian builds it, with its maintainer
# scripts (debian/), in a copy of the tree: dpkg-buildpackage writes beside
# the tree it builds. The copy holds the files of the tree as they are, but
# for the builds and what git ignores; it is made before any build starts,
# since a build changes the tree as it is read.
debian_tree="$work/debian/vexo32-$version"
mkdir -p "$debian_tree"
if [ -n "$in_git" ]; then
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -c | tar -x -C "$debian_tree"
else
  tar -c --exclude=./build --exclude=./dist . | tar -x -C "$debian_tree"
fi
debian_package() { (cd "$debian_tree" && dpkg-buildpackage -us -uc -b); }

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
failed=0
for i in "${!builds[@]}"; do
  if ! wait "${pids[i]}"; then
    echo "release: the ${builds[i]} build failed:" >&2
    tail -n 40 "$work/${builds[i]}.log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

rm -rf dist
mkdir -p dist

installer/package.sh build/release/win32 build/release/win64 "$work/windows"
cp "$work/windows/Vexo32-Setup.exe" "$work"/windows/Vexo32-*.zip dist/

cp "$work/debian/vexo32_${version}_amd64.deb" dist/

site="vexo32-web-$version"
mkdir -p "$work/site"
cp -R build/release/web/site "$work/site/$site"
scripts/reproducible-zip.sh "dist/$site.zip" "$work/site"

if [ -n "$in_git" ]; then
  # git archive dates every entry by the commit; gzip keeps no name or time.
  git archive --format=tar --prefix="vexo32-$version/" HEAD | gzip -9n >"dist/vexo32-$version.tar.gz"
else
  echo "release: not a git checkout: no source archive (it is made from a commit)"
fi

(cd dist && LC_ALL=C ls | grep -vx SHA256SUMS | xargs -d '\n' sha256sum -- >SHA256SUMS)
echo "release: $version of $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC') in $root/dist:"
(cd dist && LC_ALL=C ls -l | tail -n +2)
