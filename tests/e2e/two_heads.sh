# Two monitors side by side on a display of the test's own, sourced by the
# tests of the saver on several monitors: an Xvfb of 2000 x 900 as the host
# and on it a nested Xephyr with Xinerama and two heads, 1024 x 768 at 0, 0
# (the first, taken as the primary) and 800 x 600 at 1024, 0. The root of
# the nested display is 1824 x 768; its corner below the second head is
# shown by no monitor.
#
#   start_two_heads DIR   starts both in DIR and exports DISPLAY as the
#                         nested one; TWO_HEADS_HOST_PID, TWO_HEADS_PID
#   stop_two_heads        ends both, by their process ids

source "$(dirname "${BASH_SOURCE[0]}")/../lib/processes.sh"

TWO_HEADS_HOST_PID="" TWO_HEADS_PID=""

start_two_heads() {
  local dir="$1"
  mkdir -p "$dir/host"
  if ! XVFB_SCREEN=2000x900x24 start_xvfb "$dir/host" -noreset; then
    echo "two_heads: the host Xvfb did not start" >&2
    return 1
  fi
  TWO_HEADS_HOST_PID="$XVFB_PID"
  Xephyr -displayfd 3 +xinerama -screen 1024x768 -screen 800x600 \
    -nolisten tcp -noreset 3>"$dir/heads.display" >"$dir/xephyr.log" 2>&1 &
  TWO_HEADS_PID=$!
  if ! wait_for_display "$dir/heads.display" "$TWO_HEADS_PID"; then
    cat "$dir/xephyr.log" >&2
    echo "two_heads: Xephyr did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/heads.display")"
}

stop_two_heads() {
  [ -z "$TWO_HEADS_PID" ] || stop_processes 3 "$TWO_HEADS_PID"
  [ -z "$TWO_HEADS_HOST_PID" ] || stop_processes 3 "$TWO_HEADS_HOST_PID"
  TWO_HEADS_PID="" TWO_HEADS_HOST_PID=""
}

# paint_root RRGGBB: the root's background in that colour, where no window
# covers it (ImageMagick's display sets it and leaves; its status says
# nothing, the screenshot does).
paint_root() {
  timeout 20 display -window root -size 8x8 "xc:#$1" >/dev/null 2>&1 || true
}
