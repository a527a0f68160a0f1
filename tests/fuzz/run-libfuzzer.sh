#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (coverage-guided, under
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a while,
# to find what the test command's short runs do not and to grow the corpus.
#
#   tests/fuzz/run-libfuzzer.sh [--seconds N] [--jobs N] [--merge] [TARGET...]
#
#   --seconds N  how long each target runs (default 300)
#   --jobs N     parallel fuzzing processes per target (default 1)
#   --merge      afterwards, merge what was found into the committed corpus
#                (tests/fuzz/corpus/TARGET), keeping only inputs that add
#                coverage, so that it stays small
#   TARGET       parse_tune, geometry_movement, load_settings, command_line
#                or reg_text; all of them by default
#
# Needs clang-14 and libclang-rt-14-dev. The build and the working corpus go
# to build/libfuzzer; a failing input is kept there as crash-* (or
# timeout-*, leak-*), and libFuzzer prints how to run it again. Turn it into
# a plain test before fixing what it found.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

seconds=300
jobs=1
merge=0
targets=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    --merge) merge=1 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
all=(parse_tune geometry_movement load_settings command_line reg_text)
[ "${#targets[@]}" -eq 0 ] && targets=("${all[@]}")

cxx="${CXX_LIBFUZZER:-clang++-14}"
out="$root/build/libfuzzer"
mkdir -p "$out/obj"
flags=(-std=c++17 -g -O1 -fno-omit-frame-pointer -I"$root" -Wall -Wextra -Werror
       -fsanitize=address,undefined -fno-sanitize-recover=all)

# Sources every target links, compiled once with coverage: the core and
# the fakes, as the build lists them.
mapfile -t core < <(sed -n 's#^    \(core/.*\.cpp\)$#\1#p' cmake/core.cmake)
[ "${#core[@]}" -gt 0 ] || { echo "run-libfuzzer: no core sources in cmake/core.cmake" >&2; exit 2; }
mapfile -t -O "${#core[@]}" core < <(grep -o 'fake_[a-z_]*\.cpp' fakes/fakes.cmake | sed 's#^#fakes/#')
declare -A extra=(
  [command_line]="platform/win32/command_line.cpp"
  [reg_text]="platform/posix/reg_text.cpp"
)
# Longest input per target: a settings file of a kilobyte is already long
# (and each input reads it many times); the others need less.
declare -A max_len=([parse_tune]=128 [command_line]=128 [geometry_movement]=600 [load_settings]=1024 [reg_text]=1024)

objects=()
for src in "${core[@]}"; do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
  fi
  objects+=("$obj")
done

status=0
for t in "${targets[@]}"; do
  srcs=("tests/fuzz/fuzz_$t.cpp")
  [ -n "${extra[$t]:-}" ] && srcs+=(${extra[$t]})
  echo "== $t: building" >&2
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "${srcs[@]}" "${objects[@]}" -lgtest -lpthread -o "$out/fuzz_$t"
  work="$out/corpus/$t"
  mkdir -p "$work" "tests/fuzz/corpus/$t"
  echo "== $t: fuzzing for $seconds s" >&2
  (cd "$out" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ./"fuzz_$t" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
     -max_len="${max_len[$t]:-1024}" -timeout=10 -rss_limit_mb=2048 "$work" "$root/tests/fuzz/corpus/$t") || status=1
  if [ "$merge" = 1 ]; then
    echo "== $t: merging into tests/fuzz/corpus/$t" >&2
    merged="$out/merged/$t"
    rm -rf "$merged" && mkdir -p "$merged"
    (cd "$out" && ./"fuzz_$t" -merge=1 "$merged" "$root/tests/fuzz/corpus/$t" "$work" >/dev/null 2>&1) || status=1
    rm -f "tests/fuzz/corpus/$t"/*
    cp "$merged"/* "tests/fuzz/corpus/$t/"
    echo "== $t: $(ls "tests/fuzz/corpus/$t" | wc -l) inputs in the corpus" >&2
  fi
done
exit "$status"
