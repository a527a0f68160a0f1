#!/usr/bin/env bash
# The configuration dialog of the real Vexo32.scr under Wine, driven as a
# person would: typing into fields, clicking buttons and spin arrows, the F1
# key; the registry read back with Wine's registry tool.
#
#   dialog_e2e.sh WINE SCR DIALOGTOOL BOXTOOL VIEW ARTIFACTS
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"
wine="$1" scr="$2" dialogtool="$3" boxtool="$4" view="$5" artifacts="$6"
user='HKCU\Control Panel\Screen Saver.Vexo'
machine='HKLM\SOFTWARE\Omba\Vexo32'
caption='Vexo32 (a riddle)'
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-dialog.XXXXXX")"
dialog=""

say() { echo "dialog: $*"; }
fail() {
  echo "dialog: FAIL: $*" >&2
  mkdir -p "$artifacts"
  xwd -root -silent | /usr/bin/convert xwd:- "$artifacts/dialog-failure.png" 2>/dev/null &&
    echo "dialog: the screen at the failure: $artifacts/dialog-failure.png" >&2
  exit 1
}

stop_dialog() {
  [ -n "$dialog" ] || return 0
  stop_processes 5 "$dialog"
  dialog=""
}
clear_settings() {
  "$wine" reg delete "$user" /f >/dev/null 2>&1 || true
  "$wine" reg delete "$machine" /f "/reg:$view" >/dev/null 2>&1 || true
}
cleanup() {
  stop_dialog
  clear_settings
  rm -rf "$work"
}
trap cleanup EXIT

