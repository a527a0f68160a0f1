#!/usr/bin/env bash
# Installs the Debian packages that the builds and the tests need.
# Idempotent: packages already present are left alone, and apt is not
# touched at all when everything is there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  cmake make g++ pkg-config zlib1g-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  xvfb x11-apps x11-utils x11-common xdotool imagemagick
  googletest libgtest-dev
  libx11-dev libxrandr-dev libxinerama-dev libxfixes-dev
  libwayland-dev wayland-protocols sway swaybg grim wtype weston
  libxml2-utils openbox lintian man-db dpkg-dev debhelper file
  xserver-xephyr
  xscreensaver xscreensaver-data
  valgrind libbenchmark-dev procps
  nsis zip unzip
  git osslsigncode openssl diffoscope-minimal xxd faketime
  systemd
  emscripten chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm for the browser tests' packages: Debian's, unless the machine's
# Node.js already brings one.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}" >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
