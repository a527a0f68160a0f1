#!/usr/bin/env bash
# vexo32 -window-id in a small window, as in the settings' preview: the
# geometry is the full screen's and the window shows its top-left part,
# clipped; nothing is drawn outside the window.
#
# The layout nearly fills the 1024 x 768 screen (totalWidth 1022,
# totalHeight 766), so the group has no room to move: its left edge is 0
# and its bottom edge 766 on the full screen. At 19:xx the hours units
# column holds nine blocks of 150 x 70; of all the clock only their upper
# four, at x 162 ... 311, fall into the window's 400 x 300.
#
#   window_id_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display -wr
"$vexo32" --set xSize=150 xSpace=12 xSpace2=43 ySize=70 ySpace=10 ySpace5=54 doRect=1 Color=#00c000 \
  2>"$work/set.err" || fail "--set failed"

host_window 200 150 400 300 808080
start_saver preview -window-id "$host_id"

# The expected screen: white root, the black window at (200, 150) and in it
# the four blocks, the lowest cut by the window's bottom edge.
"$convert" -size 1024x768 xc:white -fill black -draw "rectangle 200,150 599,449" \
  -fill 'rgb(0,192,0)' \
  -draw "rectangle 362,162 511,231" -draw "rectangle 362,242 511,311" \
  -draw "rectangle 362,322 511,391" -draw "rectangle 362,402 511,449" \
  -depth 8 "$work/expected.ppm"

differ=""
deadline=$((SECONDS + 10))
while :; do
  screenshot "$work/shot.ppm"
  differ="$("$compare" -metric AE "$work/expected.ppm" "$work/shot.ppm" null: 2>&1)" || true
  [ "$differ" = "0" ] && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the screen differs from the clipped full-screen clock in $differ pixels"
  sleep 0.2
done
pass "the window shows the full screen's clock, clipped to it"

# The window closed under the saver: it ends by itself.
kill "$host_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver goes on after its window has gone"
[ "$exit_status" -eq 0 ] || fail "the saver ended with status $exit_status"
pass "it ends with its window"
