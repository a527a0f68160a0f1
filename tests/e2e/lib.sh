# Shared by the end-to-end test scripts, which source it: starting the saver
# under Wine, finding its window, taking and decoding screenshots, and
# making sure that no saver outlives its test.
#
# A script calls e2e_init NAME "$@" first; the options it takes are
#   --wine PATH         the Wine runner (scripts/wine-run.sh)
#   --scr PATH          the Vexo32.scr under test
#   --clockshot PATH    the screenshot decoder (a Windows program)
#   --previewhost PATH  the preview host (a Windows program)
#   --settings NAME     the settings the saver draws with: initial or default
#   --artifacts DIR     where screenshots of failures are kept
#
# Every wait polls with a bound. Output of Windows programs goes to files,
# never into a pipe: Wine's background processes inherit it and would hold a
# pipe open.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/processes.sh"

E2E_CONVERT=/usr/bin/convert

e2e_init() {
  E2E_NAME="$1"
  shift
  E2E_WINE="" E2E_SCR="" E2E_CLOCKSHOT="" E2E_PREVIEWHOST=""
  E2E_SETTINGS=initial
  E2E_ARTIFACTS="${TMPDIR:-/tmp}"
  while [ "$#" -gt 0 ]; do
    case "$1" in
      --wine) E2E_WINE="$2" ;;
      --scr) E2E_SCR="$2" ;;
      --clockshot) E2E_CLOCKSHOT="$2" ;;
      --previewhost) E2E_PREVIEWHOST="$2" ;;
      --settings) E2E_SETTINGS="$2" ;;
      --artifacts) E2E_ARTIFACTS="$2" ;;
      *) echo "$E2E_NAME: unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
  done
  local need
  for need in E2E_WINE E2E_SCR E2E_CLOCKSHOT E2E_PREVIEWHOST; do
    if [ -z "${!need}" ]; then echo "$E2E_NAME: missing option for $need" >&2; exit 2; fi
  done
  if [ ! -f "$E2E_SCR" ]; then echo "$E2E_NAME: no saver at $E2E_SCR" >&2; exit 2; fi
  # Absolute paths: the Windows programs run in the work directory.
  E2E_WINE="$(realpath -m "$E2E_WINE")" E2E_SCR="$(realpath -m "$E2E_SCR")"
  E2E_CLOCKSHOT="$(realpath -m "$E2E_CLOCKSHOT")" E2E_PREVIEWHOST="$(realpath -m "$E2E_PREVIEWHOST")"
  if [ -z "${DISPLAY:-}" ]; then
    echo "$E2E_NAME: DISPLAY is not set; run the tests under scripts/with-display.sh" >&2
    exit 2
  fi
  E2E_SCR_NAME="$(basename "$E2E_SCR")"
  E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/vexo-e2e-$E2E_NAME.XXXXXX")"
  # Every process this test starts carries the token in its environment
  # (Wine hands it on to the processes that a Windows program starts), so
  # that the test finds its own processes and only those.
  E2E_TOKEN="$E2E_NAME-$$-$RANDOM"
  export VEXO_E2E_TOKEN="$E2E_TOKEN"
  SAVER_PID=""
  trap e2e_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 141' PIPE
  trap 'exit 143' TERM

  read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  log "screen ${SCREEN_W}x${SCREEN_H}, saver $E2E_SCR, settings $E2E_SETTINGS"
  if [ "$E2E_SETTINGS" = default ]; then use_stored_defaults; fi
}

log() { echo "$E2E_NAME: $*"; }

fail() {
  echo "$E2E_NAME: FAIL: $*" >&2
  exit 1
}

# --- processes ------------------------------------------------------------------

# our_pids [NAME-PATTERN]: the running processes of this test whose command
# line matches NAME-PATTERN (an extended regex, case-insensitive; any
# process of this test without it).
our_pids() {
  local pattern="${1:-.}" dir pid
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    [ "$pid" = "$$" ] && continue
    grep -qzx "VEXO_E2E_TOKEN=$E2E_TOKEN" "$dir/environ" 2>/dev/null || continue
    tr '\0' ' ' <"$dir/cmdline" 2>/dev/null | grep -qiE -- "$pattern" || continue
    is_running "$pid" && echo "$pid"
  done
  return 0
}

