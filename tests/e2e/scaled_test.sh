#!/usr/bin/env bash
# The saver on scaled displays. The Wine prefix's DPI (LogPixels, what a
# display scaled to 100 %, 150 % and 200 % reports: 96, 144, 192) makes the
# saver draw the settings' 96-DPI sizes with the display's own pixels: a
# screenshot decodes to the time in blocks of the scaled size at the scaled
# spacing, with nothing else on the screen; a DPI outside 96 ... 480 counts
# as 96. The configuration dialog at 192 DPI is twice its size at 96, and
# both are kept as pictures.
#
#   scaled_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                  --previewhost HOST --settings default [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init scaled "$@"
[ "$E2E_SETTINGS" = default ] || fail "the test draws with the stored defaults: --settings default"

dpi_key='HKCU\Control Panel\Desktop'
reg_in_work() { (cd "$E2E_WORK" && "$E2E_WINE" reg "$@" >reg.out 2>&1); }
# The prefix's DPI as it was, put back at the end: other tests share it.
reg_in_work query "$dpi_key" /v LogPixels || true
saved_dpi="$(tr -d '\r' <"$E2E_WORK/reg.out" | awk '$1 == "LogPixels" {print $3}')"
restore_dpi() {
  if [ -n "$saved_dpi" ]; then
    reg_in_work add "$dpi_key" /v LogPixels /t REG_DWORD /d "$saved_dpi" /f || true
  else
    reg_in_work delete "$dpi_key" /v LogPixels /f || true
  fi
}
# e2e_cleanup ends with the test's status, which it reads first.
trap 'status=$?; restore_dpi; (exit "$status"); e2e_cleanup' EXIT

set_dpi() {
  reg_in_work add "$dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f || fail "cannot set LogPixels: $(tr -d '\r' <"$E2E_WORK/reg.out")"
}
put() {
  reg_in_work add "$E2E_SETTINGS_KEY" /v "$1" /t REG_DWORD /d "$2" /f || fail "cannot store $1"
}

# The stored defaults (25 x 20 blocks, gaps 8, 30, 2, 15) at each DPI, as
# xSize, ySize, xSpace, xSpace2, ySpace, ySpace5 of the display's pixels:
# times DPI / 96, halves rounded away from zero.
declare -A scaled=(
  [96]="25,20,8,30,2,15"
  [144]="38,30,12,45,3,23"
  [192]="50,40,16,60,4,30"
)

choose_local_time 12 34 20
for dpi in 96 144 192; do
  set_dpi "$dpi"
  for shape in rectangles ellipses; do
    # Rectangles fill their cells exactly; ellipses are drawn sharp, in the
    # block colour alone.
    checks=(--only-black)
    if [ "$shape" = rectangles ]; then
      put doRect 1
      checks+=(--full-blocks)
    else
      put doRect 0
      [ "$dpi" = 192 ] || continue
    fi
    pointer_to 900 700
    start_saver /s
    wait_for_fullscreen_window 20
    wait_for_clock 10 "dpi$dpi-$shape" --geometry="${scaled[$dpi]}" "${checks[@]}"
    log "ok: at $dpi DPI the clock shows $SHOWN_TIME at $SHOWN_POS in $shape of ${scaled[$dpi]}"
    if [ "$dpi" != 96 ]; then
      # The decoder measures: the same shot is not a clock of 96-DPI sizes.
      if decode "dpi$dpi-$shape" --geometry="${scaled[96]}"; then
        fail "at $dpi DPI the shot also reads as 96-DPI blocks: $DECODED"
      fi
    fi
    xdotool key space
    wait_for_saver_end 10 || fail "the saver did not end on a key press"
    check_no_saver_left
  done
done

# A DPI that no display has (below 100 %, above 500 %) is a wrong answer:
# the clock keeps its 96-DPI sizes rather than shrink or outgrow the screen.
put doRect 1
for dpi in 72 600; do
  set_dpi "$dpi"
  pointer_to 900 700
  start_saver /s
  wait_for_fullscreen_window 20
  wait_for_clock 10 "dpi$dpi" --geometry="${scaled[96]}" --full-blocks --only-black
  log "ok: at a LogPixels of $dpi the clock shows $SHOWN_TIME at $SHOWN_POS in blocks of ${scaled[96]}"
  xdotool key space
  wait_for_saver_end 10 || fail "the saver did not end on a key press"
  check_no_saver_left
done

# The dialog, at 96 and at 192 DPI.
dialog_in_corner() { [ "$(window_geometry "$1" | cut -d, -f1,2)" = "0,0" ]; }
dialog_size() { # DPI: DIALOG_SIZE is the dialog window's WxH; keeps its picture
  local dpi="$1" window="" shot previous="" sum
  set_dpi "$dpi"
  start_saver /c
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --pid "$SAVER_PID" --name '^Vexo32 \(a riddle\)$' 2>/dev/null | head -n1)" || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no dialog at $dpi DPI within 30 s"
  # Into the corner, where the large one fits the screen whole.
  xdotool windowmove "$window" 0 0 2>/dev/null || true
  wait_until 5 dialog_in_corner "$window" || true
  # A picture once two in a row agree (the dialog has finished painting).
  for _ in $(seq 20); do
    shoot "dialog-$dpi"
    sum="$(md5sum <"$E2E_WORK/dialog-$dpi.ppm")"
    [ "$sum" = "$previous" ] && break
    previous="$sum"
    sleep 0.3
  done
  keep_shot "dialog-$dpi" >&2
  DIALOG_SIZE="$(window_geometry "$window" | cut -d, -f3,4 | tr , x)"
  kill_ours
  wait_for_saver_end 10 || fail "the dialog did not end"
}
dialog_size 96
small="$DIALOG_SIZE"
dialog_size 192
large="$DIALOG_SIZE"
read -r sw sh <<<"${small/x/ }"
read -r lw lh <<<"${large/x/ }"
log "the dialog: $small at 96 DPI, $large at 192 DPI"
# Twice as large, give or take what the font's whole-pixel sizes round off
# (the dialog's units come from the font's average character).
for pair in "$sw $lw" "$sh $lh"; do
  read -r s l <<<"$pair"
  [ $((l * 100 / s)) -ge 175 ] && [ $((l * 100 / s)) -le 225 ] ||
    fail "the dialog at 192 DPI is $large, not about twice $small"
done
log "ok: at 192 DPI the dialog is about twice its size at 96"
log "passed"
