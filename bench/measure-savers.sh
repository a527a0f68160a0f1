#!/usr/bin/env bash
# Runs each saver on the X display for a while and measures it from the
# outside: CPU time (user + system, from the schedstat of each of its
# threads) over the window,
# as a share of one core, and peak resident memory (VmHWM). Run by
# bench/run.sh under scripts/with-display.sh, which provides the display
# (Xvfb) and a fresh Wine prefix (so the .scr runs with the default
# settings); the savers run one after the other on the same display.
#
#   bench/measure-savers.sh SECONDS NAME=COMMAND...
#
# A COMMAND that starts with "wine " is a Windows saver: besides its own
# process, the Wine server's and the prefix's other Wine processes'
# CPU time over the same window are given. For every saver the X server's
# CPU time is given too, since drawing costs land there.
#
# One line per saver on stdout:
#   NAME cpu% CPU-SECONDS peak-KiB wine% xserver% ok|failed
set -uo pipefail
seconds="$1"
shift
hz="$(getconf CLK_TCK)"
settle=3

# The CPU time of a process in nanoseconds, from the scheduler's own count
# for each of its threads (the first field of /proc/PID/task/TID/schedstat,
# added up: /proc/PID/schedstat counts the main thread alone, and Wine's
# processes run several); where the kernel keeps no such count, utime +
# stime from /proc/PID/stat, whose clock ticks are 10 ms. A thread that
# ends within the window takes its time with it. Empty when the process
# is gone.
if [ -r /proc/self/schedstat ]; then
  ticks_of() {
    [ -d "/proc/$1/task" ] || return 0
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{t += $1} END {if (NR) print t}'
  }
  hz=1000000000
else
  ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
fi
hwm_of() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# The Wine processes of this prefix other than the saver.
wine_pids() {
  local pid dir
  for dir in /proc/[0-9]*; do
    pid="${dir#/proc/}"
    [ "$pid" = "$1" ] && continue
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null || continue
    case "$(cat "$dir/comm" 2>/dev/null)" in
      wineserver*|*.exe) echo "$pid" ;;
    esac
  done
}
# The process of this prefix that runs the named program.
prefix_process() {
  local dir
  for dir in /proc/[0-9]*; do
    [ "$(cat "$dir/comm" 2>/dev/null)" = "$1" ] || continue
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null || continue
    echo "${dir#/proc/}"
    return
  done
}
sum_ticks() {
  local total=0 pid t
  for pid in "$@"; do
    t="$(ticks_of "$pid")"
    [ -n "$t" ] && total=$((total + t))
  done
  echo "$total"
}

xserver="$(pgrep -P "$PPID" -x Xvfb | head -n1)"

for saver in "$@"; do
  name="${saver%%=*}"
  command="${saver#*=}"
  is_wine=0
  case "$command" in wine\ *) is_wine=1 ;; esac
  # shellcheck disable=SC2086
  WINEDEBUG=-all setsid $command >/dev/null 2>&1 </dev/null &
  launcher=$!
  # The saver's own process: for Wine the one running the .scr.
  pid=""
  for _ in $(seq 100); do
    if [ "$is_wine" = 1 ]; then
      pid="$(prefix_process "$(basename "$(echo "$command" | awk '{print $2}')")")"
    else
      pid="$launcher"
    fi
    [ -n "$pid" ] && [ -e "/proc/$pid" ] && break
    sleep 0.1
  done
  sleep "$settle"
  others=()
  [ "$is_wine" = 1 ] && mapfile -t others < <(wine_pids "$pid")
  t0="$(ticks_of "$pid")"
  w0="$(sum_ticks "${others[@]}")"
  x0="$(ticks_of "$xserver")"
  sleep "$seconds"
  t1="$(ticks_of "$pid")"
  w1="$(sum_ticks "${others[@]}")"
  x1="$(ticks_of "$xserver")"
  hwm="$(hwm_of "$pid")"
  status=ok
  if [ -z "$t0" ] || [ -z "$t1" ]; then status=failed; t0=0; t1=0; fi
  kill -TERM -- "-$launcher" 2>/dev/null || kill -TERM "$launcher" 2>/dev/null
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
  [ -e "/proc/$pid" ] && kill -KILL "$pid" 2>/dev/null
  wait "$launcher" 2>/dev/null
  awk -v n="$name" -v t=$((t1 - t0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
      -v hwm="${hwm:-0}" -v st="$status" -v wine="$is_wine" 'BEGIN {
        printf "%s %.3f %.2f %d %s %.3f %s\n", n, 100 * t / hz / s, t / hz, hwm,
               (wine ? sprintf("%.3f", 100 * w / hz / s) : "-"), 100 * x / hz / s, st }'
done
