#!/usr/bin/env bash
# The full-screen saver ends on a key press, a mouse button, or a movement
# of the mouse by more than 4 pixels (|dx| + |dy|) from where it was when the
# saver started, and not on a smaller movement. Each case starts its own
# saver.
#
#   input_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                 --previewhost HOST [--settings NAME] [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init input "$@"
choose_local_time 12 34 20

# The saver has started when its window is there and it has drawn the clock.
clock_drawn() {
  shoot started
  decode started --count && [[ "$DECODED" =~ ^inside\ [1-9] ]]
}

# input_case NAME EXPECT XDOTOOL-ARGS...: EXPECT is "ends" or "stays".
input_case() {
  local name="$1" expect="$2"
  shift 2
  log "--- $name (expect: the saver $expect)"
  pointer_to 400 300
  start_saver /s
  wait_for_fullscreen_window 20
  wait_until 10 clock_drawn || fail "$name: the saver drew no clock within 10 s"
  pointer_at 400 300 || fail "$name: the pointer left 400,300 while the saver started"
  xdotool "$@"
  case "$expect" in
    ends)
      wait_for_saver_end 5 || fail "$name: the saver still runs 5 s after 'xdotool $*'"
      log "ok: $name ended the saver"
      ;;
    stays)
      stays_running 2 || fail "$name: the saver ended after 'xdotool $*'"
      log "ok: the saver still runs 2 s after $name"
      xdotool key space
      wait_for_saver_end 5 || fail "$name: afterwards the saver did not end on a key press"
      ;;
  esac
  check_no_saver_left
}

#          name                                 expect  input
input_case "key press"                          ends    key space
input_case "left mouse button"                  ends    click 1
input_case "move of 5 px (3 right, 2 down)"     ends    mousemove_relative 3 2
input_case "move of 5 px (5 left)"              ends    mousemove_relative -- -5 0
input_case "move of 4 px (2 right, 2 down)"     stays   mousemove_relative 2 2
input_case "move of 3 px (2 right, 1 down)"     stays   mousemove_relative 2 1
log "passed"
