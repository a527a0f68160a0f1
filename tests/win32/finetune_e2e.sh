#!/usr/bin/env bash
# Fine tuning in the running saver under Wine, where setting the clock to
# itself succeeds and a real step is refused:
#  - a step due (Last a day ago, Tune 1.50 s a day) shows "Cannot adjust
#    CMOS clock.", and once the box is dismissed the registry holds Fine 0,
#    Sum 1, Rest 4320000 (plus what the seconds since add) and Last near
#    now, and the clock goes on showing;
#  - with Last 0 the saver only restarts the period: Last becomes now, no
#    box, nothing else changes.
#
#   finetune_e2e.sh WINE SCR BOXTOOL VIEW     (VIEW: 32 or 64, the registry
#                                             view the saver reads)
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"
wine="$1" scr="$2" boxtool="$3" view="$4"
user='HKCU\Control Panel\Screen Saver.Vexo'
machine='HKLM\SOFTWARE\Omba\Vexo32'
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-finetune.XXXXXX")"
saver=""

say() { echo "finetune: $*"; }
fail() { echo "finetune: FAIL: $*" >&2; exit 1; }

stop_saver() {
  [ -n "$saver" ] || return 0
  stop_processes 5 "$saver"
  saver=""
}
cleanup() {
  stop_saver
  "$wine" reg delete "$user" /f >/dev/null 2>&1 || true
  "$wine" reg delete "$machine" /f "/reg:$view" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Output of Windows programs goes to files: a pipe would be held open by
# Wine's background processes.
put() { # KEY NAME VALUE
  local extra=()
  [ "$1" = "$machine" ] && extra=("/reg:$view")
  "$wine" reg add "$1" /v "$2" /t REG_DWORD /d "$(printf '0x%08x' "$3")" /f "${extra[@]}" >"$work/reg.out" 2>&1 ||
    fail "cannot write $2: $(cat "$work/reg.out")"
}
get() { # KEY NAME -> the value as an unsigned number, or nothing
  local extra=()
  [ "$1" = "$machine" ] && extra=("/reg:$view")
  "$wine" reg query "$1" /v "$2" "${extra[@]}" >"$work/query.out" 2>/dev/null || return 0
  local hex
  hex="$(tr -d '\r' <"$work/query.out" | awk -v n="$2" '$1 == n && $2 == "REG_DWORD" {print $3}')"
  [ -z "$hex" ] || printf '%u\n' "$hex"
}
# wait_until_changed KEY NAME FROM SECONDS: polls until the stored value is
# no longer FROM, and prints it.
wait_until_changed() {
  local v
  for _ in $(seq $(( $4 * 5 ))); do
    v="$(get "$1" "$2")"
    if [ -n "$v" ] && [ "$v" != "$3" ]; then echo "$v"; return 0; fi
    sleep 0.2
  done
  return 1
}
store() { # Fine Tune Last Rest Sum
  "$wine" reg delete "$user" /f >/dev/null 2>&1 || true
  "$wine" reg delete "$machine" /f "/reg:$view" >/dev/null 2>&1 || true
  put "$user" Fine "$1"
  put "$machine" Tune "$2"
  put "$machine" Last "$3"
  put "$machine" Rest "$4"
  put "$machine" Sum "$5"
}
start_saver() {
  "$wine" "$scr" /s >"$work/saver.log" 2>&1 &
  saver=$!
}
# The saver's purple blocks are on the screen.
shows_blocks() {
  local n
  n="$(xwd -root -silent | /usr/bin/convert xwd:- -fill white +opaque '#800080' -format '%[fx:int(w*h*(1-mean))]' info:)"
  [ "${n:-0}" -gt 0 ]
}
near_now() { # VALUE
  local now; now="$(date +%s)"
  [ "$1" -ge $(( now - 120 )) ] && [ "$1" -le $(( now + 5 )) ]
}

# 1. A step is due, and Wine refuses it.
day_ago=$(( $(date +%s) - 86400 ))
store 1 150 "$day_ago" 0 0
start_saver
"$wine" "$boxtool" Vexo 60 --press >"$work/box.txt" 2>&1 || fail "no message box captioned Vexo appeared (exit $?)"
text="$(tr -d '\r' <"$work/box.txt")"
[ "$text" = 'Cannot adjust CMOS clock.\nFinetuning is disabled now.' ] || fail "the box says: $text"
say "the box said: $text"
fine="$(wait_until_changed "$user" Fine 1 20)" || fail "Fine was not saved as 0"
[ "$fine" = 0 ] || fail "Fine is $fine"
sum="$(get "$machine" Sum)"; rest="$(get "$machine" Rest)"; last="$(get "$machine" Last)"
[ "$sum" = 1 ] || fail "Sum is $sum, not 1"
near_now "$last" || fail "Last is $last, not now ($(date +%s))"
# A day and the seconds the saver took to start, at 150 hundredths a day:
# one second applied, the rest carried (4320000 for exactly one day).
expected_rest=$(( (last - day_ago) * 150 - 8640000 ))
[ "$rest" = "$expected_rest" ] || fail "Rest is $rest, not $expected_rest"
say "after the box: Fine 0, Sum 1, Rest $rest, Last $last"
for _ in $(seq 50); do shows_blocks && break; sleep 0.2; done
shows_blocks || fail "the saver shows no blocks after the box"
is_running "$saver" || fail "the saver ended"
say "the saver goes on drawing the clock"
stop_saver

# 2. No period yet: the saver restarts it, silently.
store 1 150 0 0 0
start_saver
last="$(wait_until_changed "$machine" Last 0 30)" || fail "Last was not set"
near_now "$last" || fail "Last is $last, not now"
if "$wine" "$boxtool" Vexo 3 >"$work/box.txt" 2>&1; then fail "a box appeared: $(cat "$work/box.txt")"; fi
[ "$(get "$user" Fine)" = 1 ] || fail "Fine changed"
[ "$(get "$machine" Sum)" = 0 ] || fail "Sum changed"
[ "$(get "$machine" Rest)" = 0 ] || fail "Rest changed"
say "with Last 0: Last became $last, no box, nothing else changed"
stop_saver
echo "finetune: PASS"
