#!/usr/bin/env bash
# Installs what is missing, builds every build and runs every test: the
# native unit tests (plain and sanitized), the Windows builds' tests under
# Wine on a private X display, and the web build's tests on Node and in
# headless Chromium.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1
# The tests read the downloads unsigned; the signing test signs its own.
unset VEXO32_SIGN_CERT VEXO32_SIGN_KEY
scripts/build.sh linux win32 win64 web || exit 1
tests/web/npm-install.sh build/web/npm || exit 1

status=0
# Each build's results as a JUnit report, read back for the closing summary.
logs="$(mktemp -d "${TMPDIR:-/tmp}/vexo-test.XXXXXX")"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$logs"' EXIT
windows=()
if [ "$(nproc)" -ge 6 ]; then
  # Room enough: each Windows build's tests on a display and in a Wine
  # prefix of their own, beside the native and the web tests; their output
  # follows theirs.
  for preset in win32 win64; do
    scripts/with-display.sh ctest --preset "$preset" --output-junit "$logs/$preset.xml" >"$logs/$preset" 2>&1 &
    windows+=("$!")
  done
fi
reports=(linux="$logs/linux.xml")
if [ "$(nproc)" -ge 6 ]; then
  ctest --preset linux --output-junit "$logs/linux.xml" || status=1
else
  # Few CPUs: the portable tests, which build the tree twice more, take
  # their turn after the rest and one after the other, so that their
  # builds do not starve the tests that watch a display in real time.
  ctest --preset linux -LE '^portable$' --output-junit "$logs/linux.xml" || status=1
  ctest --preset linux -L '^portable$' -j 1 --output-junit "$logs/portable.xml" || status=1
  reports+=(portable="$logs/portable.xml")
fi
ctest --preset web --output-junit "$logs/web.xml" || status=1
if [ "${#windows[@]}" -gt 0 ]; then
  for i in 0 1; do
    wait "${windows[i]}" || status=1
  done
  cat "$logs/win32" "$logs/win64"
else
  scripts/with-display.sh bash -c 'rc=0; ctest --preset win32 --output-junit "$1/win32.xml" || rc=1
    ctest --preset win64 --output-junit "$1/win64.xml" || rc=1; exit $rc' windows "$logs" || status=1
fi
# The counts, the skipped tests with their reasons and the failed ones;
# a build whose tests did not run to the end fails here too.
scripts/test-summary.sh "${reports[@]}" web="$logs/web.xml" win32="$logs/win32.xml" \
  win64="$logs/win64.xml" || status=1
exit "$status"
