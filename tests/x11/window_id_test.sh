#!/usr/bin/env bash
# vexo32 --root --window-id in a window of the size of xscreensaver's
# settings preview (634 x 356), as the settings tool runs it: the clock is
# laid out on the window's own size, so every look at the window shows the
# whole clock at the local time, wherever the drift has taken it, and
# nothing is drawn outside the window. When the window takes a new size the
# clock is laid out on that one; when the window goes the saver ends. The
# window has a colormap of its own, as the daemon's have, which goes with
# it: the saver, ending after it, frees nothing in it (no X error).
#
#   window_id_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display -wr
"$vexo32" --set Fine=0 doRect=1 >/dev/null 2>"$work/set.err" || fail "--set failed"

# The defaults, as rectangles, so that a look sees each block whole: the
# group is 234 wide; its tallest column, nine blocks, is
# 9 x 20 + 7 x 2 + 15 = 209 high.
width=234
tallest=209

# whole_in W H SHOT: the decoded group ("HH:MM:SS LEFT,BOTTOM", relative to
# the window) lies wholly inside a window of W x H.
whole_in() {
  local pos="${3#* }" left bottom
  left="${pos%,*}"
  bottom="${pos#*,}"
  [ "$left" -ge 0 ] && [ $((left + width)) -le "$1" ] && [ $((bottom - tallest)) -ge 0 ] && [ "$bottom" -le "$2" ]
}

# looks X Y W H COUNT: COUNT looks at the window at X,Y of W x H, each of
# which must show the whole clock at the local time inside it; sets first
# and last to the first and the last decoding.
looks() {
  local x="$1" y="$2" w="$3" h="$4" count="$5" i shot
  first=""
  for i in $(seq "$count"); do
    # A look may fall between a scroll and the blackening of its strip:
    # it fails when it shows no clean clock for 3 s.
    shot="$(decode_clock 3 --settings=default --full-blocks --only-black --region="$x,$y,$w,$h")" ||
      fail "look $i at the ${w} x ${h} window shows no whole clock of the local time"
    whole_in "$w" "$h" "$shot" || fail "look $i: the group at ${shot#* } does not lie inside ${w} x ${h}"
    [ -n "$first" ] || first="$shot"
    last="$shot"
    sleep 0.5
  done
}

host_window 200 150 634 356 808080 colormap
start_saver preview --root --window-id "$host_id"
looks 200 150 634 356 8
[ "${first#* }" != "${last#* }" ] || fail "the group stood still at ${last#* }"
pass "every look at the 634 x 356 window shows the whole clock at the local time; it drifts from ${first#* } to ${last#* }"

# Smaller, with room for the group to move 5 pixels across and 6 down:
# only a clock laid out on the new size stands wholly inside it.
xdotool windowsize "$host_id" 240 220
looks 200 150 240 220 4
pass "laid out afresh on the window's new size, 240 x 220: $last"

# The window closed under the saver, its colormap with it: it ends by
# itself, and says nothing.
kill "$host_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver goes on after its window has gone"
[ "$exit_status" -eq 0 ] || fail "the saver ended with status $exit_status"
[ ! -s "$work/preview.err" ] || fail "the saver said: $(cat "$work/preview.err")"
pass "it ends with its window"
