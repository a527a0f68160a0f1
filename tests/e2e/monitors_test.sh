#!/usr/bin/env bash
# The full-screen saver on two monitors side by side (see two_heads.sh):
# its window covers the whole virtual screen, both monitors are black apart
# from the clock, the clock stays on the primary monitor, and a mouse
# movement over the second monitor ends the saver.
#
# Wine reports the two heads only with its RandR support off
# (HKCU\Software\Wine\X11 Driver, UseXRandR = n), and a prefix's desktop
# belongs to one display: the test runs in a Wine prefix of its own, made
# for it and removed after it, so that nothing of it reaches other tests.
#
#   monitors_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                    --previewhost HOST [--settings NAME] [--artifacts DIR]
set -euo pipefail
here="$(dirname "$0")"
source "$here/two_heads.sh"

heads_work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-e2e-monitors-heads.XXXXXX")"
own_prefix="$heads_work/prefix"

# Ends the saver (through the end-to-end library's own cleanup, which
# exits), and before that this test's prefix and displays.
monitors_cleanup() {
  local status=$?
  if declare -F kill_ours >/dev/null && [ -n "${E2E_TOKEN:-}" ]; then kill_ours; fi
  WINEPREFIX="$own_prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$own_prefix" wineserver -w >/dev/null 2>&1 || true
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

start_two_heads "$heads_work"
export WINEPREFIX="$own_prefix"
echo "monitors: display $DISPLAY (two heads), Wine prefix $WINEPREFIX: starting Wine"
WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all wineboot -i </dev/null >/dev/null 2>&1
WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d n /f \
  </dev/null >"$heads_work/reg.log" 2>&1
# Wine takes the setting when its desktop starts anew.
wineserver -k >/dev/null 2>&1 || true
wineserver -w

source "$here/lib.sh"
e2e_init monitors "$@"
trap monitors_cleanup EXIT
[ "$SCREEN_W,$SCREEN_H" = "1824,768" ] || fail "the display of two heads is ${SCREEN_W}x$SCREEN_H, not 1824x768"
choose_local_time 12 34 20

paint_root 3366cc
shoot painted
decode painted --count --color=0xcc6633 || true
[[ "$DECODED" =~ ^inside\ [1-9] ]] || fail "the root could not be painted: $DECODED"

pointer_to 500 400
start_saver /s
# The window covers the virtual screen, both monitors: the whole root.
wait_for_fullscreen_window 20

# count NAME REGION: DECODED is "inside N outside M other K" for the
# region of shot NAME.
count() { decode "$1" --count "--region=$2"; }

first=""
deadline=$(($(date +%s) + 15))
while :; do
  wait_for_clock 10 primary --only-black --region=0,0,1024,768
  count primary 0,0,1024,768
  [[ "$DECODED" =~ ^inside\ [1-9][0-9]*\ outside\ 0\  ]] || {
    keep_shot primary
    fail "blocks outside the primary monitor: $DECODED"
  }
  count primary 1024,0,800,600
  [[ "$DECODED" =~ ^inside\ 0\ .*other\ 0$ ]] || { keep_shot primary; fail "the second monitor is not black: $DECODED"; }
  if [ -z "$first" ]; then
    first="$SHOWN_POS"
    keep_shot primary
    log "ok: the primary monitor shows $SHOWN_TIME at $SHOWN_POS; the second monitor is black"
  fi
  [ "$SHOWN_POS" != "$first" ] && break
  [ "$(date +%s)" -lt "$deadline" ] || fail "the group stood still at $first"
  sleep 0.3
done
log "ok: the group moved to $SHOWN_POS and stays on the primary monitor"

# A movement of the mouse over the second monitor ends the saver.
xdotool mousemove 1400 300
wait_for_saver_end 10 || fail "the saver still runs after the mouse moved over the second monitor"
log "ok: a mouse movement over the second monitor ended the saver"
check_no_saver_left
log "passed"
