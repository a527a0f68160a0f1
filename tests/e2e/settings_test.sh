#!/usr/bin/env bash
# Stored settings reach the screen: block size, spacing, colour and the
# rectangle shape, put into the registry with Wine's registry tool, show in
# a screenshot of the running saver, measured by the decoder (every block a
# full rectangle of that size and colour, at that spacing, nothing else);
# overlapping ellipses show as the time drawn afresh, pixel for pixel.
#
#   settings_test.sh --wine RUNNER --scr SAVER --clockshot DECODER
#                    --previewhost HOST [--artifacts DIR]
source "$(dirname "$0")/lib.sh"
e2e_init settings "$@"
use_stored_defaults

# xSize, ySize, xSpace, xSpace2, ySpace, ySpace5: small, uneven blocks with
# every gap different, so that a swapped value shows.
geometry="12,9,3,14,4,10"
green=0x00C000   # 0x00BBGGRR
put() {
  (cd "$E2E_WORK" && "$E2E_WINE" reg add "$E2E_SETTINGS_KEY" /v "$1" /t REG_DWORD /d "$2" /f >reg.out 2>&1) ||
    fail "cannot store $1: $(tr -d '\r' <"$E2E_WORK/reg.out")"
}
IFS=, read -r xs ys xsp xsp2 ysp ysp5 <<<"$geometry"
put xSize "$xs"; put ySize "$ys"; put xSpace "$xsp"; put xSpace2 "$xsp2"
put ySpace "$ysp"; put ySpace5 "$ysp5"; put doRect 1; put Color "$green"
log "stored: blocks ${xs}x${ys}, gaps $xsp, $xsp2, $ysp, $ysp5, rectangles, colour $green"

choose_local_time 12 34 20
pointer_to 900 700
start_saver /s
wait_for_fullscreen_window 20
wait_for_clock 10 stored --geometry="$geometry" --color="$green" --full-blocks --only-black
log "ok: the clock shows $SHOWN_TIME at $SHOWN_POS in ${xs}x${ys} green rectangles at the stored spacing"
keep_shot stored

# The same shot read with the default layout is not one clock: the
# decoder does measure.
if decode stored --settings=default; then
  fail "the shot also reads as the default layout: $DECODED"
fi
log "ok: with the default layout the shot does not decode (${DECODE_ERROR%%$'\n'*})"

xdotool key space
wait_for_saver_end 10 || fail "the saver did not end on a key press"
check_no_saver_left
(cd "$E2E_WORK" && "$E2E_WINE" reg delete "$E2E_SETTINGS_KEY" /f >reg.out 2>&1) || true

# Ellipses that overlap: the gap above the fifth block -30 (stored as the
# DWORD's bits) brings the sixth below the fifth's top, and at 17 o'clock
# the hours units column holds both. The shot is the time drawn afresh
# pixel for pixel: the blocks OR'ed, no block's black corners cut into
# another.
put ySpace5 $((0x100000000 - 30))
log "stored: the defaults with the gap above the fifth block -30, ellipses"
choose_local_time 17 34 20
pointer_to 900 700
start_saver /s
wait_for_fullscreen_window 20
wait_for_clock 10 overlap --geometry=25,20,8,30,2,-30 --color=0x800080 --only-black --afresh
log "ok: the overlapping ellipses show $SHOWN_TIME at $SHOWN_POS as drawn afresh"
keep_shot overlap

xdotool key space
wait_for_saver_end 10 || fail "the saver did not end on a key press"
check_no_saver_left
(cd "$E2E_WORK" && "$E2E_WINE" reg delete "$E2E_SETTINGS_KEY" /f >reg.out 2>&1) || true
log "passed"
