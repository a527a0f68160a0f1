#!/usr/bin/env bash
# A user.reg that is no settings file (a FIFO, which would keep a reader
# waiting for a writer) and a machine.reg that others may write: the saver
# starts at once, says what it does not use and why, draws the clock in
# the defaults, and never writes or replaces either.
#
#   unusable_settings_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

user_file="$XDG_CONFIG_HOME/vexo32/user.reg"
machine_file="$VEXO32_MACHINE_DIR/machine.reg"
mkdir -p "$XDG_CONFIG_HOME/vexo32" "$VEXO32_MACHINE_DIR"
mkfifo "$user_file"
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Omba\\Vexo32]\n"Fine"=dword:00000001\n"Tune"=dword:00000096\n' \
  >"$machine_file"
chmod 666 "$machine_file"
before="$(cat "$machine_file")"

start_display
start_saver unusable -root
shot="$(decode_clock 10 --settings=default)" || fail "no clock in the defaults on the screen"
pass "the saver runs in the defaults: $shot"

for said in "vexo32: Vexo: Cannot load settings: $user_file: it is a FIFO, not a regular file; it is left as it is, and its settings take their defaults" \
  "vexo32: Vexo: Cannot load settings: $machine_file: it may be written by group or others; it is left as it is, and its settings take their defaults"; do
  grep -qxF "$said" "$work/unusable.err" || fail "the saver did not say: $said"
done
pass "it says which files it does not use, and why"

kill -TERM "$saver_pid"
wait_for_exit "$saver_pid" 10 || fail "the saver did not end on SIGTERM"
[ -p "$user_file" ] || fail "user.reg is no longer the FIFO"
[ "$(cat "$machine_file")" = "$before" ] || fail "machine.reg was changed"
[ -z "$(find "$VEXO32_MACHINE_DIR" -mindepth 1 ! -name machine.reg)" ] || fail "the saver left files machine-wide"
pass "neither file was written, and nothing was added machine-wide"
