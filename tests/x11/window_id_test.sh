#!/usr/bin/env bash
# vexo32 --root --window-id in a window of the size of xscreensaver's
# settings preview (634 x 356), as the settings tool runs it: the clock is
# laid out on the window's own size, so every look at the window shows the
# whole clock at the local time, wherever the drift has taken it, and
# nothing is drawn outside the window. When the window takes a new size the
# clock is laid out on that one, at once whatever the second; when the
# window goes the saver ends. The
# window has a colormap of its own, as the daemon's have, which goes with
# it: the saver, ending after it, frees nothing in it (no X error).
#
#   window_id_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display -wr
"$vexo32" --set Fine=0 doRect=1 >/dev/null 2>"$work/set.err" || fail "--set failed"

# The defaults, as rectangles, so that a look sees each block whole (see
# whole_looks).
host_window 200 150 634 356 808080 colormap
start_saver preview --root --window-id "$host_id"
whole_looks 200 150 634 356 8
[ "${first#* }" != "${last#* }" ] || fail "the group stood still at ${last#* }"
pass "every look at the 634 x 356 window shows the whole clock at the local time; it drifts from ${first#* } to ${last#* }"

# Smaller, a new height alone and then a new width alone, with room for
# the group to move a few pixels: only a clock laid out on the new size
# stands wholly inside it.
for size in "634 220" "240 220"; do
  read -r w h <<<"$size"
  xdotool windowsize "$host_id" "$w" "$h"
  whole_looks 200 150 "$w" "$h" 4
  pass "laid out afresh on the window's new size, $w x $h: $last"
done

# The window closed under the saver, its colormap with it: it ends by
# itself, and says nothing.
kill "$host_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver goes on after its window has gone"
[ "$exit_status" -eq 0 ] || fail "the saver ended with status $exit_status"
[ ! -s "$work/preview.err" ] || fail "the saver said: $(cat "$work/preview.err")"
pass "it ends with its window"

# A new size in second :00 shows the clock at once, not a second later.
# The saver runs where the local time is 19:10:55 when it starts, so that
# :00 comes a few seconds on; the window takes a new size as soon as :00
# has come, and the last shot of the window taken wholly within :00 must
# show the clock at 19:11:00.
tz_at_55() {
  local utc
  utc=$(($(date -u +%s) % 86400))
  local offset=$(((utc - (19 * 3600 + 10 * 60 + 55) + 86400) % 86400))
  printf 'VXO+%d:%02d:%02d' $((offset / 3600)) $((offset % 3600 / 60)) $((offset % 60))
}
second_is_00() { [ "$(date +%S)" = 00 ]; }
# at_once: status 0 when the shot showed the clock at 19:11:00, 2 when no
# shot fell wholly within :00 (a machine too busy to judge); fails when
# the window did not show it.
at_once() {
  local i kept="" t
  host_window 200 150 634 356 808080
  start_saver at_once --root --window-id "$host_id"
  decode_clock 3 --settings=default --full-blocks --only-black --region=200,150,634,356 >/dev/null ||
    fail "no clock in the window before the new size"
  wait_until 10 second_is_00 || fail "the local second did not come to 00"
  xdotool windowsize "$host_id" 600 300
  for i in $(seq 30); do
    xwd -silent -id "$host_id" >"$work/at_once_$i.xwd"
    t="$(date +%S)"
    [ "$t" = 00 ] || break
    kept="$i"
  done
  stop_processes 3 "$saver_pid" "$host_pid"
  [ -n "$kept" ] || return 2
  "$convert" "xwd:$work/at_once_$kept.xwd" -depth 8 "$work/at_once.ppm"
  shown="$("$clockshot" --settings=default --full-blocks --only-black "$work/at_once.ppm" 2>"$work/clockshot.log")" ||
    fail "in second :00 after the new size the window shows no clock: $(cat "$work/clockshot.log")"
  [ "${shown%% *}" = 19:11:00 ] || fail "in second :00 after the new size the window shows ${shown%% *}"
}
judged=""
day_tz="$TZ"
for attempt in 1 2 3; do
  TZ="$(tz_at_55)"
  status=0
  at_once || status=$?
  TZ="$day_tz"
  [ "$status" -eq 0 ] && { judged=1; break; }
done
[ -n "$judged" ] || fail "no shot of the window fell within second :00 after its new size, in 3 tries"
pass "a new size in second :00 shows the clock at once: $shown"
