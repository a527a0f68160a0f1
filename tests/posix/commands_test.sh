#!/usr/bin/env bash
# The commands over real files in a temporary folder, no X display:
#
#  - vexo32 --fine-tune, in a test build whose clock is kept in files
#    (fakes/file_clock.cpp), through every path of the check, with its
#    messages and exit statuses; two runs at once make one step; a
#    machine-wide file that could have been forged is not used;
#  - the real vexo32 --fine-tune without the right to set the clock, and
#    with fine tuning off: neither comes near the clock;
#  - vexo32 --fine-tune by a user other than root: told that it runs as
#    root, status 9, before anything is touched;
#  - settings files that are no files (a FIFO, a device, a folder, 2 MiB)
#    and UTF-16 exports: read or refused at once, with the defaults;
#  - a read-only home, one that does not exist, an unreadable user.reg
#    and a file that is no settings file: the designed defaults, what is
#    wrong told once, and --show says where the values came from; --set
#    changes nothing (over the last one unless given --replace);
#  - a value of 100000 characters, echoed cut to 80;
#  - 20 vexo32 --set at once, every change kept.
#
# No clock is set: the real vexo32 only runs where it may not set it, or
# with fine tuning off. As root the foreign files are made with another
# user (65534); without root those cases are left out, and said so.
#
#   commands_test.sh VEXO32 VEXO32-FAKECLOCK
set -uo pipefail
source "$(dirname "$0")/../lib/processes.sh"
vexo32="$(readlink -f "$1")"
fake="$(readlink -f "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/vexo32-commands.XXXXXX")"
chmod 755 "$work"
trap 'stop_processes 3 $(jobs -rp); rm -rf "$work"' EXIT
root=false
[ "$(id -u)" -eq 0 ] && root=true
user=65534

export XDG_CONFIG_HOME="$work/config" VEXO32_MACHINE_DIR="$work/machine" VEXO32_TEST_CLOCK="$work/clock"
export LC_ALL=C
unset DISPLAY XSCREENSAVER_WINDOW
mkdir -p "$work/clock"
machine="$VEXO32_MACHINE_DIR/machine.reg"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok    $*"; }

# run NAME COMMAND...: runs it for at most 20 s; sets status, out, err.
run() {
  local name="$1"
  shift
  timeout 20 "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  out="$(cat "$work/$name.out")"
  # Without a display --show and --set say once that they fit to none.
  err="$(grep -v '^vexo32: cannot open the X display (DISPLAY is not set): the sizes are not fitted to a screen$' "$work/$name.err")"
}

now=1766232000 # 2026-12-20 12:00:00 UTC
day=86400

# machine_file FINE TUNE LAST REST SUM: the machine-wide settings as a
# registry export, root's (or this user's), readable by all.
machine_file() {
  mkdir -p "$VEXO32_MACHINE_DIR"
  chmod 755 "$VEXO32_MACHINE_DIR"
  rm -f "$machine"
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Omba\\Vexo32]\n' >"$machine"
  local name value
  for name in Fine Tune Last Rest Sum; do
    value="$1"
    shift
    printf '"%s"=dword:%08x\n' "$name" $((value & 0xFFFFFFFF)) >>"$machine"
  done
  chmod 644 "$machine"
}

