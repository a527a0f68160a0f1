#!/usr/bin/env bash
# vexo32 in a window given by id, part of which another window covers
# while the group drifts. What a scroll would take from under the cover is
# not there to copy: the server paints the window's background there (the
# saver makes it black), and while the window is partly hidden it tells
# the saver where, which erases that part as an exposed one, so that the
# next second draws the clock whole again. It asks the server for that
# from the start where the window is partly hidden then (a band at its top
# or its bottom), and from when it becomes so.
#
#   covered_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display -wr
"$vexo32" --set Fine=0 >/dev/null 2>"$work/set.err" || fail "--set failed"
host_window 200 150 634 356 808080

# cover X Y W H: a window over that part of the screen; sets cover_pid.
cover() {
  "$x11host" window "$@" c0c0c0 >"$work/cover.out" 2>"$work/cover.err" &
  cover_pid=$!
  wait_until 10 grep -q '^0x' "$work/cover.out" || fail "the cover did not appear"
}
uncover() {
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
}

# looks REGION COUNT CLOCKSHOT-OPTIONS...: COUNT looks at the region, each
# of which must show the clean clock at the local time within 3 s.
looks() {
  local region="$1" count="$2" i
  shift 2
  for i in $(seq "$count"); do
    last="$(decode_clock 3 --only-black --full-blocks --region="$region" "$@")" ||
      fail "look $i at $region shows no clean clock of the local time"
    sleep 0.5
  done
}

# Part of the window hidden, then shown again: the server paints the
# shown part, the saver erases it and draws the clock whole.
start_saver covered --root --window-id "$host_id" --dorect 1
looks 200,150,634,356 1 --settings=default
# In the middle, where the group always lies in part, for as long as the
# part of the window beside it shows 10 pictures.
cover 400 250 234 156
changes=0
previous=""
drifted() {
  local now
  screenshot "$work/covered.ppm"
  now="$("$convert" "$work/covered.ppm" -crop 634x356+200+150 +repage ppm:- | md5sum)"
  [ "$now" = "$previous" ] || changes=$((changes + 1))
  previous="$now"
  [ "$changes" -ge 10 ]
}
wait_until 30 drifted || fail "the part of the window beside the cover did not change while covered"
uncover
looks 200,150,634,356 4 --settings=default
pass "after a window covered part of it while the group drifted, every look shows the clean clock: $last"

# While the saver is stopped (SIGSTOP) a window covers part of it and goes:
# what the server paints there by itself, the window's background, is
# black, as the saver made it, not the grey the host gave the window.
grey_pixels() {
  "$convert" "$1" -crop 634x356+200+150 +repage -fill black +opaque '#808080' -fill white -opaque '#808080' \
    -format '%[fx:round(mean*w*h)]' info:
}
kill -STOP "$saver_pid"
cover 300 200 200 150
cover_id="$(head -n1 "$work/cover.out")"
uncover
cover_gone() { ! xwininfo -id "$cover_id" >/dev/null 2>&1; }
wait_until 10 cover_gone || fail "the cover does not go"
screenshot "$work/stopped.ppm"
kill -CONT "$saver_pid"
grey="$(grey_pixels "$work/stopped.ppm")"
[ "$grey" -eq 0 ] || fail "$grey pixels of the window shown again while the saver was stopped are grey, not black"
looks 200,150,634,356 2 --settings=default
pass "what the server paints of the window by itself is black; then the clean clock again: $last"
stop_processes 3 "$saver_pid"

# A band that stays, over the top or the bottom of the window, put there
# before the saver starts or while it runs, and a short, fast clock that
# drifts in and out under the band's edge. Beside the band, whenever the
# group stands wholly there, it shows the clean clock: what a scroll took
# from under the band was redrawn. The server tells of such a scroll only
# while the saver asks it to: from the start, where the window is partly
# hidden then, whichever side the band is on, and from when it becomes so.
layout=--geometry=25,10,8,30,1,5
tallest=$((9 * 10 + 7 * 1 + 5))
# band_case SIDE WHEN: SIDE top or bottom, WHEN before or after the start.
band_case() {
  local side="$1" when="$2" band_y region
  if [ "$side" = top ]; then
    band_y=150
    region=200,210,634,296
  else
    band_y=446
    region=200,150,634,296
  fi
  [ "$when" = after ] || cover 200 "$band_y" 634 60
  start_saver "band-$side-$when" --root --window-id "$host_id" --ysize 10 --yspace 1 --yspace5 5 --speed 100 --dorect 1
  if [ "$when" = after ]; then
    decode_clock 5 --only-black --full-blocks --region=200,150,634,356 "$layout" >/dev/null ||
      fail "band $side $when: no clock before the band came"
    cover 200 "$band_y" 634 60
  fi
  # Until the group has been partly under the band 5 times.
  under=0
  went_under() {
    screenshot "$work/band.ppm"
    if ! "$clockshot" "$layout" --region="$region" "$work/band.ppm" >/dev/null 2>&1 &&
      "$clockshot" "$layout" --count --region="$region" "$work/band.ppm" | grep -qv '^inside 0 '; then
      under=$((under + 1))
    fi
    [ "$under" -ge 5 ]
  }
  wait_until 60 went_under || fail "band $side $when: the group did not drift under the band"
  # beside: the clean clock at the local time, wholly beside the band (a
  # group partly under the band may read as another clean clock).
  beside() {
    local pos bottom
    last="$(decode_clock 1 --only-black --full-blocks --region="$region" "$layout" 2>/dev/null)" || return 1
    pos="${last#* }"
    bottom="${pos#*,}"
    [ $((bottom - tallest)) -ge 0 ] && [ "$bottom" -le 296 ]
  }
  for i in 1 2 3 4; do
    wait_until 20 beside ||
      fail "band $side $when, look $i: for 20 s the group beside the band showed no clean clock of the local time"
    sleep 0.5
  done
  pass "with a band over the $side of the window, put there $when the start, the group beside it shows the clean clock: $last"
  stop_processes 3 "$saver_pid"
  uncover
}
band_case top before
band_case bottom before
band_case top after
