#!/usr/bin/env bash
# vexo32 -root on Xvfb: the screen shows the local time as a clean clock in
# the stored defaults, the group moves, an exposed part of the screen is
# repainted, and SIGTERM ends the saver cleanly.
#
#   root_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display
start_saver root -root

first="$(decode_clock 10 --settings=default)" || fail "no clock of the local time on the screen"
pass "the root shows the local time: $first"

# It moves: a later shot shows the group elsewhere.
moved="$(decode_moved "$first" 15 10 --settings=default)" ||
  { [ "$moved" = still ] && fail "the group stood still at ${first#* }"; fail "the clock went away"; }
pass "the group moves: from ${first#* } to ${moved#* }"

# A window over the clock, then gone: the exposed part is erased and the
# clock drawn whole again, with no grey left.
pos="${moved#* }"
left="${pos%,*}"
bottom="${pos#*,}"
host_window $((left - 20)) $((bottom - 260)) 320 300 808080
kill "$host_pid"
wait "$host_pid" 2>/dev/null || true
after="$(decode_clock 10 --settings=default --only-black)" || fail "after the exposure the screen is not a clean clock"
pass "repainted after an exposure: $after"

kill -TERM "$saver_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver did not end on SIGTERM"
[ "$exit_status" -eq 0 ] || fail "the saver ended with status $exit_status on SIGTERM"
[ ! -s "$work/root.err" ] || fail "the saver said something"
pass "SIGTERM ends it cleanly"