# stored NAME: the machine-wide value as a signed number.
stored() {
  local hex
  hex="$(sed -n "s/^\"$1\"=dword:\([0-9a-f]*\)\r*$/\1/p" "$machine")"
  [ -n "$hex" ] || { echo "none"; return; }
  local v=$((16#$hex))
  [ "$v" -ge 2147483648 ] && v=$((v - 4294967296))
  echo "$v"
}

# clock AT [right] [refuse] [slow]: the fake clock's time and switches;
# its record of steps starts empty.
clock() {
  rm -f "$work/clock"/*
  echo "$1" >"$work/clock/now"
  shift
  local s
  for s in "$@"; do : >"$work/clock/$s"; done
}
steps() { cat "$work/clock/steps" 2>/dev/null; }

# --- vexo32 --fine-tune through every path of the check ------------------

# NAME | clock | Fine Tune Last Rest Sum | status | steps | Fine Last Rest Sum after | stderr
cases=(
  "off|$now right|0 150 $((now - day)) 0 0|3||0 $((now - day)) 0 0|"
  "no drift|$now right|1 0 $((now - day)) 0 0|3||1 $((now - day)) 0 0|"
  "no right|$now|1 150 $((now - day)) 0 0|4||1 $((now - day)) 0 0|"
  "not started|$now right|1 150 0 777 5|5||1 $now 0 5|"
  "older than 365 days|$now right|1 150 $((now - 31536001)) 777 5|5||1 $now 0 5|"
  "ahead by more than 3 hours|$now right|1 150 $((now + 10801)) 777 5|5||1 $now 0 5|"
  "not due|$now right|1 150 $((now - 10799)) 0 0|6||1 $((now - 10799)) 0 0|"
  "a step of 0 s at 3 hours|$now right|1 150 $((now - 10800)) 0 0|0||1 $now 1620000 0|"
  "1.50 s a day over a day|$now right|1 150 $((now - day)) 0 10|0|1 12:00:01|1 $now 4320000 11|"
  "-2.50 s a day over a day|$now right|1 -250 $((now - day)) 0 0|0|-2 11:59:58|1 $now -4320000 -2|"
  "10 s a day over 30 days|$now right|1 1000 $((now - 30 * day)) 0 0|0|300 12:05:00|1 $now 0 300|"
  "too near midnight|$((now + 43130)) right|1 400 $((now + 43130 - day)) 0 0|7||1 $((now + 43130 - day)) 0 0|"
  "just inside midnight's bounds|$((now + 43130)) right|1 300 $((now + 43130 - day)) 0 0|0|3 23:58:53|1 $((now + 43130)) 0 3|"
  "not root|$now right user|1 150 $((now - day)) 0 0|9||1 $((now - day)) 0 0|vexo32: Vexo: Cannot fine-tune the clock: fine tuning runs as root, as vexo32-finetune.timer starts it every hour (sudo vexo32 --fine-tune makes one check now); nothing was done"
  "the clock refuses|$now right refuse|1 150 $((now - day)) 0 0|1||0 $now 4320000 1|vexo32: Vexo: Cannot adjust CMOS clock. Finetuning is disabled now."
)
for c in "${cases[@]}"; do
  IFS='|' read -r name at before want_status want_steps after want_err <<<"$c"
  # shellcheck disable=SC2086
  clock $at
  # shellcheck disable=SC2086
  machine_file $before
  run tune "$fake" --fine-tune
  read -r fine last rest sum <<<"$after"
  got="$(stored Fine) $(stored Last) $(stored Rest) $(stored Sum)"
  if [ "$status" -ne "$want_status" ]; then
    fail "$name: status $status, not $want_status ($out / $err)"
  elif [ "$(steps)" != "$want_steps" ]; then
    fail "$name: the clock was stepped '$(steps)', not '$want_steps'"
  elif [ "$got" != "$fine $last $rest $sum" ]; then
    fail "$name: stored Fine Last Rest Sum $got, not $after"
  elif [ "$err" != "$want_err" ]; then
    fail "$name: said '$err'"
  elif ! [[ "$out" =~ ^fine\ tuning:\ [^$'\n']+$ ]]; then
    fail "$name: printed not one line of what it did: '$out'"
  else
    pass "--fine-tune, $name: status $status${want_steps:+, stepped $want_steps}"
  fi
done

# A save that fails: no file may grow past 1 KiB (the limit of the file
# size), and the machine-wide file is larger than that.
clock "$now" right
machine_file 1 150 $((now - day)) 0 0
printf '; %s\n' "$(head -c 2000 /dev/zero | tr '\0' '-')" >>"$machine"
before="$(cat "$machine")"
run tune bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0" --fine-tune' "$fake"
if [ "$status" -ne 1 ] || [[ "$err" != *"vexo32: Vexo: Cannot save settings. Finetuning is disabled now."* ]]; then
  fail "a failed save: status $status, said '$err'"
elif [ "$(steps)" != "1 12:00:01" ] || [ "$(cat "$machine")" != "$before" ]; then
  fail "a failed save: stepped '$(steps)', the file changed"
else
  pass "--fine-tune, a save that fails: status 1, 'Cannot save settings.', the step stays"
fi

# Not root: nothing is touched, not even a machine-wide file that would
# keep a reader waiting, and no lock is taken.
clock "$now" right user
rm -rf "$VEXO32_MACHINE_DIR" && mkdir -p "$VEXO32_MACHINE_DIR" && mkfifo "$machine"
run tune "$fake" --fine-tune
if [ "$status" -ne 9 ] || [ "$out" != "fine tuning: not run as root: nothing done" ] ||
  [ "$(ls -A "$VEXO32_MACHINE_DIR")" != machine.reg ]; then
  fail "--fine-tune not as root: status $status, printed '$out', left $(ls -A "$VEXO32_MACHINE_DIR" | tr '\n' ' ')"
else
  pass "--fine-tune not as root: status 9 before anything is read, locked or written"
fi

# Two runs at once, each step taking half a second: the lock lets one
# step, and the other then finds the step not due.
clock "$now" right slow
machine_file 1 150 $((now - day)) 0 0
"$fake" --fine-tune >"$work/first.out" 2>&1 &
first=$!
"$fake" --fine-tune >"$work/second.out" 2>&1 &
second=$!
wait_until 20 none_running "$first" "$second" || fail "two runs at once did not end"
wait "$first"
s1=$?
wait "$second"
s2=$?
statuses="$(printf '%s\n' "$s1" "$s2" | sort | tr '\n' ' ')"
if [ "$(steps)" != "1 12:00:01" ] || [ "$statuses" != "0 6 " ]; then
  fail "two runs at once: steps '$(steps)', statuses $statuses"
else
  pass "--fine-tune twice at once: one step, the other not due"
fi

# A machine-wide file that another could have written is not used:
# nothing is done, the reason is told, and it is quick even for a FIFO.
refused=(
  "group-writable|chmod 664 \"\$machine\"|it may be written by group or others"
  "a link|mv \"\$machine\" \"\$machine.real\" && ln -s machine.reg.real \"\$machine\"|it is a symbolic link"
  "a FIFO|rm \"\$machine\" && mkfifo \"\$machine\"|it is a FIFO, not a regular file"
  "in a folder others may write|chmod 777 \"\$VEXO32_MACHINE_DIR\"|may be written by group or others"
)
$root && refused+=("another user's|chown $user \"\$machine\"|it belongs to user $user, not to root")
for c in "${refused[@]}"; do
  IFS='|' read -r name make reason <<<"$c"
  clock "$now" right
  machine_file 1 -100000 0 0 0
  rm -f "$machine.real"
  eval "$make"
  run tune "$fake" --fine-tune
  if [ "$status" -ne 8 ] || [[ "$err" != "vexo32: Vexo: Fine tuning cannot use $machine: "*"$reason"* ]] ||
    [ "$out" != "fine tuning: the machine-wide settings cannot be used: nothing done" ] || [ -n "$(steps)" ]; then
    fail "a machine-wide file $name: status $status, printed '$out', said '$err', stepped '$(steps)'"
  else
    pass "a machine-wide file $name is not used: status 8, '$reason'"
  fi
done
$root || echo "skip  a machine-wide file of another user (needs root to make)"

# A user may neither change the machine-wide file nor put another in its
# place, and so cannot forge what root's check acts on.
if $root; then
  clock "$now" right
  machine_file 1 150 $((now - day)) 0 0
  as_user=(setpriv --reuid=$user --regid=$user --clear-groups)
  mkdir -p "$work/forger" && chown $user "$work/forger"
  tries=0
  XDG_CONFIG_HOME="$work/forger" "${as_user[@]}" "$vexo32" --set Tune=-1000.00 >/dev/null 2>&1 || tries=$((tries + 1))
  "${as_user[@]}" sh -c 'echo "\"Tune\"=dword:fffe7960" >>"$0"' "$machine" 2>/dev/null || tries=$((tries + 1))
  "${as_user[@]}" sh -c 'echo forged >"$0.new" && mv "$0.new" "$0"' "$machine" 2>/dev/null || tries=$((tries + 1))
  run tune "$fake" --fine-tune
  if [ "$tries" -ne 3 ] || [ "$status" -ne 0 ] || [ "$(steps)" != "1 12:00:01" ]; then
    fail "a user forging the machine-wide file: $((3 - tries)) of 3 tries went through; status $status, stepped '$(steps)'"
  else
    pass "a user cannot forge the machine-wide file: root's check steps by the drift root set"
  fi
else
  echo "skip  a user forging root's machine-wide file (needs root)"
fi

# --- the real vexo32 --fine-tune, which never reaches the clock here ------

# As root (here, or a child that stays root without the right) and as
# another user, who is told that fine tuning runs as root.
as_other=()
$root && as_other=(setpriv --reuid=$user --regid=$user --clear-groups --inh-caps=-all --bounding-set=-all)
machine_file 0 150 $((now - day)) 0 0
run real "${as_other[@]}" "$vexo32" --fine-tune
if [ "$status" -ne 9 ] || [ "$out" != "fine tuning: not run as root: nothing done" ] ||
  [[ "$err" != "vexo32: Vexo: Cannot fine-tune the clock: fine tuning runs as root"* ]]; then
  fail "vexo32 --fine-tune as a user other than root: status $status, '$out' '$err'"
else
  pass "vexo32 --fine-tune as a user other than root: status 9, told that it runs as root"
fi
if $root; then
  run real "$vexo32" --fine-tune
  [ "$status" -eq 3 ] && [ "$out" = "fine tuning: off" ] || fail "vexo32 --fine-tune with fine tuning off: status $status, '$out' '$err'"
  [ "$status" -eq 3 ] && pass "vexo32 --fine-tune with fine tuning off: status 3"
  # Root without the right: a child whose bounding set holds no capability.
  machine_file 1 150 $((now - day)) 0 0
  run real setpriv --inh-caps=-all --bounding-set=-all "$vexo32" --fine-tune
  if [ "$status" -ne 4 ] || [ "$(stored Last)" != "$((now - day))" ]; then
    fail "vexo32 --fine-tune as root without the right: status $status, '$out' '$err'"
  else
    pass "vexo32 --fine-tune as root without the right to set the clock: status 4, nothing changed"
  fi
else
  echo "skip  the real vexo32 --fine-tune as root (needs root)"
fi

# --- settings files that are no files -----------------------------------

userfile="$XDG_CONFIG_HOME/vexo32/user.reg"
# --show's NAME=VALUE lines, without its comments.
values() { grep -v '^# ' <<<"$1"; }
# Its per-user ones.
user_values() { values "$1" | head -10; }
defaults="$(values "$("$vexo32" --show 2>/dev/null)")"
big_file() { head -c 2097152 /dev/zero | tr '\0' ';' >"$1"; }
utf16() { printf '\xff\xfe'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; }
export_v5='Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo]\r\n"xSize"=dword:00000028\r\n'
nofiles=(
  "a FIFO|mkfifo \"\$userfile\"|it is a FIFO, not a regular file"
  "a folder|mkdir \"\$userfile\"|it is a folder, not a regular file"
  "2 MiB|big_file \"\$userfile\"|it is larger than 1 MiB"
  "UTF-16 that does not decode|{ utf16 REGEDIT4; printf x; } >\"\$userfile\"|it is UTF-16 text of an odd number of bytes"
)
if $root; then
  nofiles+=("a device|mknod \"\$userfile\" c 1 5|it is a character device, not a regular file")
else
  nofiles+=("a device|ln -s /dev/zero \"\$userfile\"|it is a character device, not a regular file")
fi
for c in "${nofiles[@]}"; do
  IFS='|' read -r name make reason <<<"$c"
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/vexo32"
  if ! eval "$make" 2>/dev/null; then
    echo "skip  user.reg as $name: it cannot be made here"
    continue
  fi
  run show "$vexo32" --show
  if [ "$status" -ne 0 ] || [ "$(values "$out")" != "$defaults" ] ||
    [[ "$err" != *"vexo32: Vexo: Cannot load settings: $userfile: $reason; it is left as it is, and its settings take their defaults"* ]]; then
    fail "user.reg as $name: status $status, said '$err'"
  else
    pass "user.reg as $name: the defaults, and '$reason'"
  fi
done
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/vexo32"
utf16 "$export_v5" >"$userfile"
run show "$vexo32" --show
run set "$vexo32" --set Speed=30
if ! grep -qx 'xSize=40' "$work/show.out" || [ "$status" -ne 0 ] ||
  [ "$(head -c 2 "$userfile" | od -An -tx1 | tr -d ' ')" != fffe ] ||
  ! iconv -f UTF-16 -t UTF-8 "$userfile" | grep -q '^"Speed"=dword:0000001e'; then
  fail "a UTF-16 export: shown '$(cat "$work/show.out" | head -1)', --set status $status"
else
  pass "a UTF-16 export of regedit is read, and --set writes it back as UTF-16"
fi

# --- settings that cannot be read or made: the designed defaults ---------

# A read-only home, one that does not exist, and a user.reg that cannot
# be read give the defaults; only the last is told, naming the file and
# the reason. Modes bind a user other than root: as root these run as
# user 65534 (and a folder of his own), otherwise as this user.
as_user=()
$root && as_user=(setpriv --reuid=$user --regid=$user --clear-groups)
homes="$work/homes"
rm -rf "$homes" && mkdir -p "$homes/read-only" "$homes/unreadable/.config/vexo32" "$homes/parent"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo]\n"xSize"=dword:00000028\n' \
  >"$homes/unreadable/.config/vexo32/user.reg"
$root && chown -R $user "$homes"
chmod 555 "$homes/read-only" "$homes/parent"
chmod 000 "$homes/unreadable/.config/vexo32/user.reg"
unreadable_file="$homes/unreadable/.config/vexo32/user.reg"
# NAME | HOME | what is said | where the values came from
homes_cases=(
  "a read-only home|$homes/read-only||the defaults: $homes/read-only/.config/vexo32/user.reg does not exist; its folder $homes/read-only/.config/vexo32 cannot be made: Permission denied"
  "a home that does not exist|$homes/parent/gone||the defaults: $homes/parent/gone/.config/vexo32/user.reg does not exist; its folder $homes/parent/gone/.config/vexo32 cannot be made: Permission denied"
  "an unreadable user.reg|$homes/unreadable|vexo32: Vexo: Cannot load settings: $unreadable_file: Permission denied; it is left as it is, and its settings take their defaults|the defaults: $unreadable_file cannot be read: Permission denied"
)
for c in "${homes_cases[@]}"; do
  IFS='|' read -r name home said source <<<"$c"
  run show env -u XDG_CONFIG_HOME HOME="$home" "${as_user[@]}" "$vexo32" --show
  if [ "$status" -ne 0 ] || [ "$(user_values "$out")" != "$(user_values "$defaults")" ] || [ "$err" != "$said" ] ||
    ! grep -qxF "# per user (xSize xSpace xSpace2 ySize ySpace ySpace5 doRect Speed Gravity Color): $source" <<<"$out"; then
    fail "--show with $name: status $status, said '$err', printed '$out'"
  else
    pass "--show with $name: the defaults${said:+, told once}, and where they came from"
  fi
  run set env -u XDG_CONFIG_HOME HOME="$home" "${as_user[@]}" "$vexo32" --set Speed=30
  if [ "$status" -ne 1 ] || [[ "$err" != *"vexo32: Cannot save settings: "*"; nothing was changed"* ]]; then
    fail "--set with $name: status $status, said '$err'"
  else
    pass "--set with $name: status 1, nothing changed"
  fi
done
[ -z "$(ls -A "$homes/read-only")" ] && [ ! -e "$homes/parent/gone" ] || fail "something was made in a home that may not be written"

# A file that is no settings file: told once and ignored; --set leaves it
# as it is (status 1) unless given --replace.
rm -rf "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
mkdir -p "$XDG_CONFIG_HOME/vexo32"
printf 'my notes about the clock\nxSize=40\n' >"$userfile"
cp "$userfile" "$work/junk.before"
run show "$vexo32" --show
junk_said="vexo32: Vexo: Cannot load settings: $userfile: it is not a settings file: it does not begin with REGEDIT4; it is left as it is, and its settings take their defaults"
if [ "$status" -ne 0 ] || [ "$(user_values "$out")" != "$(user_values "$defaults")" ] || [ "$err" != "$junk_said" ]; then
  fail "--show over a file that is no settings file: status $status, said '$err'"
else
  pass "--show over a file that is no settings file: the defaults, told once"
fi
run set "$vexo32" --set Speed=30
if [ "$status" -ne 1 ] || ! cmp -s "$userfile" "$work/junk.before" ||
  [[ "$err" != *"vexo32: Cannot save settings: $userfile: it is not a settings file: it does not begin with REGEDIT4 (--set --replace puts a new one in its place); nothing was changed"* ]]; then
  fail "--set over a file that is no settings file: status $status, said '$err'"
else
  pass "--set over a file that is no settings file: status 1, the file as it was"
fi
run set "$vexo32" --set --replace Speed=30
if [ "$status" -ne 0 ] || [ "$(head -1 "$userfile")" != REGEDIT4 ] || ! grep -qx '"Speed"=dword:0000001e' "$userfile"; then
  fail "--set --replace over a file that is no settings file: status $status, said '$err', made '$(cat "$userfile")'"
else
  pass "--set --replace puts a settings file in its place"
fi

# A value of any length comes back cut to 80 characters.
long="$(head -c 100000 /dev/zero | tr '\0' '9')"
run long "$vexo32" --speed "$long"
if [ "$status" -ne 2 ] || [ "$(wc -c <"$work/long.err")" -gt 300 ] || [[ "$err" != *"99999…'"* ]]; then
  fail "a value of 100000 characters: status $status, $(wc -c <"$work/long.err") bytes said"
else
  pass "a value of 100000 characters is echoed cut to 80: status 2, $(wc -c <"$work/long.err") bytes said"
fi

# --- 20 --set at once ---------------------------------------------------

rm -rf "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
fields=(xSize xSpace xSpace2 ySize ySpace ySpace5 doRect Speed Gravity Color)
first_values=(30 5 20 10 3 9 1 40 5 0x010203)
second_values=(31 6 21 11 4 10 1 41 6 0x040506)
pids=()
for i in $(seq 0 19); do
  f=$((i % 10))
  if [ "$i" -lt 10 ]; then v="${first_values[$f]}"; else v="${second_values[$f]}"; fi
  extra=()
  $root && extra=("Tune=$i.00")
  "$vexo32" --set "${fields[$f]}=$v" "${extra[@]}" >"$work/set$i.out" 2>"$work/set$i.err" &
  pids+=($!)
done
wait_until 60 none_running "${pids[@]}" || fail "20 --set at once did not end"
bad=0
for i in $(seq 0 19); do
  wait "${pids[$i]}" || { bad=$((bad + 1)); echo "--set $i: $(cat "$work/set$i.err")" >&2; }
done
shown="$("$vexo32" --show 2>/dev/null)"
lost=""
for f in $(seq 0 9); do
  got="$(sed -n "s/^${fields[$f]}=//p" <<<"$shown")"
  a="${first_values[$f]}" b="${second_values[$f]}"
  [ "$got" = "$a" ] || [ "$got" = "$b" ] || lost+=" ${fields[$f]}=$got"
done
if $root; then
  tune="$(sed -n 's/^Tune=//p' <<<"$shown")"
  [[ "$tune" =~ ^([0-9]|1[0-9])\.00$ ]] || lost+=" Tune=$tune"
fi
if [ "$bad" -ne 0 ] || [ -n "$lost" ]; then
  fail "20 --set at once: $bad failed, lost:$lost"
else
  pass "20 --set at once: every one ended 0, no change lost"
fi

[ "$failures" -eq 0 ] || { echo "$failures failed" >&2; exit 1; }