# The saver processes of this test (also those a preview host started):
# those whose program (the first word of the command line, a Unix or a
# Windows path) is the saver; a launcher between the test and the saver
# (Wine's start.exe, say) is not.
our_savers() {
  local pid program
  for pid in $(our_pids "$E2E_SCR_NAME"); do
    program="$(head -zn1 "/proc/$pid/cmdline" 2>/dev/null | tr -d '\0' | sed 's#.*[/\\]##')"
    if [ "${program,,}" = "${E2E_SCR_NAME,,}" ]; then echo "$pid"; fi
  done
  return 0
}

no_saver_left() { [ -z "$(our_savers)" ]; }

# Ends the saver processes of this test and the other Windows programs it
# started, by their process ids.
kill_ours() {
  local pids
  pids="$(our_pids "$E2E_SCR_NAME|previewhost|clockshot|start[.]exe")"
  # shellcheck disable=SC2086
  stop_processes 3 $pids
}

e2e_cleanup() {
  local status=$?
  local left
  left="$(our_savers)"
  if [ -n "$left" ]; then
    echo "$E2E_NAME: ending left-over saver processes: $left" >&2
  fi
  kill_ours
  restore_stored_settings
  wait 2>/dev/null || true
  if [ -z "${E2E_WORK_KEEP:-}" ]; then rm -rf "$E2E_WORK"; fi
  exit "$status"
}

# check_no_saver_left: after a case, no saver process of this test runs
# any more. A saver that is closing may take a moment to go, so this looks
# several times before it fails.
check_no_saver_left() {
  if ! wait_until 5 no_saver_left; then
    fail "saver process(es) still running after the case: $(our_savers | tr '\n' ' ')"
  fi
  log "ok: no saver process left"
}

# --- time -------------------------------------------------------------------------

