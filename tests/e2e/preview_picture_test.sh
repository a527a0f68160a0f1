#!/usr/bin/env bash
# What the preview shows: the top-left corner of the full-screen picture, in
# the host's client area. Here the client area is as large as the screen and
# lies on it, so the whole clock is in view and must show the local time.
#
# Some Wine versions never show on the screen what one process draws into a
# child window of another process's window. A probe finds out first: the
# preview host lets a second copy of itself paint its child window green. If
# no green appears, this test is skipped (exit 77) and says so.
#
#   preview_picture_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                           --previewhost HOST [--settings NAME] [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init preview_picture "$@"
choose_local_time 12 34 20
REGION="0,0,$SCREEN_W,$SCREEN_H"

green_shown() {
  shoot probe
  decode probe --count --color=0x00FF00 "--region=$REGION" && [[ "$DECODED" =~ ^inside\ [1-9] ]]
}

pointer_to 20 20
start_host --painter 0 0 "$SCREEN_W" "$SCREEN_H" 60 "$E2E_WORK/stop"
wait_for_preview_window
[ "$HOST_CLIENT" = "0 0 $SCREEN_W $SCREEN_H" ] || fail "the host's client area is $HOST_CLIENT, not the screen"
shown=""
if wait_until 5 green_shown; then shown=yes; fi
stop_host
check_no_saver_left
if [ -z "$shown" ]; then
  log "SKIPPED: this Wine does not show what another process draws into a child window"
  log "(the probe's green child window never reached the screen), so the preview's picture cannot be seen"
  exit 77
fi
log "ok: the probe's child window is shown: the preview's picture can be checked"

start_host "$E2E_SCR" 0 0 "$SCREEN_W" "$SCREEN_H" 60 "$E2E_WORK/stop"
wait_for_preview_window
[ "$PREVIEW_WINDOW" = "saver window 0 0 $SCREEN_W $SCREEN_H child visible" ] ||
  fail "expected a visible child window filling the client area; the host saw: $PREVIEW_WINDOW"
wait_for_clock 10 preview "--region=$REGION" --only-black
log "ok: the preview shows $SHOWN_TIME at $SHOWN_POS (left,bottom), the local time of the shot"
stop_host
check_no_saver_left
log "passed"
