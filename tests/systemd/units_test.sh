#!/usr/bin/env bash
# The fine-tuning service and its timer as cmake --install puts them,
# staged (DESTDIR) with the prefix /usr, never into the machine's folders:
# in /lib/systemd/system, where Debian 12 keeps its packages' units;
# the service starts the installed /usr/bin/vexo32 --fine-tune as root with
# the right to set the clock and nothing else, the timer is hourly, and
# systemd-analyze verify finds no fault with either (the service checked
# once with its command at the staged vexo32, where verify can find it);
# a warning fails as an error does. Without systemd-analyze that check is
# skipped, and said so (status 77).
#
#   units_test.sh CMAKE BUILD-DIR
set -euo pipefail
cmake="$1" build="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-units.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/root"
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr --component x11saver >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
units="$stage/lib/systemd/system"
service="$units/vexo32-finetune.service"
timer="$units/vexo32-finetune.timer"
[ -f "$service" ] && [ -f "$timer" ] || fail "no vexo32-finetune.service and .timer in /lib/systemd/system"
grep -qx 'ExecStart=/usr/bin/vexo32 --fine-tune' "$service" || fail "the service does not start /usr/bin/vexo32 --fine-tune"
[ -x "$stage/usr/bin/vexo32" ] || fail "no vexo32 at the service's command"
for line in Type=oneshot User=root CapabilityBoundingSet=CAP_SYS_TIME AmbientCapabilities= NoNewPrivileges=yes \
  ProtectSystem=strict ReadWritePaths=/var/lib/vexo32 ProtectHome=yes PrivateTmp=yes PrivateNetwork=yes \
  RestrictAddressFamilies=AF_UNIX "SystemCallFilter=@system-service @clock" "SuccessExitStatus=3 5 6 7"; do
  grep -qxF "$line" "$service" || fail "the service lacks $line"
done
grep -qx 'OnCalendar=hourly' "$timer" && grep -qx 'Persistent=true' "$timer" || fail "the timer is not hourly and persistent"
echo "ok    installs vexo32-finetune.service and .timer in /lib/systemd/system, starting /usr/bin/vexo32 --fine-tune"

if ! command -v systemd-analyze >/dev/null; then
  echo "skip  systemd-analyze is not installed: the units are not verified"
  exit 77
fi
mkdir "$work/verify"
sed "s#^ExecStart=/usr/bin/vexo32 #ExecStart=$stage/usr/bin/vexo32 #" "$service" >"$work/verify/vexo32-finetune.service"
cp "$timer" "$work/verify/"
# The units' Documentation, the manual page, is looked up where it was staged.
if ! MANPATH="$stage/usr/share/man" systemd-analyze verify "$work/verify/vexo32-finetune.service" "$work/verify/vexo32-finetune.timer" \
  >"$work/verify.log" 2>&1 || [ -s "$work/verify.log" ]; then
  cat "$work/verify.log" >&2
  fail "systemd-analyze verify found fault with the units"
fi
echo "ok    systemd-analyze verify passes both units without a word"
