#!/usr/bin/env bash
# The saver in preview mode (/p HWND and /p:HWND): a visible child window
# that fills the client area of the given window, nothing drawn outside that
# area, and no input ends it: the preview host ends it.
#
#   preview_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                   --previewhost HOST [--settings NAME] [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init preview "$@"
choose_local_time 12 34 20

# nothing_outside_client NAME: a shot with no block-colour pixel outside the
# host's client area. A shot may catch the screen mid-change, so it takes
# three before it fails.
nothing_outside_client() {
  local tries
  for tries in 1 2 3; do
    shoot "$1"
    decode "$1" --count "--region=$REGION" || fail "the decoder failed: $DECODE_ERROR"
    if [[ "$DECODED" =~ outside\ 0\  ]]; then
      log "ok: no block colour outside the preview area ($DECODED)"
      return 0
    fi
    sleep 0.3
  done
  keep_shot "$1"
  fail "block-colour pixels outside the preview area in 3 shots: $DECODED"
}

preview_ended() { [ -z "$(our_savers)" ] || host_said '^saver exited'; }

# still_previewing WHAT: the saver still runs 2 s after WHAT.
still_previewing() {
  if wait_until 2 preview_ended; then
    fail "the preview ended after $1: $(host_line '^saver exited')"
  fi
  log "ok: the preview still runs 2 s after $1"
}

# preview_case FORM X Y W H: FORM is "space" (/p HWND) or "colon" (/p:HWND).
preview_case() {
  local form="$1" x="$2" y="$3" w="$4" h="$5" flag="" label="/p HWND"
  if [ "$form" = colon ]; then flag=--colon label="/p:HWND"; fi
  log "--- $label on a ${w}x${h} client area at $x,$y"
  pointer_to 20 20
  start_host "$E2E_SCR" "$x" "$y" "$w" "$h" 120 "$E2E_WORK/stop" $flag
  wait_for_preview_window
  [ "$HOST_CLIENT" = "$x $y $w $h" ] || fail "the host's client area is $HOST_CLIENT, not $x $y $w $h"
  [ "$PREVIEW_WINDOW" = "saver window 0 0 $w $h child visible" ] ||
    fail "$label: expected a visible child window filling the ${w}x${h} client area; the host saw: $PREVIEW_WINDOW"
  log "ok: $PREVIEW_WINDOW"
  REGION="$x,$y,$w,$h"
  nothing_outside_client "$form-start"

  # Input over the preview does not end it.
  pointer_to $((x + w / 2)) $((y + h / 2))
  still_previewing "the pointer moved onto it"
  xdotool mousemove_relative 20 15
  still_previewing "a mouse movement of 35 px over it"
  xdotool click 1
  still_previewing "a click on it"
  xdotool key space
  still_previewing "a key press"
  nothing_outside_client "$form-input"

  stop_host
  host_said '^saver terminated' || fail "the host did not have to end the saver: $(tr '\r\n' '  ' <"$E2E_WORK/host.log")"
  [ "$HOST_STATUS" -eq 0 ] || fail "the preview host exited with status $HOST_STATUS"
  log "ok: the saver ran until the host ended it"
  check_no_saver_left
}

preview_case space 200 150 320 240
preview_case colon 420 300 152 112
log "passed"
