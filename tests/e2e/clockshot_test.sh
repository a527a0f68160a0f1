#!/usr/bin/env bash
# Checks the screenshot decoder on small pictures made here: correct clocks,
# and pictures that are not one clock (a stray block, a gap, too many blocks,
# impossible digits) or not one drawn afresh (overlapping blocks that cut
# into each other), which it must refuse.
#
#   clockshot_test.sh CLOCKSHOT-COMMAND...
#
# CLOCKSHOT-COMMAND is the decoder with whatever runs it (for the Windows
# build: scripts/wine-run.sh build/.../clockshot.exe).
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 CLOCKSHOT-COMMAND..." >&2
  exit 2
fi
clockshot=("$@")
convert=/usr/bin/convert

work="$(mktemp -d "${TMPDIR:-/tmp}/clockshot-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"   # pictures are named relative to here, which Wine programs understand too

# --- pictures ---------------------------------------------------------------

# art_ppm NAME: makes NAME.ppm from the picture on stdin, one character a
# pixel: '.' black, '#' dark blue 0x800000 (RGB 0,0,128), '+' a dark blue
# within the colour tolerance, 'o' grey, 'p' purple.
art_ppm() {
  local name="$1" rows=() line width height body="" row i ch
  while IFS= read -r line; do
    [ -n "$line" ] && rows+=("$line")
  done
  width="${#rows[0]}"
  height="${#rows[@]}"
  for row in "${rows[@]}"; do
    if [ "${#row}" -ne "$width" ]; then
      echo "art_ppm $name: rows of different widths" >&2
      exit 2
    fi
    for ((i = 0; i < width; i++)); do
      ch="${row:i:1}"
      case "$ch" in
        .) body+='\x00\x00\x00' ;;
        '#') body+='\x00\x00\x80' ;;
        +) body+='\x03\x02\x7d' ;;
        o) body+='\x80\x80\x80' ;;
        p) body+='\x80\x00\x80' ;;
        *) echo "art_ppm $name: unknown pixel '$ch'" >&2; exit 2 ;;
      esac
    done
  done
  { printf 'P6\n%d %d\n255\n' "$width" "$height"; printf '%b' "$body"; } >"$name.ppm"
}

# big_clock NAME SHAPE LEFT BOTTOM D0 D1 D2 D3 D4 D5 [EXTRA-DRAW...]: a
# 400 x 300 picture of a clock in the stored default layout (25 x 20 blocks,
# gaps 8, 30, 2, 15; purple), with rectangular or elliptical blocks.
big_clock() {
  local name="$1" shape="$2" left="$3" bottom="$4"
  shift 4
  local digits=("$1" "$2" "$3" "$4" "$5" "$6")
  shift 6
  local xs=25 ys=20 xsp=8 xsp2=30 ysp=2 ysp5=15 c i x top draws=()
  for c in 0 1 2 3 4 5; do
    x=$((left + (c / 2) * (2 * xs + xsp + xsp2) + (c % 2) * (xs + xsp)))
    for ((i = 0; i < digits[c]; i++)); do
      top=$((bottom - i * (ys + ysp) - ys))
      if [ "$i" -ge 5 ]; then top=$((top - (ysp5 - ysp))); fi
      if [ "$shape" = rect ]; then
        draws+=(-draw "rectangle $x,$top $((x + xs - 1)),$((top + ys - 1))")
      else
        draws+=(-draw "ellipse $((x + (xs - 1) / 2)),$((top + (ys - 1) / 2)) $(((xs - 1) / 2)),$(((ys - 1) / 2)) 0,360")
      fi
    done
  done
  "$convert" -size 400x300 xc:black +antialias -fill 'rgb(128,0,128)' "${draws[@]}" "$@" -depth 8 "$name.ppm"
}