# choose_local_time HH MM SS: the savers started from now on see the local
# time HH:MM:SS now (and the time runs on from there), by their TZ.
choose_local_time() {
  local want=$((10#$1 * 3600 + 10#$2 * 60 + 10#$3)) now off abs sign
  now=$(($(date -u +%s) % 86400))
  off=$(((want - now + 86400) % 86400))
  if [ "$off" -gt 43200 ]; then off=$((off - 86400)); fi
  E2E_OFFSET="$off"
  abs="${off#-}"
  # POSIX TZ gives the offset to add to local time to get UTC.
  if [ "$off" -ge 0 ]; then sign=-; else sign=+; fi
  E2E_TZ="$(printf 'XXX%s%02d:%02d:%02d' "$sign" $((abs / 3600)) $((abs % 3600 / 60)) $((abs % 60)))"
}

# local_seconds UTC-SECONDS: the local time of day, in seconds, that the
# chosen TZ gives at that moment.
local_seconds() { echo $(((($1 + E2E_OFFSET) % 86400 + 86400) % 86400)); }

hms() { printf '%02d:%02d:%02d' $(($1 / 3600)) $(($1 % 3600 / 60)) $(($1 % 60)); }

seconds_of() {
  local h m s
  IFS=: read -r h m s <<<"$1"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

# --- the saver ----------------------------------------------------------------------

# start_saver ARGS...: starts the saver with the chosen TZ. SAVER_PID is the
# saver process, LAUNCH_PID what was started to run it (the same process,
# or Wine's start.exe, which waits for the saver).
start_saver() {
  TZ="$E2E_TZ" "$E2E_WINE" "$E2E_SCR" "$@" >>"$E2E_WORK/saver.log" 2>&1 &
  LAUNCH_PID=$!
  if ! wait_until 10 find_saver; then
    fail "no saver process appeared within 10 s (log: $(tr '\r\n' '  ' <"$E2E_WORK/saver.log"))"
  fi
  log "started $E2E_SCR_NAME $* (TZ=$E2E_TZ, pid $SAVER_PID)"
}
find_saver() {
  SAVER_PID="$(our_savers | head -n1)"
  [ -n "$SAVER_PID" ]
}

# The visible window of the saver that covers the whole screen.
fullscreen_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$SAVER_PID" 2>/dev/null); do
    if [ "$(window_geometry "$id")" = "0,0,$SCREEN_W,$SCREEN_H,IsViewable" ]; then
      SAVER_WINDOW="$id"
      return 0
    fi
  done
  return 1
}

wait_for_fullscreen_window() {
  if ! wait_until "${1:-20}" fullscreen_window; then
    is_running "$SAVER_PID" || fail "the saver ended before it showed a window (log: $(tr '\n' ' ' <"$E2E_WORK/saver.log"))"
    fail "no visible window covering the ${SCREEN_W}x${SCREEN_H} screen within ${1:-20} s"
  fi
  log "ok: window $SAVER_WINDOW covers the ${SCREEN_W}x${SCREEN_H} screen"
}

saver_ended() { ! is_running "$SAVER_PID"; }
launcher_ended() { ! is_running "$LAUNCH_PID"; }

# wait_for_saver_end SECONDS: the saver process ends within SECONDS.
wait_for_saver_end() {
  if wait_until "$1" saver_ended; then
    wait_until 5 launcher_ended || true
    wait "$LAUNCH_PID" 2>/dev/null || true
    return 0
  fi
  return 1
}

# stays_running SECONDS: the saver is still running after SECONDS, looked
# at every 0.1 s.
stays_running() {
  ! wait_until "$1" saver_ended
}

# --- screenshots ----------------------------------------------------------------------

# shoot NAME: screenshot of the whole screen into NAME.ppm; SHOT_TIME is the
# UTC second at which it was taken.
shoot() {
  SHOT_TIME="$(date -u +%s)"
  xwd -root -silent | "$E2E_CONVERT" xwd:- -depth 8 "ppm:$E2E_WORK/$1.ppm"
}

# decode NAME [OPTIONS...]: runs the decoder on NAME.ppm; its output in
# DECODED, its complaint in DECODE_ERROR; its exit status.
decode() {
  local name="$1" status=0
  shift
  (cd "$E2E_WORK" && "$E2E_WINE" "$E2E_CLOCKSHOT" "--settings=$E2E_SETTINGS" "$@" "$name.ppm" \
    >decode.out 2>decode.err) || status=$?
  DECODED="$(tr -d '\r' <"$E2E_WORK/decode.out")"
  DECODE_ERROR="$(tr -d '\r' <"$E2E_WORK/decode.err" | head -n 3)"
  return "$status"
}

# keep_shot NAME: keeps NAME.ppm as a PNG for a person to look at.
keep_shot() {
  mkdir -p "$E2E_ARTIFACTS"
  local png="$E2E_ARTIFACTS/$E2E_NAME-$1.png"
  "$E2E_CONVERT" "$E2E_WORK/$1.ppm" "$png" && log "screenshot kept: $png"
}

# shot_shows_time NAME [OPTIONS...]: shoots NAME and decodes it; succeeds when
# the picture is exactly one clock showing the local time of the moment of
# the shot, give or take 2 s. SHOWN_TIME, SHOWN_POS ("left,bottom") and
# WHY_NOT tell what was seen.
shot_shows_time() {
  local name="$1" expected shown diff
  shift
  shoot "$name"
  expected="$(local_seconds "$SHOT_TIME")"
  if ! decode "$name" "$@"; then
    WHY_NOT="the picture is not one clock: ${DECODE_ERROR:-$DECODED}"
    return 1
  fi
  SHOWN_TIME="${DECODED%% *}"
  SHOWN_POS="${DECODED##* }"
  shown="$(seconds_of "$SHOWN_TIME")"
  diff=$((((shown - expected) % 86400 + 86400 + 43200) % 86400 - 43200))
  if [ "${diff#-}" -gt 2 ]; then
    WHY_NOT="it shows $SHOWN_TIME, the local time was $(hms "$expected")"
    return 1
  fi
  return 0
}

# wait_for_clock SECONDS NAME [OPTIONS...]: shoots until a shot shows the right
# time (a shot may fall into a scroll or a redraw, so one bad shot is not
# yet a failure); fails with the last shot kept when none does.
wait_for_clock() {
  local limit="$1" name="$2" deadline tries=0
  shift 2
  deadline=$(($(date +%s) + limit))
  while :; do
    tries=$((tries + 1))
    if shot_shows_time "$name" "$@"; then return 0; fi
    if [ "$(date +%s)" -ge "$deadline" ] && [ "$tries" -ge 3 ]; then
      keep_shot "$name"
      fail "no shot of $tries in $limit s showed the clock: the last one: $WHY_NOT"
    fi
    sleep 0.3
  done
}

# pointer_to X Y: moves the mouse pointer there and waits until it is there.
pointer_at() { [ "$(xdotool getmouselocation 2>/dev/null | sed -E 's/^x:([0-9]+) y:([0-9]+).*/\1 \2/')" = "$1 $2" ]; }
pointer_to() {
  xdotool mousemove "$1" "$2"
  wait_until 3 pointer_at "$1" "$2" || fail "the pointer did not move to $1,$2"
}

# --- the preview host ----------------------------------------------------------------

# start_host ARGS...: starts the preview host with the chosen TZ (which the
# saver it starts inherits); HOST_PID, its report in host.log. Stop it with
# stop_host.
start_host() {
  rm -f "$E2E_WORK/stop" "$E2E_WORK/host.log"
  TZ="$E2E_TZ" "$E2E_WINE" "$E2E_PREVIEWHOST" "$@" >"$E2E_WORK/host.log" 2>&1 &
  HOST_PID=$!
}

host_said() { tr -d '\r' <"$E2E_WORK/host.log" 2>/dev/null | grep -qE -- "$1"; }
host_line() { tr -d '\r' <"$E2E_WORK/host.log" 2>/dev/null | grep -E -m1 -- "$1" || true; }
host_ended() { ! is_running "$HOST_PID"; }

# wait_for_preview_window: the host reports the saver's window; HOST_CLIENT
# ("X Y W H" on the screen) and PREVIEW_WINDOW (the report) tell what it saw.
wait_for_preview_window() {
  # The host may need up to 15 s for its own window under load (it says
  # so), then gives the saver 10 s to show one.
  if ! wait_until 40 host_said '^(saver window|no saver window|saver exited)'; then
    fail "the preview host reported nothing within 40 s: $(tr '\r\n' '  ' <"$E2E_WORK/host.log")"
  fi
  if host_said '^previewhost: CreateWindow failed .*trying again'; then
    log "the preview host's own window was refused at first and made on a later try:"
    log "$(host_line '^previewhost: CreateWindow failed .*trying again')"
  fi
  HOST_CLIENT="$(host_line '^host client ' | sed 's/^host client //')"
  PREVIEW_WINDOW="$(host_line '^(saver window|no saver window|saver exited)')"
}

# stop_host: the host ends and ends the saver; HOST_STATUS is its exit status.
stop_host() {
  touch "$E2E_WORK/stop"
  wait_until 15 host_ended || fail "the preview host did not end within 15 s of being told to"
  HOST_STATUS=0
  wait "$HOST_PID" 2>/dev/null || HOST_STATUS=$?
}

# --- the stored settings -----------------------------------------------------------

# The saver's per-user settings in the registry.
E2E_SETTINGS_KEY='HKCU\Control Panel\Screen Saver.Vexo'
E2E_SAVED_SETTINGS=""

# use_stored_defaults: the saver draws with its defaults: any settings
# stored in the prefix are set aside for the test and put back after it.
use_stored_defaults() {
  (cd "$E2E_WORK" && "$E2E_WINE" reg query "$E2E_SETTINGS_KEY" >reg.out 2>&1) || true
  if grep -q REG_ "$E2E_WORK/reg.out"; then
    (cd "$E2E_WORK" && "$E2E_WINE" reg export "$E2E_SETTINGS_KEY" saved-settings.reg /y >reg.out 2>&1) ||
      fail "cannot set the stored settings aside: $(tr -d '\r' <"$E2E_WORK/reg.out")"
    E2E_SAVED_SETTINGS="$E2E_WORK/saved-settings.reg"
    (cd "$E2E_WORK" && "$E2E_WINE" reg delete "$E2E_SETTINGS_KEY" /f >reg.out 2>&1) ||
      fail "cannot remove the stored settings: $(tr -d '\r' <"$E2E_WORK/reg.out")"
    log "stored settings set aside for the test; the saver uses its defaults"
  fi
}

restore_stored_settings() {
  [ -n "$E2E_SAVED_SETTINGS" ] || return 0
  if (cd "$E2E_WORK" && "$E2E_WINE" reg import saved-settings.reg >reg.out 2>&1); then
    log "stored settings put back"
  else
    echo "$E2E_NAME: could not put the stored settings back; they are in $E2E_SAVED_SETTINGS" >&2
    E2E_WORK_KEEP=yes
  fi
}
