#!/usr/bin/env bash
# cmake --install puts the fine-tuning service and its timer under the
# systemd unit folder of the prefix, the service starting the installed
# vexo32 --fine-tune; here into a staging folder (DESTDIR), never into the
# machine's folders. systemd-analyze verify then checks both units as
# installed (the service once with its command at the staged vexo32,
# which is where verify can find it); a warning fails as an error does.
# Without systemd-analyze the check is skipped, and said so (status 77).
#
#   units_test.sh CMAKE BUILD-DIR PREFIX UNIT-DIR HACK-DIR
set -euo pipefail
cmake="$1" build="$2" prefix="$3" unitdir="$4" hackdir="$5"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-units.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/root"
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$unitdir" in /*) ;; *) unitdir="$prefix/$unitdir" ;; esac
case "$hackdir" in /*) ;; *) hackdir="$prefix/$hackdir" ;; esac
for component in finetune x11saver; do
  DESTDIR="$stage" "$cmake" --install "$build" --component "$component" >>"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install --component $component failed"; }
done
service="$stage$unitdir/vexo32-finetune.service"
timer="$stage$unitdir/vexo32-finetune.timer"
[ -f "$service" ] && [ -f "$timer" ] || fail "no vexo32-finetune.service and .timer in $unitdir"
installed="$(cd "$stage$unitdir" && ls)"
[ "$installed" = "$(printf 'vexo32-finetune.service\nvexo32-finetune.timer')" ] ||
  fail "installed more or less than the two units: $installed"
grep -qx "ExecStart=$hackdir/vexo32 --fine-tune" "$service" || fail "the service does not start $hackdir/vexo32 --fine-tune"
[ -x "$stage$hackdir/vexo32" ] || fail "no vexo32 at the service's command"
for line in Type=oneshot CapabilityBoundingSet=CAP_SYS_TIME NoNewPrivileges=yes ProtectSystem=strict \
  ReadWritePaths=/var/lib/vexo32 ProtectHome=yes PrivateTmp=yes PrivateNetwork=yes RestrictAddressFamilies=AF_UNIX \
  "SystemCallFilter=@system-service @clock"; do
  grep -qxF "$line" "$service" || fail "the service lacks $line"
done
grep -qx 'OnCalendar=hourly' "$timer" && grep -qx 'Persistent=true' "$timer" || fail "the timer is not hourly and persistent"
echo "ok    installs vexo32-finetune.service and .timer in $unitdir, starting $hackdir/vexo32 --fine-tune"

if ! command -v systemd-analyze >/dev/null; then
  echo "skip  systemd-analyze is not installed: the units are not verified"
  exit 77
fi
mkdir "$work/verify"
sed "s#^ExecStart=$hackdir/vexo32 #ExecStart=$stage$hackdir/vexo32 #" "$service" >"$work/verify/vexo32-finetune.service"
cp "$timer" "$work/verify/"
if ! systemd-analyze verify "$work/verify/vexo32-finetune.service" "$work/verify/vexo32-finetune.timer" \
  >"$work/verify.log" 2>&1 || [ -s "$work/verify.log" ]; then
  cat "$work/verify.log" >&2
  fail "systemd-analyze verify found fault with the units"
fi
echo "ok    systemd-analyze verify passes both units without a word"
