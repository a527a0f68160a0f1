#!/usr/bin/env bash
# Settings without a dialog: vexo32 --set stores them in the settings files
# in the registry's export format, --show prints them normalised, wrong
# ones change nothing, and a saver started afterwards draws with them.
#
#   settings_test.sh VEXO32 CLOCKSHOT X11HOST
source "$(dirname "$0")/e2e_lib.sh"

start_display

"$vexo32" --set xSize=40 ySize=12 xSpace=5 xSpace2=20 ySpace=3 ySpace5=9 doRect=1 Color=#ff8000 \
  Speed=250 Gravity=3 Tune=-1.25 2>"$work/set.err" || fail "--set failed"
expected='xSize=40
xSpace=5
xSpace2=20
ySize=12
ySpace=3
ySpace5=9
doRect=1
Speed=100
Gravity=3
Color=0x0080ff
Fine=0
Tune=-1.25
Last=0
Rest=0
Sum=0'
full="$("$vexo32" --show)"
shown="$(grep -v '^# ' <<<"$full")"
[ "$shown" = "$expected" ] || fail "--show printed:
$shown"
pass "--show prints what --set stored, normalised"

user="$XDG_CONFIG_HOME/vexo32/user.reg"
machine="$VEXO32_MACHINE_DIR/machine.reg"
for from in "# per user (xSize xSpace xSpace2 ySize ySpace ySpace5 doRect Speed Gravity Color): $user" \
  "# machine-wide (Fine Tune Last Rest Sum): $machine" "# sizes fitted to 1024x768"; do
  grep -qxF "$from" <<<"$full" || fail "--show does not say '$from': $full"
done
pass "--show says where the values came from and the screen they are fitted to"
grep -qx 'REGEDIT4' "$user" || fail "user.reg does not start as a registry export"
grep -qxF '[HKEY_CURRENT_USER\Control Panel\Screen Saver.Vexo]' "$user" || fail "no per-user key in user.reg"
grep -qxF '"xSize"=dword:00000028' "$user" || fail "xSize is not in user.reg"
grep -qxF '"Color"=dword:000080ff' "$user" || fail "Color is not in user.reg"
grep -qxF '[HKEY_LOCAL_MACHINE\SOFTWARE\Omba\Vexo32]' "$machine" || fail "no machine-wide key in machine.reg"
grep -qxF '"Tune"=dword:ffffff83' "$machine" || fail "Tune is not in machine.reg"
pass "the files hold the values as a registry export"

# A line added by hand stays; wrong settings change nothing.
printf '; my note\r\n' >>"$user"
cp "$user" "$work/user.before"
cp "$machine" "$work/machine.before"
for wrong in "xSize=abc" "Bogus=1" "Color=no-such-colour" "Color=#f8" "Tune=fast" "Last=5"; do
  status=0
  "$vexo32" --set Speed=20 "$wrong" 2>"$work/wrong.log" || status=$?
  [ "$status" -eq 2 ] || fail "--set $wrong ended with $status"
  grep -q "nothing was changed" "$work/wrong.log" || fail "--set $wrong said: $(cat "$work/wrong.log")"
  cmp -s "$user" "$work/user.before" || fail "--set $wrong changed user.reg"
  cmp -s "$machine" "$work/machine.before" || fail "--set $wrong changed machine.reg"
done
pass "wrong names and values are refused and change nothing"
"$vexo32" --set Speed=20 2>"$work/set.err" || fail "--set Speed=20 failed"
grep -q '^; my note' "$user" || fail "the line added by hand went away"
pass "a line added by hand stays"

start_saver settings -root
shot="$(decode_clock 10 --geometry=40,12,5,20,3,9 --color=0x0080ff --full-blocks --only-black)" ||
  fail "the screen shows no clean clock of 40 x 12 orange blocks"
pass "the saver draws with the settings: $shot"
