# Shared steps of the X11 saver's end-to-end tests, sourced by each of them:
#
#   source e2e_lib.sh VEXO32 CLOCKSHOT X11HOST
#
# Every test gets a private Xvfb, private settings folders (so that no test
# touches ~/.config/vexo32 or /var/lib/vexo32) and a local time of day of
# its choosing through TZ, so that the hours read 19 and the clock can be
# decoded (the decoder finds the group's left edge from the hours tens
# column). No test sets a clock: before a saver starts, the settings must
# have fine tuning off.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/processes.sh"

vexo32="$(readlink -f "$1")"
clockshot="$(readlink -f "$2")"
x11host="$(readlink -f "$3")"
convert=/usr/bin/convert
compare=/usr/bin/compare

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-e2e.XXXXXX")"
chmod 755 "$work"
xvfb_pid=""

# Ends every process started here that still runs, the display last.
cleanup() {
  local p others=()
  for p in $(jobs -rp); do
    [ "$p" = "$xvfb_pid" ] || others+=("$p")
  done
  stop_processes 3 "${others[@]}"
  [ -z "$xvfb_pid" ] || stop_processes 3 "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export XDG_CONFIG_HOME="$work/config"
export VEXO32_MACHINE_DIR="$work/machine"
export LC_ALL=C
unset XSCREENSAVER_WINDOW

fail() {
  local f
  echo "FAIL: $*" >&2
  [ ! -f "$work/last-shot.ppm" ] || keep_last_shot "$work/last-shot.ppm" >&2
  for f in "$work"/*.err "$work"/*.log; do
    if [ -s "$f" ]; then
      echo "--- ${f##*/}" >&2
      tail -n 40 "$f" >&2
    fi
  done
  exit 1
}

