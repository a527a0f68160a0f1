#!/usr/bin/env bash
# The full-screen saver on two monitors side by side (see two_heads.sh), in
# both layouts: the second monitor right of the primary one, and left of it,
# where the virtual screen's corner is negative (-800, 0). In each the
# saver's window covers the whole virtual screen, the primary monitor shows
# the whole clock and nothing else, the other monitor and the part of the
# root that no monitor shows stay black, the clock drifts and stays on the
# primary monitor, and a mouse movement over the other monitor ends the
# saver.
#
# Wine reports the two heads only with its RandR support off
# (HKCU\Software\Wine\X11 Driver, UseXRandR = n), and a prefix's desktop
# belongs to one display: the test runs in a Wine prefix of its own, made
# for it and removed after it, so that nothing of it reaches other tests;
# between the layouts its Wine server ends, and starts anew on the next
# display.
#
#   monitors_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                    --previewhost HOST [--settings NAME] [--artifacts DIR]
set -euo pipefail
here="$(dirname "$0")"
source "$here/two_heads.sh"

heads_work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-e2e-monitors-heads.XXXXXX")"
own_prefix="$heads_work/prefix"

# stop_wine: the prefix's Wine server and every Windows program on it end.
stop_wine() {
  WINEPREFIX="$own_prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$own_prefix" wineserver -w >/dev/null 2>&1 || true
}

# Ends the saver (through the end-to-end library's own cleanup, which
# exits), and before that this test's prefix and displays.
monitors_cleanup() {
  local status=$?
  if declare -F kill_ours >/dev/null && [ -n "${E2E_TOKEN:-}" ]; then kill_ours; fi
  stop_wine
  stop_two_heads
  rm -rf "$heads_work"
  if declare -F e2e_cleanup >/dev/null && [ -n "${E2E_WORK:-}" ]; then
    set +e
    (exit "$status")
    e2e_cleanup  # exits with the status it finds
  fi
  exit "$status"
}
trap monitors_cleanup EXIT

start_two_heads "$heads_work/right" right
export WINEPREFIX="$own_prefix"
echo "monitors: display $DISPLAY (two heads), Wine prefix $WINEPREFIX: starting Wine"
make_wine_prefix "$heads_work/wineboot.log" || { echo "monitors: FAIL: Wine could not make the prefix" >&2; exit 1; }
WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d n /f \
  </dev/null >"$heads_work/reg.log" 2>&1
# Wine takes the setting when its desktop starts anew.
stop_wine

source "$here/lib.sh"
e2e_init monitors "$@"
trap monitors_cleanup EXIT
choose_local_time 12 34 20

# count NAME REGION: DECODED is "inside N outside M other K" for the
# region of shot NAME.
count() { decode "$1" --count "--region=$2"; }

# centre_of X,Y,W,H: the middle of that part of the root, as "X Y".
centre_of() {
  local x y w h
  IFS=, read -r x y w h <<<"$1"
  echo "$((x + w / 2)) $((y + h / 2))"
}

# on_two_heads LAYOUT: the saver on the display of two heads started last.
on_two_heads() {
  local layout="$1" primary="$TWO_HEADS_PRIMARY" other="$TWO_HEADS_OTHER" first="" deadline
  read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  [ "$SCREEN_W,$SCREEN_H" = "1824,768" ] || fail "the display of two heads is ${SCREEN_W}x$SCREEN_H, not 1824x768"
  log "layout $layout: the primary monitor at $primary, the other at $other on the root of $DISPLAY"

  paint_root 3366cc
  shoot painted
  decode painted --count --color=0xcc6633 || true
  [[ "$DECODED" =~ ^inside\ [1-9] ]] || fail "the root could not be painted: $DECODED"

  # shellcheck disable=SC2046
  pointer_to $(centre_of "$primary")
  start_saver /s
  # The window covers the virtual screen, both monitors: the whole root.
  wait_for_fullscreen_window 20

  deadline=$(($(date +%s) + 15))
  while :; do
    # The whole clock, and nothing else, on the primary monitor.
    wait_for_clock 10 "$layout" --only-black "--region=$primary"
    count "$layout" "$primary"
    [[ "$DECODED" =~ ^inside\ [1-9][0-9]*\ outside\ 0\  ]] || {
      keep_shot "$layout"
      fail "blocks outside the primary monitor: $DECODED"
    }
    count "$layout" "$other"
    [[ "$DECODED" =~ ^inside\ 0\ .*other\ 0$ ]] || { keep_shot "$layout"; fail "the other monitor is not black: $DECODED"; }
    count "$layout" "0,0,$SCREEN_W,$SCREEN_H"
    [[ "$DECODED" =~ other\ 0$ ]] || { keep_shot "$layout"; fail "the root is not black apart from the clock: $DECODED"; }
    if [ -z "$first" ]; then
      first="$SHOWN_POS"
      keep_shot "$layout"
      log "ok: the primary monitor shows $SHOWN_TIME at $SHOWN_POS; the other monitor is black"
    fi
    [ "$SHOWN_POS" != "$first" ] && break
    [ "$(date +%s)" -lt "$deadline" ] || fail "the group stood still at $first"
    sleep 0.3
  done
  log "ok: the group moved to $SHOWN_POS and stays on the primary monitor"

  # A movement of the mouse over the other monitor ends the saver.
  # shellcheck disable=SC2046
  xdotool mousemove $(centre_of "$other")
  wait_for_saver_end 10 || fail "the saver still runs after the mouse moved over the other monitor"
  log "ok: a mouse movement over the other monitor ended the saver"
  check_no_saver_left
}

on_two_heads right
stop_wine
stop_two_heads
start_two_heads "$heads_work/left" left
on_two_heads left
log "passed"