art_ppm clock <<'EOF'
..........
..........
.......#..
......##..
.....###..
....####..
...#####..
..######..
..........
EOF
art_ppm stray <<'EOF'
..........
..........
.......#..
......##..
.....###..
....####..
...#####.#
..######..
..........
EOF
art_ppm gap <<'EOF'
..........
..........
.......#..
......##..
.....###..
....##.#..
...#####..
..######..
..........
EOF
art_ppm leftover_above <<'EOF'
..........
....#.....
.......#..
......##..
.....###..
....####..
...#####..
..######..
..........
EOF
art_ppm leftover_below <<'EOF'
..........
..........
.......#..
......##..
.....###..
....####..
...#####..
..######..
..#.......
EOF
art_ppm zeros <<'EOF'
.......
.....#.
.....#.
.....#.
.....#.
...#.#.
...#.#.
...#.#.
#..#.#.
#..#.#.
.......
EOF
art_ppm ten <<'EOF'
.........
.....#...
.....#...
.....#...
.....#...
.....#...
.....#...
.....#...
.....#...
.....#...
.#...#...
.........
EOF
art_ppm minutes60 <<'EOF'
.........
.........
...#.....
...#.....
...#.....
...#.....
.#.#.....
.#.#.##..
.........
EOF
art_ppm hours24 <<'EOF'
..........
...#......
...#......
..##......
..######..
..........
EOF
art_ppm hours30 <<'EOF'
..........
..#...#...
..#..##...
..#..###..
..........
EOF
art_ppm noisy <<'EOF'
o.........
..........
.......#..
......##..
.....###..
....#+##..
...#####..
..######o.
......o...
EOF
art_ppm empty <<'EOF'
....
.o..
....
EOF
art_ppm purple <<'EOF'
..........
.......p..
......pp..
.....ppp..
....pppp..
...ppppp..
..pppppp..
..........
EOF
art_ppm framed <<'EOF'
oooooooooooo
o..........o
o..........o
o........#.o
o.......##.o
o......###.o
o.....####.o
o....#####.o
o...######.o
o..........o
oooooooooooo
EOF
art_ppm framed_stray <<'EOF'
oooooooooooo
o..........o
o..........o
o........#.o
o.......##.o
o......###.o
o.....####.o
o....#####.o
o...######.o
o..........o
o#oooooooooo
EOF
# Hours tens 0: the leftmost block pixel is not the group's left edge, so
# --left gives it (without it this would read as 14:30:00).
art_ppm hours_tens_zero <<'EOF'
........
...#....
...##...
...##...
..###...
........
EOF
printf 'P6\n4 4\n255\n\0\0\0' >short.ppm

# 16:00:00 in plus-shaped blocks of 3 x 3, gaps 1, 1, 0 and -2 above the
# fifth block, so that the sixth overlaps the fifth by two rows (lines 3 to
# 5 of the picture): OR'ed, both rows are full. Copied over the fifth, the
# sixth cuts its middle row (line 5) with its black corners; a block drawn
# whole where its shape leaves a corner black is none of the clock's.
overlap_art='..........
..........
......#...
.....###..
.....###..
......#...
......#...
.....###..
......#...
......#...
.....###..
......#...
......#...
.....###..
......#...
..#...#...
.###.###..
..#...#...
..........'
art_ppm overlap <<<"$overlap_art"
sed '5s/.*/......#.../' <<<"$overlap_art" | art_ppm overlap_copied
sed '18s/.*/..#..##.../' <<<"$overlap_art" | art_ppm overlap_corner
# 20:00:00 in blocks of 3 x 3 that overlap by a row (gap -1): neither of
# the two shows the block's shape alone.
art_ppm overlap_all <<'EOF'
......
......
.###..
.###..
.###..
.###..
.###..
......
EOF

big_clock rect_clock rect 40 250  2 3 5 9 5 8
big_clock ellipse_clock ellipse 40 250  2 3 5 9 5 8
big_clock rect_residue rect 40 250  1 9 0 7 4 1  -draw "rectangle 40,250 273,251"
big_clock rect_nine_plus_one rect 40 250  1 9 0 7 4 1  -draw "rectangle 73,19 97,38"
big_clock rect_half_block rect 40 250  1 2 0 7 4 1  -draw "rectangle 73,196 97,205"

# --- the cases ----------------------------------------------------------------

failures=0
cases=0

# check NAME STATUS PATTERN OPTIONS... PICTURE: the decoder exits with STATUS
# and its output (stdout and stderr) matches the extended regex PATTERN.
check() {
  local name="$1" want_status="$2" pattern="$3" out status=0
  shift 3
  cases=$((cases + 1))
  # Into a file, not a pipe: Wine's own background processes inherit the
  # output and would hold a pipe open.
  "${clockshot[@]}" "$@" >output.txt 2>&1 || status=$?
  out="$(tr -d '\r' <output.txt)"
  if [ "$status" -eq "$want_status" ] && [[ "$out" =~ $pattern ]]; then
    printf 'ok    %-28s %s\n' "$name" "${out%%$'\n'*}"
  else
    printf 'FAIL  %-28s exit %d (want %d), output: %s (want /%s/)\n' "$name" "$status" "$want_status" "$out" "$pattern"
    failures=$((failures + 1))
  fi
}

init=--settings=initial
def=--settings=default

