#!/usr/bin/env bash
# The full-screen saver stopped for 26 s and let go on, as after a
# machine's sleep: the local time has jumped, and within a few seconds the
# screen shows the new time as one clean clock, with no block left over
# from before, also once the group has moved on.
#
#   jump_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                --previewhost HOST [--settings NAME] [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init jump "$@"
choose_local_time 12 34 20

pointer_to 900 700
start_saver /s
wait_for_fullscreen_window 20
wait_for_clock 10 before --only-black
log "ok: the clock shows $SHOWN_TIME at $SHOWN_POS"

# 26 s move every digit of the seconds, most of them down or by more
# than one.
kill -STOP "$SAVER_PID"
stopped_at=$(date +%s)
while [ $(($(date +%s) - stopped_at)) -lt 27 ]; do sleep 0.5; done
kill -CONT "$SAVER_PID"

wait_for_clock 4 after --only-black
after_pos="$SHOWN_POS" after_at="$SHOT_TIME"
log "ok: after 26 s stopped the clock shows $SHOWN_TIME at $after_pos"

# Once the group has moved on, still nothing is left behind.
deadline=$(($(date +%s) + 15)) moved=""
while [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.3
  wait_for_clock 4 later --only-black
  if [ "$SHOWN_POS" != "$after_pos" ] && [ $((SHOT_TIME - after_at)) -ge 1 ]; then moved=yes; break; fi
done
[ -n "$moved" ] || fail "the group stood still at $after_pos"
log "ok: the group moved on to $SHOWN_POS with nothing left behind"

xdotool key space
wait_for_saver_end 10 || fail "the saver did not end on a key press"
check_no_saver_left
log "passed"
