#!/usr/bin/env bash
# vexo32 -root on a display of two monitors side by side (see
# tests/e2e/two_heads.sh), the second one left of the first, so that the
# monitor the clock keeps to does not stand at the root's corner: the
# whole root turns black, and the clock keeps to the primary monitor (here
# Xinerama's first screen), laid out on its size, as it drifts.
#
#   monitors_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/../e2e/two_heads.sh"

start_two_heads "$work" left || fail "no display of two monitors"
# Ended last, after the nested server and the saver.
xvfb_pid="$TWO_HEADS_HOST_PID"
paint_root 3366cc
screenshot "$work/painted.ppm"
painted="$("$clockshot" --count --color=0xcc6633 --region=0,0,1824,768 "$work/painted.ppm")" || true
[[ "$painted" =~ ^inside\ [1-9] ]] || fail "the root could not be painted: $painted"

start_saver root -root

# count REGION: the block pixels inside and outside the region of the
# last shot, and the pixels in it that are neither black nor blocks.
count() { "$clockshot" --settings=default --count "--region=$1" "$work/shot.ppm"; }

first=""
deadline=$((SECONDS + 12))
while :; do
  shown="$(decode_clock 10 --settings=default --only-black "--region=$TWO_HEADS_PRIMARY")" ||
    fail "the primary monitor shows no clean clock of the local time"
  primary="$(count "$TWO_HEADS_PRIMARY")"
  root="$(count 0,0,1824,768)"
  [[ "$primary" =~ ^inside\ [1-9][0-9]*\ outside\ 0\  ]] || fail "blocks outside the primary monitor: $primary"
  [[ "$root" =~ other\ 0$ ]] || fail "the root is not black apart from the clock: $root"
  [ -n "$first" ] || { first="$shown"; pass "the primary monitor shows $shown; the second one and the rest of the root are black"; }
  if [ "${shown#* }" != "${first#* }" ]; then break; fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the group stood still at ${first#* }"
  sleep 0.3
done
pass "the group moved to ${shown#* } and stays on the primary monitor"

# The geometry is laid out on the primary monitor: --set fits the sizes
# to it as the saver does. Blocks 200 wide fit the root's 1824 pixels as
# they are; on 1024 they are cut to 170 and shrink to 162.
"$vexo32" --set xSize=200 2>"$work/set.err" || fail "--set failed"
grep -qx 'xSize=162' <("$vexo32" --show) || fail "--set does not fit xSize to the 1024-pixel monitor: $("$vexo32" --show | grep xSize)"
pass "--set fits the sizes to the primary monitor"

kill -TERM "$saver_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver did not end on SIGTERM"
[ ! -s "$work/root.err" ] || fail "the saver said something"
