#!/usr/bin/env bash
# Under Wine: the real saver started and ended many times, in full screen
# (ended by a key press, as a person ends it) and in the preview (ended by
# its preview area going, as the display control panel ends it), leaves no
# saver process behind and no window.
#
# On a bare Xvfb each full-screen run takes more than two seconds to end:
# Wine waits that long for a window manager to withdraw the saver's
# top-level window, and there is none.
#
#   start_stop_test.sh --wine RUNNER --scr Vexo32.scr --host preview_cycles.exe [--times N] [--limit SECONDS]
#
# Needs an X display and a Wine prefix: run it with
#   scripts/with-display.sh ctest --preset win32 -R long.start_stop
# Every wait polls with a bound; the whole run is bounded by --limit.
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"

wine="" scr="" host="" times=50 limit=240
while [ "$#" -gt 0 ]; do
  case "$1" in
    --wine) wine="$2" ;;
    --scr) scr="$2" ;;
    --host) host="$2" ;;
    --times) times="$2" ;;
    --limit) limit="$2" ;;
    *) echo "start_stop: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
for need in wine scr host; do
  if [ -z "${!need}" ]; then echo "start_stop: missing --$need" >&2; exit 2; fi
done
if [ -z "${DISPLAY:-}" ]; then
  echo "start_stop: DISPLAY is not set; run it under scripts/with-display.sh" >&2
  exit 2
fi

name="$(basename "$scr")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-start-stop.XXXXXX")"
# Every process started here carries the token (Wine hands the environment
# on), so that only this test's savers are counted, whatever else runs on
# the machine.
token="start-stop-$$-$RANDOM"
export VEXO_LONG_TOKEN="$token"
start_ns="$(date +%s%N)"
deadline=$((start_ns + limit * 1000000000))

log() { echo "start_stop: $*"; }
fail() {
  echo "start_stop: FAIL: $*" >&2
  exit 1
}

# The running saver processes of this test (a zombie has ended).
our_savers() {
  local pid state
  for pid in $(pgrep -f -- "$name" || true); do
    [ "$pid" = "$$" ] && continue
    grep -qzx "VEXO_LONG_TOKEN=$token" "/proc/$pid/environ" 2>/dev/null || continue
    state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" || continue
    case "$state" in Z|X|"") continue ;; esac
    # The saver itself, not a shell or launcher (start.exe) that names it.
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] || continue
    echo "$pid"
  done
}

cleanup() {
  local status=$? pid left=()
  # What this test started and left running: savers, their launchers,
  # the preview host.
  for pid in $(pgrep -f -- "$name|preview_cycles" || true); do
    [ "$pid" = "$$" ] && continue
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = bash ] && continue
    grep -qzx "VEXO_LONG_TOKEN=$token" "/proc/$pid/environ" 2>/dev/null && left+=("$pid")
  done
  stop_processes 2 "${left[@]}"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# until_ok SECONDS COMMAND...: COMMAND every 0.05 s until it succeeds, for
# at most SECONDS and never past the run's limit.
until_ok() {
  local end=$(($(date +%s%N) + $1 * 1000000000))
  shift
  [ "$end" -gt "$deadline" ] && end="$deadline"
  while :; do
    if "$@"; then return 0; fi
    [ "$(date +%s%N)" -ge "$end" ] && return 1
    sleep 0.05
  done
}

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

# The top-level windows on the display, and the saver's by its title.
top_level_windows() { xwininfo -root -children | awk '/^ +0x/ {print $1}' | sort; }
saver_windows() { xwininfo -root -tree | grep -c '"Vexo32 (a riddle)"' || true; }

saver_pid=""
find_saver() { saver_pid="$(our_savers | head -n1)"; [ -n "$saver_pid" ]; }
saver_gone() { ! is_running "$saver_pid"; }
none_left() { [ -z "$(our_savers)" ]; }
covering_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$saver_pid" 2>/dev/null); do
    [ "$(window_geometry "$id")" = "0,0,$screen_w,$screen_h,IsViewable" ] && return 0
  done
  return 1
}

