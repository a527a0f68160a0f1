#!/usr/bin/env bash
# A Windows program runs through the emulator (scripts/wine-run.sh) from a
# folder whose name holds spaces and letters beyond ASCII, as a checkout's
# may, whatever the locale the tests are run in.
#
#   any_path_test.sh WINE-RUN PROGRAM.exe
#
# PROGRAM is a GoogleTest program: --gtest_list_tests lists its tests.
set -euo pipefail
wine_run="$1" program="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-any-path.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/x y/vexo 32 ü é"
mkdir -p "$folder"
cp "$program" "$folder/"
copy="$folder/$(basename "$program")"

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
