#!/usr/bin/env bash
# Builds the saver and runs it full screen under Wine: on your X display
# when there is one (any key or mouse movement ends it), otherwise on a
# private Xvfb for a few seconds, saving a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh win32
scr="$PWD/build/win32/Vexo32.scr"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEDEBUG="${WINEDEBUG:--all}"
  exec wine "$scr" /s
fi

shot="$PWD/build/screenshot.png"
scripts/with-display.sh bash -c '
  WINEDEBUG=-all wine "$1" /s & saver=$!
  sleep 5
  xwd -root -silent | /usr/bin/convert xwd:- "$2"
  kill "$saver" 2>/dev/null; wineserver -k 2>/dev/null; wait 2>/dev/null
  true' run "$scr" "$shot"
echo "The saver ran on a virtual display; its screenshot: $shot"
