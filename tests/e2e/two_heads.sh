# Two monitors side by side on a display of the test's own, sourced by the
# tests of the saver on several monitors: an Xvfb of 2000 x 900 as the host
# and on it a nested Xephyr with Xinerama and two heads, the first 1024 x 768
# (Xinerama's screen 0, taken as the primary) and the second 800 x 600, in
# one of two layouts:
#
#   right   the first head at 0, 0 and the second right of it, at 1024, 0
#   left    the second head left of the first: the first at 800, 0 and the
#           second at 0, 0 on the root. Windows puts the primary monitor's
#           corner at 0, 0, so there the second monitor stands at -800, 0
#           and the virtual screen's corner is negative.
#
# The root of the nested display is 1824 x 768 either way; its corner below
# the second head is shown by no monitor.
#
#   start_two_heads DIR [LAYOUT]   starts both in DIR (layout right unless
#                                  told) and exports DISPLAY as the nested
#                                  one; TWO_HEADS_HOST_PID, TWO_HEADS_PID;
#                                  TWO_HEADS_PRIMARY and TWO_HEADS_OTHER, the
#                                  heads' parts of the root as X,Y,W,H
#   stop_two_heads                 ends both, by their process ids

source "$(dirname "${BASH_SOURCE[0]}")/../lib/processes.sh"

TWO_HEADS_HOST_PID="" TWO_HEADS_PID="" TWO_HEADS_PRIMARY="" TWO_HEADS_OTHER=""

start_two_heads() {
  local dir="$1" layout="${2:-right}" heads
  case "$layout" in
    right)
      heads=(-origin 0,0 -screen 1024x768x24 -origin 1024,0 -screen 800x600x24)
      TWO_HEADS_PRIMARY=0,0,1024,768 TWO_HEADS_OTHER=1024,0,800,600
      ;;
    left)
      heads=(-origin 800,0 -screen 1024x768x24 -origin 0,0 -screen 800x600x24)
      TWO_HEADS_PRIMARY=800,0,1024,768 TWO_HEADS_OTHER=0,0,800,600
      ;;
    *)
      echo "two_heads: no layout '$layout' (right, left)" >&2
      return 1
      ;;
  esac
  mkdir -p "$dir/host"
  if ! XVFB_SCREEN=2000x900x24 start_xvfb "$dir/host"; then
    echo "two_heads: the host Xvfb did not start" >&2
    return 1
  fi
  TWO_HEADS_HOST_PID="$XVFB_PID"
  if ! start_x_server "$dir" Xephyr +xinerama "${heads[@]}"; then
    echo "two_heads: Xephyr did not start" >&2
    return 1
  fi
  TWO_HEADS_PID="$X_SERVER_PID"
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
