#!/usr/bin/env bash
# vexo32 alone opens a window of its own, shows the clock in it, and ends
# on a key press or on its close button; with -geometry the clock is laid
# out on the window's size.
#
#   own_window_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display

start_saver own
id="$(wait_for_window '^Vexo32 \(a riddle\)$' 10)" || fail "no window named 'Vexo32 (a riddle)'"
shot="$(decode_clock 10 --settings=default)" || fail "no clock in its window"
pass "its own window shows the clock: $shot"
xdotool mousemove --window "$id" 20 20 key space
wait_for_exit "$saver_pid" 10 || fail "a key press did not end it"
[ "$exit_status" -eq 0 ] || fail "it ended with status $exit_status on a key press"
pass "a key press ends it"

start_saver own2
id="$(wait_for_window '^Vexo32 \(a riddle\)$' 10)" || fail "no window the second time"
"$x11host" close "$id" || fail "cannot ask the window to close"
wait_for_exit "$saver_pid" 10 || fail "the close button did not end it"
[ "$exit_status" -eq 0 ] || fail "it ended with status $exit_status on the close button"
pass "its close button ends it"

# -geometry places and sizes it, and the clock is laid out on it: every
# look shows the whole clock inside the window; a new size lays it out
# afresh.
start_saver placed -geometry 400x300+50+60 --dorect 1
id="$(wait_for_window '^Vexo32 \(a riddle\)$' 10)" || fail "no window with -geometry"
placed() {
  local geometry
  geometry="$(window_geometry "$id")" || return 1
  [[ "$geometry" == "$1",* ]]
}
wait_until 10 placed 50,60,400,300 || fail "-geometry 400x300+50+60 gave $(xwininfo -id "$id" | grep -E 'Absolute|Width|Height')"
pass "-geometry places and sizes its window"
whole_looks 50 60 400 300 6
pass "every look at its 400 x 300 window shows the whole clock inside it: $first ... $last"
xdotool windowsize "$id" 250 230
wait_until 10 placed 50,60,250,230 || fail "the window did not take the size 250 x 230"
whole_looks 50 60 250 230 4
pass "laid out afresh on its new size, 250 x 230: $last"
