#!/usr/bin/env bash
# Runs a command with a private X display and, unless WINEPREFIX is already
# set, a fresh Wine prefix that every Windows program of the command shares.
#
#   scripts/with-display.sh ctest --preset win32
#
# The display is an Xvfb server (24-bit, VEXO_SCREEN pixels, 1024x768 by
# default) on a display number it picks itself. Both are removed when the
# command ends, also when it fails or is interrupted. The command's exit
# status is this script's.
set -euo pipefail
source "$(dirname "$0")/../tests/lib/processes.sh"

if [ "$#" -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

screen="${VEXO_SCREEN:-1024x768}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-display.XXXXXX")"
xvfb_pid=""
own_prefix=""

cleanup() {
  if [ -n "$own_prefix" ]; then
    WINEPREFIX="$own_prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$own_prefix" wineserver -w >/dev/null 2>&1 || true
    rm -rf "$own_prefix"
  fi
  [ -z "$xvfb_pid" ] || stop_processes 3 "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server keeps its state (the pointer position above all) when its
# last client goes: start_xvfb's servers do not reset.
if ! XVFB_SCREEN="${screen}x24" start_xvfb "$work"; then
  echo "with-display: Xvfb did not start" >&2
  exit 1
fi
xvfb_pid="$XVFB_PID"

if [ -z "${WINEPREFIX:-}" ]; then
  own_prefix="$(mktemp -d "${TMPDIR:-/tmp}/vexo-wine.XXXXXX")"
  export WINEPREFIX="$own_prefix"
  echo "with-display: display $DISPLAY ($screen), Wine prefix $WINEPREFIX: starting Wine" >&2
  if ! make_wine_prefix "$work/wineboot.log"; then
    echo "with-display: Wine could not make the prefix $WINEPREFIX" >&2
    exit 1
  fi
  # Keep the server and Wine's own background processes (services.exe and
  # the rest) running for the whole command, started here with no ties to
  # its output: otherwise every Windows program of the run starts them anew,
  # and they hold the output pipe of whichever test started them open.
  wineserver -p </dev/null >/dev/null 2>&1
  WINEDEBUG=-all wineboot </dev/null >/dev/null 2>&1
else
  echo "with-display: display $DISPLAY ($screen), Wine prefix $WINEPREFIX" >&2
fi

status=0
"$@" || status=$?
exit "$status"