# Output of Windows programs goes to files: Wine's background processes
# would hold a pipe open.
tool() { "$wine" "$dialogtool" "$caption" 20 "$@" >"$work/tool.out" 2>&1 || fail "dialogtool $*: $(cat "$work/tool.out")"; tr -d '\r' <"$work/tool.out"; }
put() { # KEY NAME VALUE
  local extra=()
  [ "$1" = "$machine" ] && extra=("/reg:$view")
  "$wine" reg add "$1" /v "$2" /t REG_DWORD /d "$(printf '0x%08x' "$3")" /f "${extra[@]}" >/dev/null 2>&1 || fail "cannot write $2"
}
get() { # KEY NAME -> the value as a signed number, or nothing
  local extra=()
  [ "$1" = "$machine" ] && extra=("/reg:$view")
  "$wine" reg query "$1" /v "$2" "${extra[@]}" >"$work/query.out" 2>/dev/null || return 0
  local hex
  hex="$(tr -d '\r' <"$work/query.out" | awk -v n="$2" '$1 == n && $2 == "REG_DWORD" {print $3}')"
  [ -z "$hex" ] || echo $(( hex >= 0x80000000 ? hex - 0x100000000 : hex ))
}
# Every stored value, for comparing before and after.
snapshot() {
  local name
  for name in xSize xSpace xSpace2 ySize ySpace ySpace5 doRect Speed Gravity Color Fine; do
    echo "$name=$(get "$user" "$name")"
  done
  for name in Tune Last Rest Sum; do echo "$name=$(get "$machine" "$name")"; done
}
store_sample() {
  clear_settings
  put "$user" xSize 25; put "$user" xSpace 8; put "$user" xSpace2 30
  put "$user" ySize 20; put "$user" ySpace 2; put "$user" ySpace5 15
  put "$user" doRect 1; put "$user" Speed 14; put "$user" Gravity $(( 0x100000000 - 2 ))
  put "$user" Color 0x0000FF; put "$user" Fine 0
  put "$machine" Tune 150; put "$machine" Last 1766188800; put "$machine" Rest 0; put "$machine" Sum 3
}
open_dialog() {
  "$wine" "$scr" /c >"$work/dialog.log" 2>&1 &
  dialog=$!
  tool wait >/dev/null
}
wait_dialog_gone() {
  wait_until 10 none_running "$dialog" || fail "the dialog did not end"
  wait "$dialog" 2>/dev/null || true
  dialog=""
}
expect_eq() { [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"; }
# The user's decimal separator as the dialog reads it: the first character
# of the value sDecimal, when it is text of one to three characters that
# starts with a printable ASCII one; else the full stop. Wine sets it from
# the locale (a comma under LANG=de_DE.UTF-8).
decimal_separator() {
  local text
  "$wine" reg query 'HKCU\Control Panel\International' /v sDecimal >"$work/query.out" 2>/dev/null || { echo .; return; }
  text="$(tr -d '\r' <"$work/query.out" | sed -n 's/^ *sDecimal  *REG_SZ    //p')"
  if [ "${#text}" -ge 1 ] && [ "${#text}" -le 3 ] && LC_ALL=C grep -q '^[ -~]' <<<"$text"; then
    echo "${text:0:1}"
  else
    echo .
  fi
}

# 1. The samples show the stored colour and shape: 14 red rectangles.
store_sample
open_dialog
blocks=0
for _ in $(seq 20); do
  xwd -root -silent | /usr/bin/convert xwd:- "$work/dialog.png"
  blocks="$(/usr/bin/convert "$work/dialog.png" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '/srgb\(255,255,255\)|gray\(255\)/ { split($2, a, /[x+]/); if (a[1] >= 8 && a[2] >= 6) n++ } END { print n + 0 }')"
  [ "$blocks" = 14 ] && break
  sleep 0.3
done
mkdir -p "$artifacts"
cp "$work/dialog.png" "$artifacts/dialog.png"
expect_eq "the number of red sample blocks" "$blocks" 14
say "14 sample blocks in the stored colour, screenshot $artifacts/dialog.png"
expect_eq "the xSize field" "$(tool get 701)" 25
expect_eq "the Gravity field" "$(tool get 708)" -2
separator="$(decimal_separator)"
expect_eq "the drift field" "$(tool get 709)" "1${separator}50"
expect_eq "the rectangle button" "$(tool checked 1002)" 1
expect_eq "the drift field while fine tuning is off" "$(tool enabled 709)" 0

# 2. A spin click past a limit shows the limit; a spin takes typed text.
tool set 707 100 >/dev/null; tool spin 607 up >/dev/null
expect_eq "Speed after a click up from 100" "$(tool get 707)" 100
tool set 708 -10 >/dev/null; tool spin 608 down >/dev/null
expect_eq "Gravity after a click down from -10" "$(tool get 708)" -10
tool set 701 40 >/dev/null; tool spin 601 up >/dev/null
expect_eq "xSize after typing 40 and a click up" "$(tool get 701)" 41
say "spin clicks stop at the limits and take typed text first"

# 3. Cancel saves nothing, whatever changed.
snapshot >"$work/before.txt"
tool click 1001 >/dev/null
tool click 113 >/dev/null
tool click 2 >/dev/null
wait_dialog_gone
snapshot >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >/dev/null || fail "Cancel changed the registry: $(diff "$work/before.txt" "$work/after.txt" | tr '\n' ' ')"
say "Cancel left every stored value as it was"

# 4. OK saves every value, normalised.
open_dialog
tool set 701 30 >/dev/null
tool set 707 250 >/dev/null
tool set 702 junk >/dev/null
tool click 1001 >/dev/null
tool click 1 >/dev/null
wait_dialog_gone
expect_eq "stored xSize" "$(get "$user" xSize)" 30
expect_eq "stored Speed" "$(get "$user" Speed)" 100
expect_eq "stored xSpace" "$(get "$user" xSpace)" 0
expect_eq "stored doRect" "$(get "$user" doRect)" 0
expect_eq "stored Gravity" "$(get "$user" Gravity)" -2
expect_eq "stored Tune" "$(get "$machine" Tune)" 150
expect_eq "stored Sum" "$(get "$machine" Sum)" 3
say "OK saved the typed values, normalised"

# 5. F1 shows the help text, then the About box.
open_dialog
win="$(xdotool search --name "^${caption//(/\\(}\$" | head -n1 || true)"
[ -n "$win" ] || fail "no X window for the dialog"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
tool wait >/dev/null
xdotool key F1
"$wine" "$boxtool" Vexo 20 --press >"$work/help.txt" 2>&1 || fail "F1 showed no help box"
help="$(tr -d '\r' <"$work/help.txt")"
case "$help" in "Vexo is a riddle, guess what it shows.\\n"*) ;; *) fail "the help box says: $help" ;; esac
"$wine" "$boxtool" "About .." 20 --press >"$work/about.txt" 2>&1 || fail "no About box after the help"
about="$(tr -d '\r' <"$work/about.txt")"
case "$about" in "Vexo32 (a riddle)\\n"*) ;; *) fail "the About box says: $about" ;; esac
say "F1: the help text, then the About box"
tool click 2 >/dev/null
wait_dialog_gone
echo "dialog: PASS"
