#!/usr/bin/env bash
# Installs what is missing, builds all three builds and runs every test:
# the native unit tests (plain and sanitized), then the Windows builds'
# tests under Wine on a private X display.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1
scripts/build.sh linux win32 win64 || exit 1

status=0
ctest --preset linux || status=1
scripts/with-display.sh bash -c 'rc=0; ctest --preset win32 || rc=1; ctest --preset win64 || rc=1; exit $rc' || status=1
exit "$status"
