#!/usr/bin/env bash
# Measures what BENCHMARKS.md reports, not part of the test command:
#
#   bench/run.sh [--seconds N] [--no-build] [--only core|instructions|sizes|savers|web]...
#
#   core          Google Benchmark: the core on the null platform (a tick, the
#                 per-second update, a leg's planning, normaliseGeometry,
#                 r250Seed, allocations per call) and on the tests' fake
#                 framebuffer, and a memmove of the group rectangle (the
#                 physical limit of a tick)
#   instructions  valgrind's callgrind: instructions per call of the same
#                 operations, and the allocations over 100,000 calls
#   sizes         the stripped build/win32/Vexo32.scr, build/win64/Vexo32.scr
#                 and build/linux/vexo32, and the clock page's transfer of
#                 build/web/site: written into BENCHMARKS.md's table of
#                 sizes (bench/sizes.sh), so that it is the build's
#   savers        each saver running for N seconds (60 by default) on a
#                 1024x768 Xvfb: Vexo32.scr /s under Wine (the 32-bit and the
#                 64-bit build, default settings), xscreensaver's deco and
#                 popsquares with -root, build/linux/vexo32 -root, and the
#                 two floors of bench_floor (a bare 30 ms wake-up, and an X
#                 client doing a tick's least drawing): CPU time as a share
#                 of one core, and peak resident memory
#   web           the web build's site (build/web/site): what the clock page
#                 transfers, and what its service worker fetches beside it,
#                 as it is and gzipped as a static server sends it; and the
#                 page running N seconds in headless Chromium at
#                 1024x768 (and at a pixel ratio of 2), the CPU time of all
#                 the browser's processes as a share of one core, beside a
#                 black page in the same browser
#
# Without --only it does all five. It builds what it measures with the
# presets (linux, win32, win64, web) unless --no-build. Results go to stdout and
# to build/bench/ (the raw outputs and results.md, the table's rows).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds=60
build=1
chosen=()
refuse() { echo "bench/run.sh: $*" >&2; exit 2; }
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || refuse "--seconds takes a whole number of seconds, not '${2:-}'"
      seconds="$2"; shift ;;
    --no-build) build=0 ;;
    --only) [ "$#" -ge 2 ] || refuse "--only needs a measurement"; chosen+=("$2"); shift ;;
    -h|--help) awk 'NR > 1 && /^#/ {print; next} NR > 1 {exit}' "$0"; exit 0 ;;
    *) refuse "unknown argument $1" ;;
  esac
  shift
done
measurements=(core instructions sizes savers web)
for p in "${chosen[@]}"; do
  [[ " ${measurements[*]} " == *" $p "* ]] || refuse "--only takes ${measurements[*]}, not '$p'"
