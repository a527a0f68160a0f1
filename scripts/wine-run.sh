#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator of the cross builds, so
# that ctest runs the Windows test programs through it.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
#
# Needs an X display (DISPLAY): run the tests under scripts/with-display.sh,
# which also makes one WINEPREFIX for the whole run. Without WINEPREFIX the
# program runs in a prefix kept in the build directory (the nearest parent of
# the working directory that holds a CMakeCache.txt), made on first use.
# Wine's debug channels are off unless WINEDEBUG says otherwise.
set -euo pipefail
source "$(dirname "$0")/../tests/lib/processes.sh"

if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 2
fi
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine reads Unix paths in the locale's character set: in one that is not
# UTF-8 (LANG=C, say) it cannot open a path with letters beyond ASCII, as
# a checkout's may hold. Such a locale gives way to C.UTF-8.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi

if [ -z "${WINEPREFIX:-}" ]; then
  build_dir="$PWD"
  while [ "$build_dir" != "/" ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
    build_dir="$(dirname "$build_dir")"
  done
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    echo "wine-run: WINEPREFIX is not set and $PWD is not inside a build directory" >&2
    exit 2
  fi
  export WINEPREFIX="$build_dir/wineprefix"
  # Several tests may start at once: the first one makes the prefix, the
  # others wait for it.
  exec 9>"$build_dir/wineprefix.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-run: making the Wine prefix $WINEPREFIX (about 30 s)" >&2
    if ! make_wine_prefix "$build_dir/wineprefix.log"; then
      echo "wine-run: Wine could not make the prefix $WINEPREFIX" >&2
      exit 1
    fi
  fi
  flock -u 9
  exec 9>&-
fi

# Wine's usual loader is the 32-bit one. Given a 64-bit program it does not
# run it itself but hands it to start.exe, which asks the shell to start it
# again through the 64-bit loader: one more process between the test and
# its program, and one that under load now and then refuses ("ShellExecuteEx
# failed: Internal error") before the program has run at all. A 64-bit
# program goes straight to the 64-bit loader.
pe_machine() {
  # The machine field of a PE file: 4 bytes past the "PE\0\0" signature,
  # which the DOS header's word at 0x3c points to.
  local file="$1" offset signature
  [ -f "$file" ] || return 1
  offset="$(od -An -tu4 -j60 -N4 "$file" 2>/dev/null | tr -d ' ')"
  [ -n "$offset" ] || return 1
  signature="$(od -An -tx1 -j"$offset" -N4 "$file" 2>/dev/null | tr -d ' ')"
  [ "$signature" = 50450000 ] || return 1
  od -An -tx2 -j$((offset + 4)) -N2 "$file" 2>/dev/null | tr -d ' '
}
wine64_loader() {
  if command -v wine64 >/dev/null 2>&1; then
    command -v wine64
  elif [ -x /usr/lib/wine/wine64 ]; then
    echo /usr/lib/wine/wine64
  else
    return 1
  fi
}

if [ "$#" -gt 0 ] && [ "$(pe_machine "$1" || true)" = 8664 ] && loader="$(wine64_loader)"; then
  exec "$loader" "$@"
fi
exec wine "$@"
