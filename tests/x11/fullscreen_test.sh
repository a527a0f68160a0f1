#!/usr/bin/env bash
# vexo32 --fullscreen under a window manager that honours the EWMH full
# screen (openbox): the window covers the whole screen, frameless, the
# pointer over it shows nothing, and it ends as the Windows saver does: on
# a key, on a mouse button, or once the mouse has moved by more than 4
# pixels (horizontal plus vertical) from where it stood at the start. The
# settings given on its command line draw the blocks.
#
#   fullscreen_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display
mkdir -p "$work/wm"
HOME="$work/wm" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 wm_ready || fail "openbox did not take the display"

# covers ID: the window stands at 0, 0 with the screen's size and holds
# the full-screen state.
covers() {
  local geometry
  geometry="$(window_geometry "$1")" || return 1
  [[ "$geometry" == 0,0,1024,768,* ]] &&
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_FULLSCREEN'
}

# start_full NAME: the mouse at 500, 400, then the saver, full screen and
# shown; sets saver_pid and id.
start_full() {
  xdotool mousemove 500 400
  start_saver "$1" --fullscreen --xsize 30 --color '#00c000' --dorect 1
  id="$(wait_for_window '^Vexo32 \(a riddle\)$' 10)" || fail "$1: no window"
  wait_until 10 covers "$id" || fail "$1: the window does not cover the screen: $(xwininfo -id "$id")"
}

ends_with_status_0() {
  wait_for_exit "$saver_pid" 10 || fail "$1 did not end it"
  [ "$exit_status" -eq 0 ] || fail "it ended with status $exit_status on $1"
  pass "$1 ends it"
}

start_full moves
pass "the window asks for the full screen and covers the whole screen"
# The clock of the settings start_full gives, as the decoder reads it.
clock_args=(--geometry=30,20,8,30,2,15 --color=0x00c000 --full-blocks)
# Nothing but black around the blocks: no root, no frame shows.
shot="$(decode_clock 10 "${clock_args[@]}" --only-black)" ||
  fail "no clean clock of the given settings on a black screen"
pass "it shows the clock of the options given, on black alone: $shot"
cursor="$("$x11host" cursor)" || fail "cannot read the cursor"
[ "$cursor" = "opaque 0" ] || fail "the pointer shows over the window: $cursor"
pass "the pointer is hidden"

# still_running_after MOVE...: the mouse moved so, the saver still draws:
# it handles input before it draws the next second, so once a later
# second shows, the movement has been seen.
still_running_after() {
  local before
  before="$(decode_clock 5 "${clock_args[@]}")" || fail "no clock before the movement"
  xdotool mousemove_relative -- "$@"
  later() { local now; now="$(decode_clock 3 "${clock_args[@]}")" && [ "${now%% *}" != "${before%% *}" ]; }
  wait_until 5 later || fail "the clock stopped after a movement by $*"
  is_running "$saver_pid" || fail "a movement by $* ended it"
}
still_running_after 3 0
still_running_after 1 0
pass "movements of 3 and 4 pixels leave it running"
xdotool mousemove_relative 0 -1
ends_with_status_0 "a movement of 5 pixels in all"

start_full key
xdotool key space
ends_with_status_0 "a key"

start_full button
xdotool click 1
ends_with_status_0 "a mouse button"