#     name                       exit  output                              options and picture
check "clock"                    0 '^12:34:56 2,8$'                        $init clock.ppm
check "clock, colour given"      0 '^12:34:56 2,8$'                        --geometry=1,1,0,0,0,0 --color=0x800000 clock.ppm
check "clock, whole blocks"      0 '^12:34:56 2,8$'                        $init --full-blocks clock.ppm
check "stray block"              1 'outside the blocks.*\(9,6\)'           $init stray.ppm
check "missing block"            1 'column 4 \(seconds tens\).*position 3.*empty position 2' $init gap.ppm
check "left-over block above"    1 'column 2 \(minutes tens\).*position 6.*empty position 3'          $init leftover_above.ppm
check "left-over row below"      1 'column 1 \(hours units\).*position 1.*empty position 0' $init leftover_below.ppm
check "zero digits"              0 '^20:05:09 0,10$'                       $init zeros.ppm
check "more than 9 blocks"       1 'column 4 \(seconds tens\) has more than 9' $init ten.ppm
check "minutes tens 6"           1 'column 2 \(minutes tens\) shows 6, more than 5' $init minutes60.ppm
check "hours 24"                 1 'hours show 24'                         $init hours24.ppm
check "hours tens 3"             1 'column 0 \(hours tens\) shows 3, more than 2' $init hours30.ppm
check "other colours, tolerance" 0 '^12:34:56 2,8$'                        $init noisy.ppm
check "no tolerance"             1 'column 3 \(minutes units\).*position 3.*empty position 2' $init --tolerance=0 noisy.ppm
check "only black, clean"       0 '^12:34:56 2,8$'                        $init --only-black clock.ppm
check "only black, grey pixels"  1 'neither black nor the block colour.*\(0,0\) with colour 128,128,128' $init --only-black noisy.ppm
check "count, grey frame"        0 '^inside 21 outside 0 other 42$'        $init --count framed.ppm
check "no clock"                 1 'no block-colour pixels'                $init empty.ppm
check "wrong colour"             1 'no block-colour pixels'                $init purple.ppm
check "purple given"             0 '^12:34:56 2,7$'                        --geometry=1,1,0,0,0,0 --color=0x800080 purple.ppm
check "region"                   0 '^12:34:56 2,8$'                        $init --region=2,1,9,9 framed.ppm
check "outside the region"       1 'outside the region, the first at \(1,10\)' $init --region=2,1,9,9 framed_stray.ppm
check "count"                    0 '^inside 21 outside 1 other 0$'         $init --region=2,1,9,9 --count framed_stray.ppm
check "hours tens 0, left given"  0 '^01:43:00 1,5$'                     $init --left=1 hours_tens_zero.ppm
check "big rectangles"           0 '^23:59:58 40,250$'                     $def --full-blocks rect_clock.ppm
check "big ellipses"             0 '^23:59:58 '                            $def ellipse_clock.ppm
check "big, scroll residue"      1 'outside the blocks'                    $def rect_residue.ppm
check "big, tenth block"         1 'column 1 \(hours units\) has more than 9' $def rect_nine_plus_one.ppm
check "big, half block"          1 'column 1 \(hours units\).*not whole'   $def --full-blocks rect_half_block.ppm
check "big, wrong geometry"      1 'outside the blocks|missing block|more than' $def --geometry=20,20,8,30,2,15 rect_clock.ppm
overlap=(--geometry=3,3,1,1,0,-2 --color=0x800000)
check "overlap, OR'ed, afresh"   0 '^16:00:00 1,18$'                       "${overlap[@]}" --afresh overlap.ppm
check "overlap, copied"          0 '^16:00:00 1,18$'                       "${overlap[@]}" overlap_copied.ppm
check "overlap, copied, afresh"  1 'differ from the clock 16:00:00 drawn afresh, the first at \(5,4\): a block.s pixel is not' "${overlap[@]}" --afresh overlap_copied.ppm
check "overlap, corner, afresh"  1 'the first at \(5,17\): a pixel outside every block.s shape is not black' "${overlap[@]}" --afresh overlap_corner.ppm
check "afresh, rectangles"       0 '^23:59:58 40,250$'                     $def --full-blocks --afresh rect_clock.ppm
check "afresh, no block alone"   1 'no block stands alone'                 --geometry=3,3,1,1,-1,-1 --color=0x800000 --afresh overlap_all.ppm
check "not a picture"            2 'not a complete binary PPM'             $init short.ppm
check "no such file"             2 'cannot open'                           $init missing.ppm
check "bad option"               2 'usage'                                 --region=1,2 clock.ppm

echo "clockshot: $((cases - failures)) of $cases cases passed"
[ "$failures" -eq 0 ]
