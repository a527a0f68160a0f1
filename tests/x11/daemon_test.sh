#!/usr/bin/env bash
# With the real daemon: xscreensaver on Xvfb, with a settings file that
# lists only this saver, runs it on -activate; the screen then shows the
# local time; on -deactivate the saver process ends.
#
# The daemon launches no saver as root, so Xvfb, the daemon and
# xscreensaver-command run as an unprivileged user (65534), with a home
# folder of their own; the saver is copied where that user may run it.
#
#   daemon_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/deps.sh installs it)"
user=65534
run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
  # Not root: the daemon runs as this user.
  run_as=()
fi

mkdir -p "$work/bin" "$work/home"
cp "$vexo32" "$work/bin/vexo32"
chmod 755 "$work/bin" "$work/bin/vexo32"
export HOME="$work/home"
write_xscreensaver_config "$work/bin/vexo32 --root"
[ "$(id -u)" -ne 0 ] || chown -R "$user:$user" "$work/home" "$work/bin"
mkdir -p "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
[ "$(id -u)" -ne 0 ] || chown "$user:$user" "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
vexo32="$work/bin/vexo32"
"${run_as[@]}" "$vexo32" --set Speed=14 2>"$work/set.err" || fail "--set failed"
fine_tuning_off

# The folder of the displays' sockets, as the root-run servers make it,
# where this is the first server since the machine started.
if [ "$(id -u)" -eq 0 ] && [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
fi
start_display

xs_command() {
  "${run_as[@]}" xscreensaver-command "$@" >>"$work/command.log" 2>&1
}

# start_daemon: the daemon, up once it answers. Now and then xscreensaver
# ends during its start, before it has done anything (status 1, nothing
# said, before it looks at the input devices); it is started again then,
# up to three times.
start_daemon() {
  local attempt deadline status
  for attempt in 1 2 3; do
    "${run_as[@]}" xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
    daemon_pid=$!
    deadline=$((SECONDS + 30))
    until xs_command -time; do
      if ! is_running "$daemon_pid"; then
        status=0
        wait "$daemon_pid" || status=$?
        echo "the daemon ended during its start with status $status (attempt $attempt):" >>"$work/restarts.log"
        tail -n 3 "$work/daemon.log" >>"$work/restarts.log"
        continue 2
      fi
      [ "$SECONDS" -lt "$deadline" ] || fail "the daemon did not answer"
      sleep 0.2
    done
    return 0
  done
  fail "the daemon ended during its start three times"
}
start_daemon
if [ -s "$work/restarts.log" ]; then
  pass "the daemon runs, after a start again: $(head -n1 "$work/restarts.log")"
else
  pass "the daemon runs"
fi

xs_command -activate || fail "-activate was refused"
shot="$(decode_clock 30 --settings=default)" || fail "no clock on the screen"
pass "the daemon runs the saver, which shows the local time: $shot"

running="$(pgrep -f "^$work/bin/vexo32 --root" || true)"
[ -n "$running" ] || fail "no saver process"

xs_command -deactivate || fail "-deactivate was refused"
# Looked for again and again: it has ended once two looks in a row find it gone.
deadline=$((SECONDS + 15))
gone=0
while [ "$gone" -lt 2 ]; do
  if [ -z "$(pgrep -f "^$work/bin/vexo32 --root" || true)" ]; then gone=$((gone + 1)); else gone=0; fi
  [ "$SECONDS" -lt "$deadline" ] || fail "the saver still runs after -deactivate"
  sleep 0.2
done
pass "on -deactivate the saver has ended"

# What the saver said reaches the daemon's log: nothing, neither while it
# ran nor while it ended after the daemon had gone from its window (no X
# error about what it freed).
said="$(grep '^vexo32: ' "$work/daemon.log" || true)"
[ -z "$said" ] || fail "the saver said: $said"
pass "the saver said nothing, also when it ended"
