#!/usr/bin/env bash
# The Wayland saver on a compositor of its own: sway, headless, with two
# outputs (HEADLESS-1 1280x800 at scale 2, HEADLESS-2 1024x768 at scale 1)
# on a desktop of grey, run as an unprivileged user (sway refuses root).
#
#   wayland_test.sh VEXO32 VEXO32-WAYLAND CLOCKSHOT
#
# Every output is black and the clock drifts on one: the first, or the one
# named; at scale 2 in blocks twice as large, crisp (no pixel neither black
# nor the block's colour); an output that comes while it runs is black at
# once; a key ends it with status 0, `vexo32 --wayland` starts it, and a
# compositor that dies ends it with status 1 and a message.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib/processes.sh"
vexo32="$(readlink -f "$1")"
vexo32_wayland="$(readlink -f "$2")"
clockshot="$(readlink -f "$3")"

for tool in sway grim wtype swaymsg; do
  command -v "$tool" >/dev/null || { echo "wayland: SKIP: $tool is not installed (scripts/deps.sh installs it)"; exit 77; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-wayland.XXXXXX")"
chmod 755 "$work"
sway_pid=""
cleanup() {
  local p others=()
  for p in $(jobs -rp); do [ "$p" = "$sway_pid" ] || others+=("$p"); done
  stop_processes 3 "${others[@]}"
  [ -z "$sway_pid" ] || stop_processes 3 "$sway_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() {
  local f
  echo "wayland: FAIL: $*" >&2
  for f in "$work"/*.log; do
    [ -s "$f" ] && { echo "--- ${f##*/}" >&2; tail -n 20 "$f" >&2; }
  done
  exit 1
}
log() { echo "wayland: $*"; }

# The user everything runs as: this one, or nobody where this is root.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # nobody must reach the programs: every folder above them is searchable.
  for program in "$vexo32" "$vexo32_wayland" "$clockshot"; do
    "${as_user[@]}" test -x "$program" ||
      { echo "wayland: SKIP: user nobody cannot run $program (a folder above it is closed)"; exit 77; }
  done
fi
mkdir -m 700 "$work/run" "$work/home" "$work/shots"
mkdir -m 755 "$work/config" "$work/machine"
[ "${#as_user[@]}" -eq 0 ] || chown 65534:65534 "$work/run" "$work/home" "$work/shots" "$work/config"
printf '%s\n' 'output HEADLESS-1 resolution 1280x800 scale 2' 'output HEADLESS-2 resolution 1024x768 scale 1' \
  >"$work/sway.conf"

