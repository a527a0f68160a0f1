#!/usr/bin/env bash
# bench/run.sh refuses what it does not take, before it builds or measures
# anything: a measurement --only does not know, an option without its
# value, an unknown option; each with a message that names it, and
# status 2.
#
#   run_options_test.sh BENCH-RUN
set -uo pipefail
run="$1"
failures=0
while IFS='|' read -r arguments said; do
  # shellcheck disable=SC2086  # the arguments are words
  err="$(timeout 10 bash "$run" $arguments 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ] || [[ "$err" != "bench/run.sh: "*"$said"* ]]; then
    echo "FAIL: bench/run.sh $arguments: status $status, said '$err'" >&2
    failures=$((failures + 1))
  else
    echo "ok    bench/run.sh $arguments: status 2, '$err'"
  fi
done <<'CASES'
--only bogus|--only takes core instructions sizes savers web, not 'bogus'
--only sizes --only bogus --no-build|not 'bogus'
--only|--only needs a measurement
--seconds|--seconds takes a whole number of seconds, not ''
--seconds soon|not 'soon'
--fast|unknown argument --fast
CASES
[ "$failures" -eq 0 ]
