#!/usr/bin/env bash
# vexo32 -root stopped for 26 s and let go on, as after a machine's sleep:
# the local time has jumped, and within a few seconds the screen shows the
# new time as a clean clock, with no block left over from before.
#
#   jump_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display
start_saver root -root

before="$(decode_clock 10 --settings=default --only-black)" || fail "no clock of the local time on the screen"
pass "the root shows the local time: $before"

# 26 s move every digit of the seconds, most of them down or by more
# than one.
kill -STOP "$saver_pid"
stopped_at=$SECONDS
while [ $((SECONDS - stopped_at)) -lt 27 ]; do sleep 0.5; done
kill -CONT "$saver_pid"

after="$(decode_clock 4 --settings=default --only-black)" ||
  fail "after the jump the screen is not a clean clock of the local time"
pass "after 26 s stopped it shows the new time: $after"

# Once the group has moved on, still nothing is left behind.
moved="$(decode_moved "$after" 15 4 --settings=default --only-black)" || {
  [ "$moved" = still ] && fail "the group stood still at ${after#* }"
  fail "after the jump the clock left something behind"
}
pass "the group moved on to ${moved#* } with nothing left behind"

kill -TERM "$saver_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver did not end on SIGTERM"
[ ! -s "$work/root.err" ] || fail "the saver said something"