# One full-screen run: start, wait for the window, end it by a key press.
full_screen_once() {
  local n="$1" launcher t0 t1 t2
  t0="$(date +%s%N)"
  "$wine" "$scr" /s >>"$work/saver.log" 2>&1 &
  launcher=$!
  until_ok 20 find_saver || fail "run $n: no saver process within 20 s ($(tail -c 300 "$work/saver.log" | tr '\r\n' '  '))"
  until_ok 20 covering_window || fail "run $n: no window covering the ${screen_w}x${screen_h} screen within 20 s"
  t1="$(date +%s%N)"
  xdotool key space
  if ! until_ok 3 saver_gone; then
    # The key may have come before the saver took the keyboard: once more,
    # and a move of the pointer.
    xdotool key space mousemove_relative 20 20
    until_ok 10 saver_gone || fail "run $n: the saver (pid $saver_pid) still runs 13 s after a key press"
  fi
  t2="$(date +%s%N)"
  until_ok 10 none_running "$launcher" || fail "run $n: the Wine launcher $launcher still runs"
  wait "$launcher" 2>/dev/null || true
  echo "$n $(((t1 - t0) / 1000000)) $(((t2 - t1) / 1000000))" >>"$work/full-screen.times"
}

log "display ${screen_w}x${screen_h}, $times runs in full screen and $times in the preview, at most $limit s"

# A first run, before the windows are counted: Wine's first start in a
# prefix may leave windows of its own (the desktop's, the clipboard's).
full_screen_once 0
until_ok 10 none_left || fail "the first run left saver processes: $(our_savers | tr '\n' ' ')"
top_level_windows >"$work/windows.before"

for n in $(seq "$times"); do full_screen_once "$n"; done
until_ok 10 none_left || fail "saver processes left after $times full-screen runs: $(our_savers | tr '\n' ' ')"
awk '{s += $2; e += $3; if ($3 > m) m = $3} END {
  printf "start_stop: ok: %d full-screen runs, each ended by a key press; window after %.0f ms on average, ended %.0f ms (at most %d ms) after the key\n", NR, s / NR, e / NR, m}' \
  <(tail -n +2 "$work/full-screen.times")

remaining=$(((deadline - $(date +%s%N)) / 1000000000))
[ "$remaining" -gt 5 ] || fail "no time left for the preview runs within $limit s"
status=0
timeout "$remaining" "$wine" "$host" "$scr" "$times" >"$work/preview.log" 2>&1 || status=$?
tr -d '\r' <"$work/preview.log" | grep -v '^cycle .*: window after .*, ended ' || true
tr -d '\r' <"$work/preview.log" | awk '/^cycle .*: window after .*, ended / {n++; w += $5; e += $8; if ($8 > m) m = $8}
  END {if (n) printf "start_stop: %d preview runs: window after %.0f ms on average, ended %.0f ms (at most %d ms) after its preview area went\n", n, w / n, e / n, m}'
if [ "$status" -ne 0 ]; then
  fail "the preview runs failed (status $status): $(tr -d '\r' <"$work/preview.log" | grep -v ', ended ' | head -n 5 | tr '\n' ' ')"
fi
until_ok 10 none_left || fail "saver processes left after $times preview runs: $(our_savers | tr '\n' ' ')"

# No window of the saver, and no top-level window more than before; a
# window may take a moment to go, so look again before failing.
no_window_left() {
  [ "$(saver_windows)" -eq 0 ] && [ -z "$(comm -13 "$work/windows.before" <(top_level_windows))" ]
}
if ! until_ok 10 no_window_left; then
  fail "windows left: $(saver_windows) titled 'Vexo32 (a riddle)'; new top-level windows: $(comm -13 "$work/windows.before" <(top_level_windows) | tr '\n' ' ')"
fi
log "ok: no saver process and no window left after $((2 * times)) runs in $((($(date +%s%N) - start_ns) / 1000000000)) s"
