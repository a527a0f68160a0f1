#!/usr/bin/env bash
# A Windows program runs through the emulator (scripts/wine-run.sh) from a
# folder whose name holds spaces and letters beyond ASCII, as a checkout's
# may, whatever the locale the tests are run in.
#
#   any_path_test.sh WINE-RUN PROGRAM.exe
#
# PROGRAM is a GoogleTest program: --gtest_list_tests lists its tests.
#
# Also: the process that the runner starts is the program itself, with no
# launcher between them (for a 64-bit program Wine's usual loader puts its
# start.exe there), so that a test can stop a program by the process id it
# started and no launcher can refuse to start it.
set -euo pipefail
wine_run="$1" program="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-any-path.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/x y/vexo 32 ü é"
mkdir -p "$folder"
cp "$program" "$folder/"
copy="$folder/$(basename "$program")"
program_name="$copy"

#     the locale's variables
cases="LC_ALL=C
LC_ALL=POSIX
LANG=C
LANG=C.UTF-8"
while read -r setting; do
  status=0
  env -u LC_ALL -u LANG -u LC_CTYPE "$setting" "$wine_run" "$copy" --gtest_list_tests >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] && grep -q '^[A-Za-z_0-9]*\.' "$work/out" ||
    fail "with $setting the program at '$copy' ended with $status: $(tr -d '\r' <"$work/out" | head -n 5)"
  echo "ok    with $setting the program runs from '$folder'"
done <<<"$cases"

# One of its tests, repeated until it is stopped: a program that keeps
# running while the test looks at the process it started.
first="$(awk '{ sub(/\r$/, "") } /^[A-Za-z_0-9]*\.$/ { suite = $1 } /^  [A-Za-z_0-9]/ { print suite $1; exit }' "$work/out")"
[ -n "$first" ] || fail "no test named in the program's list: $(tr -d '\r' <"$work/out" | head -n 5)"
"$wine_run" "$copy" --gtest_repeat=-1 "--gtest_filter=$first" >"$work/repeat" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
for _ in $(seq 300); do
  grep -q 'PASSED\|FAILED' "$work/repeat" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
program="$(head -zn1 "/proc/$pid/cmdline" 2>/dev/null | tr -d '\0' | sed 's#.*[/\\]##')"
stop
grep -q 'PASSED\|FAILED' "$work/repeat" ||
  fail "the program did not run its test $first within 30 s: $(tr -d '\r' <"$work/repeat" | head -n 5)"
[ "$program" = "$(basename "$program_name")" ] ||
  fail "the runner's process $pid runs '$program', not the program $(basename "$program_name")"
echo "ok    the process the runner started is the program itself"