done
[ "${#chosen[@]}" -eq 0 ] && chosen=("${measurements[@]}")
wants() { local p; for p in "${chosen[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

out="$root/build/bench"
mkdir -p "$out"
results="$out/results.md"
: >"$results"
row() { echo "$*" | tee -a "$results"; }

linux="$root/build/linux"
if [ "$build" = 1 ]; then
  cmake --preset linux >/dev/null
  targets=(bench_core bench_fake bench_ticks bench_floor vexo32)
  cmake --build --preset linux -j8 --target "${targets[@]}" >/dev/null
  if wants sizes || wants savers; then
    for p in win32 win64; do
      cmake --preset "$p" >/dev/null
      cmake --build --preset "$p" -j8 --target Vexo32 >/dev/null
    done
  fi
  if wants web || wants sizes; then
    cmake --preset web >/dev/null
    cmake --build --preset web -j8 --target vexo32_web vexo_app_icons >/dev/null
    tests/web/npm-install.sh build/web/npm >/dev/null
  fi
fi

row "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
row ""
row "| What | Figure | Target |"
row "|---|---|---|"

if wants core; then
  "$linux/bench_core" --benchmark_min_time=0.5 --benchmark_format=json >"$out/bench_core.json" 2>/dev/null
  "$linux/bench_fake" --benchmark_min_time=0.5 --benchmark_format=json >"$out/bench_fake.json" 2>/dev/null
  python3 - "$out/bench_core.json" "$out/bench_fake.json" <<'PY' | tee -a "$results"
import json, sys
names = {
    "Tick": "a tick between changes of the second (null drawing)",
    "AdvanceMovement": "advanceMovement alone",
    "TickWithPerSecondUpdate": "a tick with the per-second update (null drawing)",
    "PlanLeg": "a leg's planning and its first move",
    "R250Seed": "r250Seed",
    "NormaliseGeometry/defaults|initial|shrinking:0": "normaliseGeometry, defaults on 1024x768",
    "NormaliseGeometry/defaults|initial|shrinking:1": "normaliseGeometry, initial record",
    "NormaliseGeometry/defaults|initial|shrinking:2": "normaliseGeometry, six values at 1000 on 640x480",
    "TickInARoomOneRowHigh": "advanceMovement in a room one row high",
    "MemmoveOfTheGroupRectangle": "memmove of 234x209 px (32 bpp) plus two strips: a tick at its physical limit",
    "TickOnTheFake": "a tick on the fake framebuffer (its per-pixel scroll)",
    "TickWithPerSecondUpdateOnTheFake": "a tick with the per-second update on the fake framebuffer",
}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        name = b["name"]
        t = b["cpu_time"]
        unit = b.get("time_unit", "ns")
        if unit == "ns" and t >= 1000:
            t, unit = t / 1000, "µs"
        extra = ""
        if "allocs/iter" in b:
            # Fewer than one in a hundred calls: the benchmark library's
            # own, once per run, not the loop's.
            a = b["allocs/iter"]
            extra = ", no allocation" if a < 0.01 else f", {a:.2g} allocations per call"
        print(f"| {names.get(name, name)} | {t:.3g} {unit} CPU{extra} | |")
PY
fi

if wants instructions; then
  n=100000
  for entry in "tick:saverTick*:a tick between changes of the second" \
              "second:saverTick*:a tick with the per-second update" \
              "move:advanceMovement*:advanceMovement, per 30 ms tick" \
              "plan:advanceMovement*:a leg's planning and its first move" \
              "normalise:normaliseGeometry*:normaliseGeometry, defaults" \
              "seed:r250Seed*:r250Seed"; do
    IFS=: read -r mode fn label <<<"$entry"
    report="$(valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.$mode" --toggle-collect="$fn" \
              "$linux/bench_ticks" "$mode" "$n" 2>/dev/null)"
    calls="$(echo "$report" | awk '{print $2}')"
    allocations="$(echo "$report" | awk '{print $4}')"
    ir="$(awk '/^summary:/ {print $2}' "$out/callgrind.$mode")"
    target=""
    [ "$mode" = tick ] && target="under 500"
    row "| $label: instructions per call (callgrind) | $((ir / calls)); $allocations allocations in $calls calls | $target |"
  done
fi

if wants sizes; then
  bash bench/sizes.sh "$root" --write "$root/BENCHMARKS.md" | grep '^| ' | grep -v -e '^| file ' -e '^|---' |
    while read -r line; do row "$line"; done
  echo "BENCHMARKS.md: its table of sizes is this build's" >&2
fi