# local_tz: a POSIX TZ whose local time is now 19:10 and some seconds, so
# that the hours tens digit is not 0 and the hour does not change during
# the test.
local_tz() {
  local now utc_sod target offset
  now="$(date -u +%H:%M:%S)"
  IFS=: read -r h m s <<<"$now"
  utc_sod=$((10#$h * 3600 + 10#$m * 60 + 10#$s))
  target=$((19 * 3600 + 10 * 60 + 10#$s))
  offset=$(((utc_sod - target + 86400) % 86400))
  printf 'VXO+%d:%02d' $((offset / 3600)) $((offset % 3600 / 60))
}
export TZ="$(local_tz)"

# start_display [XVFB-OPTIONS...]: a 1024 x 768 display of its own, run
# as the user run_as names (this one when empty); sets DISPLAY.
start_display() {
  start_xvfb "$work" "$@" || fail "Xvfb did not start"
  xvfb_pid="$XVFB_PID"
}
run_as=()

# fine_tuning_off: the settings that a saver started now loads must have
# fine tuning off; nothing else starts a saver.
fine_tuning_off() {
  local shown
  shown="$("${run_as[@]}" "$vexo32" --show 2>/dev/null)"
  grep -qx 'Fine=0' <<<"$shown" || fail "the settings have fine tuning on; no saver is started"
}

# start_saver NAME ARGS...: the saver, its standard error in NAME.err;
# sets saver_pid.
start_saver() {
  local name="$1"
  shift
  fine_tuning_off
  "$vexo32" "$@" 2>"$work/$name.err" &
  saver_pid=$!
}

# screenshot FILE: the whole screen as a binary PPM.
screenshot() {
  xwd -root -silent | "$convert" xwd:- -depth 8 "$1"
}

# keep_last_shot PPM: keeps a failure's screenshot beyond the test, in a file
# of its own (two runs at once keep both), and says where. fail keeps
# last-shot.ppm of the work folder so: the shot of the last decode that
# found no clock (a decode that is expected to find none keeps nothing).
keep_last_shot() {
  local kept
  kept="$(mktemp --suffix=.ppm "${TMPDIR:-/tmp}/vexo32-e2e-shot.XXXXXX")" && cp "$1" "$kept" &&
    echo "the last screenshot is kept in $kept" || true
}

seconds_of_day() {
  local h m s
  IFS=: read -r h m s <<<"$1"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

# decode_clock SECONDS CLOCKSHOT-OPTIONS...: takes screenshots until one
# decodes to a clean clock that shows the local time (the second in which
# the shot was taken, or the one before it, which the saver may still be
# showing for a few milliseconds); prints "HH:MM:SS LEFT,BOTTOM". A shot
# can fall between a scroll and the blackening of its strip, so failures
# are tried again until SECONDS have passed.
decode_clock() {
  local limit="$1" deadline out before after shown span
  shift
  deadline=$((SECONDS + limit))
  while :; do
    before="$(date +%H:%M:%S)"
    screenshot "$work/shot.ppm"
    after="$(date +%H:%M:%S)"
    if out="$("$clockshot" "$@" "$work/shot.ppm" 2>"$work/clockshot.log")"; then
      shown=$(( ($(seconds_of_day "${out%% *}") - $(seconds_of_day "$before") + 86400) % 86400 ))
      span=$(( ($(seconds_of_day "$after") - $(seconds_of_day "$before") + 86400) % 86400 ))
      if [ "$shown" -le "$span" ] || [ "$shown" -eq 86399 ]; then
        echo "$out"
        return 0
      fi
      echo "shows ${out%% *}, the time was $before ... $after" >"$work/clockshot.log"
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$work/shot.ppm" "$work/last-shot.ppm"
      echo "decode_clock: $(cat "$work/clockshot.log")" >&2
      return 1
    fi
    sleep 0.2
  done
}

# decode_moved FROM SECONDS DECODE-SECONDS CLOCKSHOT-OPTIONS...: decodes
# the clock (each time within DECODE-SECONDS, see decode_clock) until the
# group stands elsewhere than in FROM ("HH:MM:SS LEFT,BOTTOM"), for at most
# SECONDS; prints that decoding. Fails when a shot shows no clean clock
# ("no clock") or the group stood still ("still").
decode_moved() {
  local from="$1" limit="$2" each="$3" deadline now
  shift 3
  deadline=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    now="$(decode_clock "$each" "$@")" || { echo "no clock"; return 1; }
    if [ "${now#* }" != "${from#* }" ]; then echo "$now"; return 0; fi
    sleep 0.3
  done
  echo "still"
  return 1
}

# whole_looks X Y W H COUNT [CLOCKSHOT-OPTIONS...]: COUNT looks at the
# window at X,Y of W x H, each of which must show the whole clock of the
# default settings as rectangles (234 wide, its tallest column 209 high)
# at the local time, lying wholly inside the window; sets first and last
# to the first and the last decoding ("HH:MM:SS LEFT,BOTTOM", relative to
# the window). A look may fall between a scroll and the blackening of its
# strip: it fails when it shows no clean clock for 3 s.
whole_looks() {
  local x="$1" y="$2" w="$3" h="$4" count="$5" i shot pos left bottom
  shift 5
  first=""
  for i in $(seq "$count"); do
    shot="$(decode_clock 3 --settings=default --full-blocks --only-black --region="$x,$y,$w,$h" "$@")" ||
      fail "look $i at the ${w} x ${h} window shows no whole clock of the local time"
    pos="${shot#* }"
    left="${pos%,*}"
    bottom="${pos#*,}"
    [ "$left" -ge 0 ] && [ $((left + 234)) -le "$w" ] && [ $((bottom - 209)) -ge 0 ] && [ "$bottom" -le "$h" ] ||
      fail "look $i: the group at $pos does not lie inside ${w} x ${h}"
    [ -n "$first" ] || first="$shot"
    last="$shot"
    sleep 0.5
  done
}

# wait_for_exit PID SECONDS: waits for a child of this shell to end and
# sets exit_status; fails when it still runs after SECONDS.
wait_for_exit() {
  local pid="$1"
  wait_until "$2" none_running "$pid" || return 1
  exit_status=0
  wait "$pid" || exit_status=$?
}

# wait_for_window NAME SECONDS: the id of a window of that name, once shown.
wait_for_window() {
  local name="$1" limit="$2" deadline id
  deadline=$((SECONDS + limit))
  while :; do
    id="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1)" || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# host_window X Y W H RRGGBB: a window of the test host; sets host_pid and
# host_id.
host_window() {
  "$x11host" window "$@" >"$work/host.out" 2>"$work/host.err" &
  host_pid=$!
  local i
  for i in $(seq 100); do
    grep -q '^0x' "$work/host.out" 2>/dev/null && break
    sleep 0.1
  done
  host_id="$(head -n1 "$work/host.out")"
  [ -n "$host_id" ] || fail "the host window did not appear"
}

pass() {
  echo "ok    $*"
}

# write_xscreensaver_config COMMAND: ~/.xscreensaver (in HOME) for a daemon
# that runs the one saver COMMAND, without locking, fading or a splash, and
# never on its own accord within the hour.
write_xscreensaver_config() {
  cat >"$HOME/.xscreensaver" <<XS
timeout:	1:00:00
cycle:		0:00:00
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
grabDesktopImages:	False
mode:		one
selected:	0
programs:	$1 \n
XS
}
