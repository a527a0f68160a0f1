#!/usr/bin/env bash
# Runs a test program on an Xvfb display of its own (24-bit, 1024 x 768),
# stopped by its process id when the program ends; the program's status
# is this script's.
#
#   on_display.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/../lib/processes.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-display.XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || stop_processes 3 "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb "$work" || exit 1
xvfb_pid="$XVFB_PID"
status=0
"$@" || status=$?
exit "$status"