if wants savers; then
  savers=("Vexo32.scr /s, 32-bit, under Wine=wine $root/build/win32/Vexo32.scr /s"
         "Vexo32.scr /s, 64-bit, under Wine=wine $root/build/win64/Vexo32.scr /s")
  for hack in deco popsquares; do
    [ -x "/usr/libexec/xscreensaver/$hack" ] && savers+=("xscreensaver $hack -root=/usr/libexec/xscreensaver/$hack -root")
  done
  [ -x "$linux/vexo32" ] && savers+=("vexo32 -root (native X11)=$linux/vexo32 -root")
  if [ -x "$linux/bench_floor" ]; then
    savers+=("the floor: a wake-up every 30 ms, nothing done=$linux/bench_floor wake"
             "the floor: an X client moving the group rectangle every 30 ms=$linux/bench_floor x11")
  fi
  # Names may hold blanks: measure-savers.sh takes NAME=COMMAND words, so
  # pass each with its blanks turned into underscores and back.
  words=()
  for s in "${savers[@]}"; do
    name="${s%%=*}"
    words+=("${name// /_}=${s#*=}")
  done
  VEXO_SCREEN=1024x768 scripts/with-display.sh bash bench/measure-savers.sh "$seconds" "${words[@]}" \
    2>"$out/savers.log" | tee "$out/savers.txt" | while read -r name cpu cpus peak wine xsrv status; do
      name="${name//_/ }"
      if [ "$status" != ok ]; then row "| $name | did not run (see build/bench/savers.log) | |"; continue; fi
      extra=""
      [ "$wine" != - ] && extra="; Wine server and the prefix's other Wine processes: $wine %"
      case "$name" in
        *32-bit*) target="under 1 % of one core (the .scr)" ;;
        *64-bit*) target="as the 32-bit" ;;
        *native*) target="under 0.2 % of one core and 4 MB resident" ;;
        *floor*) target="a limit" ;;
        *) target="a peer" ;;
      esac
      row "| $name, ${seconds} s at 1024x768 | $cpu % of one core (${cpus} s), peak RSS $(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}') MiB ($peak KiB)$extra; X server: $xsrv % | $target |"
    done
fi
if wants web; then
  site="$root/build/web/site"
  # What the clock page loads: the page, its style and script, the module,
  # the service worker, the app's manifest and the tab's icon; and what the
  # service worker fetches beside them for offline use: the settings page
  # and the app's icons.
  page_files=(index.html site.css clock.js vexo32.js vexo32.wasm sw.js manifest.webmanifest icon-32.png)
  offline_files=(settings.html settings.js icon-192.png icon-512.png icon-maskable-512.png)
  # transfer FILE...: raw and zipped, the files' bytes as they are and
  # gzipped as a static server sends them; parts, each file's.
  transfer() {
    raw=0
    zipped=0
    parts=()
    local f r z
    for f in "$@"; do
      r="$(stat -c %s "$site/$f")"
      z="$(gzip -6 -c "$site/$f" | wc -c)"
      raw=$((raw + r))
      zipped=$((zipped + z))
      parts+=("$f $r/$z")
    done
  }
  transfer "${page_files[@]}"
  row "| the clock page's transfer (${page_files[*]}) | $zipped bytes gzipped ($(awk -v b="$zipped" 'BEGIN {printf "%.1f", b / 1024}') KiB; $raw bytes as they are): $(IFS=,; echo "${parts[*]}" | sed 's/,/, /g') (as they are/gzipped) | |"
  transfer "${offline_files[@]}"
  row "| the service worker's fetches beside it (${offline_files[*]}) | $zipped bytes gzipped ($raw bytes as they are): $(IFS=,; echo "${parts[*]}" | sed 's/,/, /g') (as they are/gzipped) | |"
  r="$(stat -c %s "$site/vexo32.wasm")"
  row "| vexo32.wasm, the core and the adapters | $r bytes ($(gzip -6 -c "$site/vexo32.wasm" | wc -c) gzipped) | |"
  node bench/measure-web.js "$seconds" "$site" build/web/npm/node_modules 2>"$out/web.log" | tee "$out/web.txt" |
    while read -r name cpu cpus peak processes; do
      case "$name" in
        clock-page) label="the clock page in headless Chromium (software drawing)" ;;
        clock-page-2x) label="the clock page at a pixel ratio of 2 (2048x1536 device pixels, blocks of 50x40)" ;;
        black-page) label="the floor: a black page in the same browser" ;;
        wake-page) label="the floor: a page whose 30 ms timer does nothing" ;;
        pixel-page-2x) label="the floor: the same at a pixel ratio of 2 (its canvas of the window's CSS size, the window's frames of 2048x1536)" ;;
        *) label="the floor: a page whose 30 ms timer changes one pixel of a canvas of the window's size" ;;
      esac
      row "| $label, ${seconds} s at 1024x768 | $cpu % of one core (${cpus} s, all $processes of the browser's processes together) | |"
    done
fi
echo "results: $results" >&2
