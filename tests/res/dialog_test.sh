#!/usr/bin/env bash
# Dialog 2003 as Windows builds it: showdialog shows it from the saver under
# Wine; the test finds its window on the X display by its caption, lets
# showdialog compare every child window with the template, checks that the
# window on the display has the size Windows gave it, and keeps a
# screenshot of the dialog.
#
#   dialog_test.sh WINE-RUN SHOWDIALOG.exe VEXO32.scr SCREENSHOT.png
#
# Needs the X display and the Wine prefix of scripts/with-display.sh.
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"

if [ "$#" -ne 4 ]; then
  echo "usage: $0 WINE-RUN SHOWDIALOG.exe VEXO32.scr SCREENSHOT.png" >&2
  exit 2
fi
wine_run="$1" showdialog="$2" scr="$3" shot="$4"
convert=/usr/bin/convert
caption='Vexo32 (a riddle)'
caption_pattern='^Vexo32 \(a riddle\)$'

if [ -z "${DISPLAY:-}" ]; then
  echo "dialog_test: DISPLAY is not set; run the tests under scripts/with-display.sh" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-dialog.XXXXXX")"
pid=""
cleanup() {
  if [ -n "$pid" ] && is_running "$pid"; then
    touch "$work/stop"
    wait_until 5 none_running "$pid" || stop_processes 3 "$pid"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "dialog_test: FAIL: $*" >&2
  if [ -f "$work/report.txt" ]; then grep -v '^ok ' "$work/report.txt" >&2 || true; fi
  if [ -f "$work/showdialog.log" ]; then cat "$work/showdialog.log" >&2; fi
  exit 1
}

# Output of Windows programs goes to files: Wine's background processes
# inherit it and would hold a pipe open.
cd "$work"
"$wine_run" "$showdialog" "$scr" --report report.txt --stop stop >showdialog.log 2>&1 &
pid=$!

# The dialog's window, by its caption (the first start of Wine in a prefix
# takes long).
window=""
for _ in $(seq 600); do
  window="$(xdotool search --name "$caption_pattern" 2>/dev/null | head -n 1)" || true
  [ -n "$window" ] && break
  is_running "$pid" || fail "showdialog ended before its dialog appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window captioned \"$caption\" within 60 s"

# showdialog's comparison of the dialog with its template.
for _ in $(seq 300); do
  grep -q '^done ' report.txt 2>/dev/null && break
  is_running "$pid" || fail "showdialog ended before its report"
  sleep 0.1
done
grep -q '^done ' report.txt 2>/dev/null || fail "no report within 30 s"
grep '^info ' report.txt || true
checks="$(grep -c '^ok ' report.txt || true)"
failed="$(grep -c '^FAIL ' report.txt || true)"
echo "dialog_test: $checks checks of the dialog against its template passed, $failed failed"
[ "$failed" -eq 0 ] || fail "the dialog differs from its template"
[ "$checks" -gt 400 ] || fail "only $checks checks were made"

# The window on the display has the size Windows gave the dialog: the
# whole window when Wine draws its frame, the client area when it leaves the
# frame to a window manager (there is none on this display).
read -r _ _ _ window_w window_h _ client_w client_h < <(grep '^window ' report.txt)
geometry="$(xdotool getwindowgeometry "$window")"
got="$(sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p' <<<"$geometry")"
case "$got" in
  "${window_w}x${window_h}" | "${client_w}x${client_h}") ;;
  *) fail "window $window is $got on the display; in Windows ${window_w}x${window_h}, client ${client_w}x${client_h}" ;;
esac
echo "dialog_test: window $window of $got on the display"

# A screenshot, once two in a row agree (the dialog has finished painting).
previous=""
for attempt in $(seq 20); do
  xwd -root -silent | "$convert" xwd:- "$work/shot.png"
  sum="$(md5sum <"$work/shot.png")"
  [ "$sum" = "$previous" ] && break
  previous="$sum"
  sleep 0.2
done
cp "$work/shot.png" "$shot"
echo "dialog_test: screenshot in $shot (after $attempt shots)"

# The dialog ends when asked, with the number of failed checks as status.
touch stop
wait_until 10 none_running "$pid" || fail "showdialog did not end within 10 s of being asked"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "showdialog ended with status $status"
gone=""
for _ in $(seq 50); do
  if ! xdotool search --name "$caption_pattern" >/dev/null 2>&1; then gone=yes; break; fi
  sleep 0.1
done
[ -n "$gone" ] || fail "the dialog's window is still on the display"
echo "dialog_test: passed"
