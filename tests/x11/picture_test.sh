#!/usr/bin/env bash
# What vexo32 -root draws is, pixel for pixel, the time drawn afresh on
# black, in an overlapping layout of ellipses: with the gap above the fifth
# block at -30 the sixth block lies over the fifth (the hours' units, 9 at
# 19 h, reach it), and each block's shape must show whole where it
# overlaps another, every second, wherever the drift has taken the group.
#
#   picture_test.sh VEXO32 CLOCKSHOT X11HOST X11PICTURE
source "$(dirname "$0")/e2e_lib.sh"
picture="$(readlink -f "$4")"

start_display
"$vexo32" --set Fine=0 >/dev/null 2>"$work/set.err" || fail "--set failed"
start_saver root --root --yspace5 -30

# The defaults but for the gap above the fifth, in their colour, #800080.
layout=25,8,30,20,2,-30
# look N SECONDS: a shot that matches the time of the second it was taken
# in (or of the one before, which may still be shown for a few
# milliseconds). A shot may fall between a scroll and the blackening of
# its strip, or in the middle of a second's drawing: a look is tried again
# for up to SECONDS.
look() {
  local deadline=$((SECONDS + $2)) before after
  while :; do
    before="$(date +%H:%M:%S)"
    screenshot "$work/shot.ppm"
    after="$(date +%H:%M:%S)"
    if last="$("$picture" "$work/shot.ppm" 0,0,1024,768 "$layout" 0 800080 "$before" "$after")"; then
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$work/shot.ppm" "${TMPDIR:-/tmp}/vexo32-e2e-last-shot.ppm" 2>/dev/null || true
      fail "look $1: $last"
    fi
    sleep 0.1
  done
}
# The first look waits for the saver to start and draw, on a busy machine.
look 1 20
positions=("${last#* }")
for i in 2 3 4 5 6; do
  sleep 0.6
  look "$i" 5
  positions+=("${last#* }")
done
[ "${positions[0]}" != "${positions[5]}" ] || fail "the group stood still at ${positions[0]}"
pass "6 looks, a second or so apart, each show the time drawn afresh, pixel for pixel: $last (from ${positions[0]})"
