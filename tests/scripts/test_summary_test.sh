#!/usr/bin/env bash
# The test command's closing summary, read from the JUnit reports of a real
# ctest run over a small project whose tests pass, fail, time out and skip
# (with a reason in each of the forms the tests use, one with characters
# that XML escapes, and one with no output at all).
#
#   test_summary_test.sh SUMMARY-SCRIPT
set -euo pipefail
summary="$(readlink -f "$1")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo-summary.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(summary NONE)
enable_testing()
function(case name code)
  add_test(NAME ${name} COMMAND sh -c "${code}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 2)
endfunction()
case(passes "echo all well")
case(fails "echo 'it broke'; exit 1")
case(hangs "sleep 30")
case(needs_root "echo before; echo 'SKIPPED: this needs root'; echo after; exit 77")
case(no_tool "echo 'skip  systemd-analyze is not installed'; exit 77")
case(escaped "echo 'e2e: SKIP: <a> & \"b\" needs it'; exit 77")
case(says_why_last "echo 'no display of its own'; exit 77")
case(silent "exit 77")
CMAKE
cmake -S "$work/project" -B "$work/b" >/dev/null
(cd "$work/b" && ctest --output-junit "$work/one.xml" >/dev/null 2>&1) || true
[ -s "$work/one.xml" ] || fail "ctest wrote no JUnit report"
cp "$work/one.xml" "$work/two.xml"
: >"$work/empty.xml"

# case: REPORTS... | expected status | lines the summary must hold
check() {
  local want="$1" reports="$2" out status=0 line
  shift 2
  # shellcheck disable=SC2086
  out="$(cd "$work" && "$summary" $reports 2>&1)" || status=$?
  [ "$status" -eq "$want" ] || fail "summary of $reports: status $status, not $want:"$'\n'"$out"
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$out" || fail "summary of $reports lacks the line '$line':"$'\n'"$out"
  done
}

check 1 "linux=one.xml" \
  "  linux  1 passed, 2 failed, 5 skipped" \
  "5 skipped:" \
  "  linux  needs_root: SKIPPED: this needs root" \
  "  linux  no_tool: skip  systemd-analyze is not installed" \
  "  linux  escaped: e2e: SKIP: <a> & \"b\" needs it" \
  "  linux  says_why_last: no display of its own" \
  "  linux  silent: (the test gave no reason)" \
  "2 failed:" \
  "  linux  fails" \
  "  linux  hangs"
# Two builds: the counts of each, the skips of both.
check 1 "linux=one.xml win32=two.xml" \
  "  linux  1 passed, 2 failed, 5 skipped" \
  "  win32  1 passed, 2 failed, 5 skipped" \
  "10 skipped:" "4 failed:" "  win32  needs_root: SKIPPED: this needs root"
# A build without a report, or with an empty one, did not run to the end.
check 1 "web=missing.xml" "  web    no results: its tests did not run to the end" "0 skipped:" "0 failed:"
check 1 "web=empty.xml" "  web    no results: its tests did not run to the end"
check 2 "linux"
check 2 "=one.xml"

# All passed or skipped: status 0, and the skips still listed.
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(summary NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME skips COMMAND sh -c "echo 'SKIPPED: not here'; exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
CMAKE
rm -rf "$work/b"
cmake -S "$work/project" -B "$work/b" >/dev/null
(cd "$work/b" && ctest --output-junit "$work/good.xml" >/dev/null 2>&1) || fail "the passing project failed"
check 0 "linux=good.xml" "  linux  1 passed, 0 failed, 1 skipped" "1 skipped:" "  linux  skips: SKIPPED: not here" "0 failed:"
echo "ok: the summary counts, lists the skips with their reasons and the failures"
