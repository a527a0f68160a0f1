#!/usr/bin/env bash
# The saver in full-screen mode (/s): a window covering the screen that shows
# the local time as one block clock on black, and the clock drifts.
#
#   fullscreen_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                      --previewhost HOST [--settings NAME] [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init fullscreen "$@"

# The group's left edge is found from the hours tens column, which must not
# be empty: a local time a little after 12:34:20.
choose_local_time 12 34 20

# How long the group may stand still before the test gives up on seeing it
# move. A leg of the drift takes a minute or more at the lowest speed, but
# the group starts moving within a few seconds.
move_limit=12

# run_once: one saver start; status 3 when the group did not move.
run_once() {
  pointer_to 900 700
  start_saver /s
  wait_for_fullscreen_window 20

  wait_for_clock 10 first --only-black
  local first_pos="$SHOWN_POS" first_at="$SHOT_TIME"
  log "ok: the clock shows $SHOWN_TIME at $first_pos (left,bottom), the local time of the shot"

  # A couple of seconds later the group stands elsewhere and still shows
  # the right time, with nothing left behind where it was.
  local deadline=$(($(date +%s) + move_limit)) moved=""
  while [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.5
    if ! shot_shows_time later --only-black; then
      # A shot in the middle of a scroll; the next one decides.
      if ! shot_shows_time later --only-black; then
        keep_shot later
        fail "while moving: $WHY_NOT"
      fi
    fi
    if [ "$SHOWN_POS" != "$first_pos" ] && [ $((SHOT_TIME - first_at)) -ge 2 ]; then
      moved=yes
      break
    fi
  done
  if [ -z "$moved" ]; then
    return 3
  fi
  log "ok: $((SHOT_TIME - first_at)) s later the group stands at $SHOWN_POS and shows $SHOWN_TIME"

  xdotool key space
  wait_for_saver_end 10 || fail "the saver did not end on a key press"
  log "ok: a key press ended the saver"
  check_no_saver_left
}

status=0
run_once || status=$?
if [ "$status" -eq 3 ]; then
  # The drift may stand still for good on a short first leg at the lowest
  # speed; a new start gives a new random leg.
  log "the group did not move in $move_limit s; starting the saver once more"
  keep_shot later
  kill_ours
  wait_for_saver_end 10 || true
  check_no_saver_left
  status=0
  run_once || status=$?
  if [ "$status" -eq 3 ]; then
    keep_shot later
    fail "the group did not move in $move_limit s, in two starts"
  fi
fi
[ "$status" -eq 0 ] || exit "$status"
log "passed"