# A local time of 19:10 and some seconds, so that the hours tens digit is
# not 0 (the decoder finds the group's left edge from it).
IFS=: read -r h m s <<<"$(date -u +%H:%M:%S)"
offset=$(( (10#$h * 3600 + 10#$m * 60 - 19 * 3600 - 10 * 60 + 86400) % 86400 ))
tz="$(printf 'VXO+%d:%02d' $((offset / 3600)) $((offset % 3600 / 60)))"

session=(env -i "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "PATH=/usr/bin:/bin" "TZ=$tz" LC_ALL=C
         "XDG_CONFIG_HOME=$work/config" "VEXO32_MACHINE_DIR=$work/machine")
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=2 \
  WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
socket_ready() { [ -S "$work/run/wayland-1" ] && compgen -G "$work/run/sway-ipc.*.sock" >/dev/null; }
wait_until 30 socket_ready || fail "sway did not start"
ipc="$(compgen -G "$work/run/sway-ipc.*.sock" | head -n 1)"
on_wayland=("${as_user[@]}" "${session[@]}" WAYLAND_DISPLAY=wayland-1 "SWAYSOCK=$ipc")
outputs_ready() { [ "$("${on_wayland[@]}" swaymsg -t get_outputs 2>/dev/null | grep -c '"name": "HEADLESS')" -ge 2 ]; }
wait_until 30 outputs_ready || fail "sway has not its two outputs"
# Fine tuning is off in fresh settings folders: no saver here sets a clock.
"${on_wayland[@]}" "$vexo32" --show 2>/dev/null | grep -qx 'Fine=0' || fail "the settings have fine tuning on"

# shot OUTPUT FILE: what the output shows, as a binary PPM.
shot() { "${on_wayland[@]}" grim -t ppm -o "$1" "$work/shots/$2" && cp "$work/shots/$2" "$work/$2"; }

# all_black OUTPUT: every pixel of the output is black.
all_black() {
  local counts
  shot "$1" black.ppm || return 1
  counts="$("$clockshot" --count "$work/black.ppm")" || return 1
  [ "$counts" = "inside 0 outside 0 other 0" ] && [ "$(grey_pixels "$work/black.ppm")" -eq 0 ]
}
# grey_pixels FILE: how many pixels are not black (the decoder counts only
# those of the block's colour outside a region).
grey_pixels() {
  /usr/bin/convert "$1" -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:
}

# clock_on OUTPUT CLOCKSHOT-OPTIONS...: the output shows the clock, at the
# local time, and nothing else; tried again for a few seconds (a shot may
# fall between a scroll and its strip's blackening).
clock_on() {
  local output="$1" deadline out
  shift
  deadline=$((SECONDS + 10))
  while :; do
    if shot "$output" clock.ppm && out="$("$clockshot" --only-black "$@" "$work/clock.ppm" 2>"$work/clockshot.log")"; then
      case "$out" in
        19:1[0-9]:*) echo "$out"; return 0 ;;
        *) echo "shows $out, not 19:1x" >"$work/clockshot.log" ;;
      esac
    fi
    [ "$SECONDS" -lt "$deadline" ] || { cat "$work/clockshot.log" >&2; return 1; }
    sleep 0.3
  done
}

# start NAME PROGRAM ARGS...: the saver, its standard error in NAME.log.
start() {
  local name="$1"
  shift
  "${on_wayland[@]}" "$@" 2>"$work/$name.log" &
  saver_pid=$!
}
# ends_with STATUS SECONDS: the saver ends within SECONDS with STATUS.
ends_with() {
  local status=0
  wait_until "$2" none_running "$saver_pid" || fail "the saver still runs after $2 s"
  wait "$saver_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "the saver ended with status $status, not $1"
}

# --- the first output, at scale 2 --------------------------------------------
start first "$vexo32_wayland"
out="$(clock_on HEADLESS-1 --geometry=50,40,16,60,4,30 --color=0x800080)" ||
  fail "HEADLESS-1 (scale 2) does not show the clock in blocks of 50 x 40, crisp"
all_black HEADLESS-2 || fail "HEADLESS-2 is not all black while the clock is on HEADLESS-1"
log "ok: the clock on HEADLESS-1 at scale 2 in blocks of 50 x 40 ($out), HEADLESS-2 black"

# An output that comes is black at once; a key ends the saver.
"${on_wayland[@]}" swaymsg create_output >/dev/null || fail "sway made no third output"
wait_until 10 all_black HEADLESS-3 || fail "the output that came while the saver ran is not black"
# The seat has a keyboard only while wtype's virtual one exists: it waits
# before the key, so that the saver's surface has the keyboard for the
# press (a key held when the surface gets the keyboard is not new input).
"${on_wayland[@]}" wtype -s 500 a || fail "wtype could not type"
ends_with 0 5
log "ok: a new output is black at once, a key ends the saver with status 0"

# --- what it asks of the compositor ------------------------------------------------
# Two buffers for the clock and one for each other output, made once and
# used again; after the first frame only what changed is damaged (the
# moved rectangle and the second's blocks, never the whole output).
start requests env WAYLAND_DEBUG=1 "$vexo32_wayland" --output HEADLESS-2
sleep 3
kill -TERM "$saver_pid"
ends_with 0 5
outputs="$("${on_wayland[@]}" swaymsg -t get_outputs | grep -c '"name": "HEADLESS')"
buffers="$(grep -c 'wl_shm_pool@[0-9]*\.create_buffer' "$work/requests.log")" || true
[ "$buffers" -eq $((2 + outputs - 1)) ] ||
  fail "the saver made $buffers buffers for $outputs outputs over 3 s, not two for the clock and one for each other"
damages="$(grep -o 'damage_buffer([0-9, -]*)' "$work/requests.log" | tr -d 'damage_buffer() ')" || true
[ "$(wc -l <<<"$damages")" -ge 20 ] || fail "the clock was shown $(wc -l <<<"$damages") times in 3 s"
while IFS=, read -r x y w h; do
  [ $((w * h)) -le $((1024 * 768 / 4)) ] || fail "a frame after the first damages ${w}x${h} at $x,$y of the 1024x768 output"
done < <(tail -n +2 <<<"$damages")
log "ok: $buffers buffers for $outputs outputs, $(wc -l <<<"$damages") frames in 3 s, each after the first damaging what changed"

# --- the output named, through vexo32 --wayland --------------------------------
start named "$vexo32" --wayland --output HEADLESS-2 --xsize 30
out="$(clock_on HEADLESS-2 --geometry=30,20,8,30,2,15 --color=0x800080)" ||
  fail "vexo32 --wayland --output HEADLESS-2 does not show the clock there"
all_black HEADLESS-1 || fail "HEADLESS-1 is not all black while the clock is on HEADLESS-2"
log "ok: vexo32 --wayland --output HEADLESS-2 --xsize 30 shows the clock there ($out), HEADLESS-1 black"

# --- the compositor goes ---------------------------------------------------------
# The compositor dies: the connection is lost.
kill -KILL "$sway_pid"
wait_until 5 none_running "$sway_pid" || fail "sway does not end"
sway_pid=""
ends_with 1 5
grep -q 'Wayland' "$work/named.log" || fail "the saver said nothing of the lost connection"
log "ok: the compositor gone, the saver ends with status 1: $(head -n 1 "$work/named.log")"

# --- a compositor without the layer shell ------------------------------------------
# weston offers none: the saver shows the clock in one full-screen window
# and runs until it is told to end, with nothing to say.
if ! command -v weston >/dev/null; then
  log "SKIP of the part without layer shell: weston is not installed"
  exit 0
fi
mkdir -m 700 "$work/weston-run"
[ "${#as_user[@]}" -eq 0 ] || chown 65534:65534 "$work/weston-run"
on_weston=("${as_user[@]}" env -i "HOME=$work/home" "XDG_RUNTIME_DIR=$work/weston-run" "PATH=/usr/bin:/bin"
           "TZ=$tz" LC_ALL=C "XDG_CONFIG_HOME=$work/config" "VEXO32_MACHINE_DIR=$work/machine")
"${on_weston[@]}" weston --backend=headless-backend.so --width=1024 --height=768 --socket=wayland-1 \
  >"$work/weston.log" 2>&1 &
sway_pid=$!
wait_until 30 test -S "$work/weston-run/wayland-1" || fail "weston did not start"
"${on_weston[@]}" WAYLAND_DISPLAY=wayland-1 "$vexo32_wayland" 2>"$work/fallback.log" &
saver_pid=$!
sleep 2
is_running "$saver_pid" || fail "without the layer shell the saver ended by itself: $(cat "$work/fallback.log")"
kill -TERM "$saver_pid"
ends_with 0 5
[ ! -s "$work/fallback.log" ] || fail "without the layer shell the saver said: $(cat "$work/fallback.log")"
log "ok: on weston (no layer shell) the saver runs in a full-screen window until told to end, silently"
