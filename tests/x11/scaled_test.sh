#!/usr/bin/env bash
# vexo32 -root on a display scaled as desktops publish it, by Xft.dpi in
# the root window's RESOURCE_MANAGER: the settings keep their meaning at
# 96 DPI and the clock is drawn with the display's own pixels, every
# length times DPI / 96 to the nearest pixel. A screenshot of each shows
# the local time in blocks of the scaled size, filled exactly, with not a
# pixel of block colour elsewhere; --set and --show fit the sizes to the
# screen measured in 96-DPI pixels.
#
#   scaled_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

# The server keeps the property between clients (start_xvfb's servers do
# not reset when their last client goes).
start_display
"$vexo32" --set Fine=0 doRect=1 >/dev/null 2>"$work/set.err" || fail "--set failed"

# at_dpi DPI: Xft.dpi set to DPI on the display, or none for an empty DPI.
at_dpi() {
  if [ -n "$1" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1" || fail "cannot set Xft.dpi"
  else
    xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true
  fi
}

# The defaults (xSize 25, ySize 20, xSpace 8, xSpace2 30, ySpace 2,
# ySpace5 15) on each display, as the decoder takes them: XSIZE, YSIZE,
# XSPACE, XSPACE2, YSPACE, YSPACE5.
cases=(
  "|25,20,8,30,2,15|no Xft.dpi: 96"
  "144|38,30,12,45,3,23|144 DPI (150 %)"
  "192|50,40,16,60,4,30|192 DPI (200 %)"
)
for c in "${cases[@]}"; do
  IFS='|' read -r dpi layout what <<<"$c"
  at_dpi "$dpi"
  start_saver "scaled$dpi" -root
  shot="$(decode_clock 10 --geometry="$layout" --full-blocks --only-black)" ||
    fail "$what: no clean clock of the local time in blocks of $layout"
  if [ "$dpi" = 192 ]; then
    moved="$(decode_moved "$shot" 15 10 --geometry="$layout" --full-blocks --only-black)" ||
      fail "$what: the group $moved"
    shot="$moved, moved"
  fi
  stop_processes 3 "$saver_pid"
  [ ! -s "$work/scaled$dpi.err" ] || fail "$what: the saver said: $(cat "$work/scaled$dpi.err")"
  pass "$what: the clock in blocks of $layout: $shot"
done

# Ellipses, at 200 %: not a pixel of them outside their blocks.
at_dpi 192
start_saver ellipses -root --dorect 0
shot="$(decode_clock 10 --geometry=50,40,16,60,4,30 --only-black)" || fail "192 DPI: no clean clock of ellipses"
stop_processes 3 "$saver_pid"
pass "192 DPI: the ellipses stay within their blocks: $shot"

# The 1024 x 768 display at 192 DPI is 512 x 384 pixels of 96 DPI: a block
# 200 wide is cut to 511 / 6 = 85 there, and the group shrunk in eight
# passes to fit 511 (77), a block 200 high to 383 / 10 = 38. At 96 DPI they
# would be 162 and 76.
"$vexo32" --set xSize=200 ySize=200 >/dev/null 2>"$work/set.err" || fail "--set failed: $(cat "$work/set.err")"
shown="$("$vexo32" --show)"
grep -qx 'xSize=77' <<<"$shown" && grep -qx 'ySize=38' <<<"$shown" ||
  fail "--set and --show at 192 DPI fit the blocks to: $(grep -E '^[xy]Size=' <<<"$shown" | tr '\n' ' ')"
pass "--set and --show fit the sizes to the screen in 96-DPI pixels"
