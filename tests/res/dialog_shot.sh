#!/usr/bin/env bash
# A picture of dialog 2003 with its frame and caption, for people to look
# at. The test display has no window manager, so Wine is told to draw window
# frames itself: in a Wine prefix of this script's own, made and removed
# here, so that no other prefix changes.
#
#   scripts/with-display.sh bash tests/res/dialog_shot.sh SHOWDIALOG.exe VEXO32.scr OUT.png
#
# OUT.png shows the dialog window alone.
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"

if [ "$#" -ne 3 ]; then
  echo "usage: $0 SHOWDIALOG.exe VEXO32.scr OUT.png" >&2
  exit 2
fi
showdialog="$(realpath "$1")" scr="$(realpath "$2")" out="$(realpath -m "$3")"
convert=/usr/bin/convert
if [ -z "${DISPLAY:-}" ]; then
  echo "dialog_shot: DISPLAY is not set; run under scripts/with-display.sh" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-dialog-shot.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
pid=""
cleanup() {
  if [ -n "$pid" ]; then touch "$work/stop"; fi
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "dialog_shot: making a Wine prefix (about 30 s)" >&2
make_wine_prefix "$work/wineboot.log" || { echo "dialog_shot: Wine could not make the prefix" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wineserver -w

cd "$work"
wine "$showdialog" "$scr" --report report.txt --stop stop </dev/null >showdialog.log 2>&1 &
pid=$!
for _ in $(seq 600); do
  grep -q '^done ' report.txt 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat showdialog.log >&2; echo "dialog_shot: showdialog ended" >&2; exit 1; }
  sleep 0.1
done
grep -q '^done ' report.txt 2>/dev/null || { echo "dialog_shot: the dialog did not appear within 60 s" >&2; exit 1; }
read -r _ left top width height _ < <(grep '^window ' report.txt)

# Two shots in a row that agree: the dialog has finished painting.
previous=""
for _ in $(seq 20); do
  xwd -root -silent | "$convert" xwd:- -crop "${width}x${height}+${left}+${top}" +repage shot.png
  sum="$(md5sum <shot.png)"
  [ "$sum" = "$previous" ] && break
  previous="$sum"
  sleep 0.2
done
cp shot.png "$out"
grep '^FAIL ' report.txt >&2 || true
echo "dialog_shot: $out (${width}x${height})"
