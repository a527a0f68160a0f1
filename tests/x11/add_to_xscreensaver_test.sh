#!/usr/bin/env bash
# The README's steps under xscreensaver, as written, by a user with an
# empty home, after the package is installed: vexo32 --add-to-xscreensaver
# makes ~/.xscreensaver with the system's list of savers and Vexo32 last
# (and, run again, changes nothing); then xscreensaver-settings lists
# "Vexo32 (a riddle)": picked in the list by typing its name, as a person
# may, it previews the clock.
#
# What the package installs is put where the tool looks: vexo32 on the
# PATH, and its settings description beside the machine's own ones in the
# folder mounted over the tool's (settings_tool_lib.sh, which also says
# who runs the tool).
#
#   add_to_xscreensaver_test.sh VEXO32 CLOCKSHOT X11HOST VEXO32-XML README
source "$(dirname "$0")/e2e_lib.sh"
description="$(readlink -f "$4")"
readme="$(readlink -f "$5")"
defaults=/etc/X11/app-defaults/XScreenSaver
source "$(dirname "$0")/settings_tool_lib.sh"
[ -r "$defaults" ] || fail "no $defaults: xscreensaver is not installed (scripts/deps.sh)"

# The README's steps: the commands of the shell block of its section on
# xscreensaver, comments left out.
mapfile -t steps < <(sed -n '/^### Under xscreensaver/,/^### /p' "$readme" | sed -n '/^```sh$/,/^```$/p' |
  grep -v '^```' | sed -E 's/[[:space:]]*#.*$//')
[ "${#steps[@]}" -eq 2 ] && [ "${steps[0]}" = "vexo32 --add-to-xscreensaver" ] &&
  [ "${steps[1]}" = "xscreensaver-settings" ] ||
  fail "the README's steps under xscreensaver are not the ones this test takes: $(printf "'%s' " "${steps[@]}")"

mkdir -p "$work/bin" "$work/home" "$work/descriptions" "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
cp "$vexo32" "$work/bin/vexo32"
cp /usr/share/xscreensaver/config/*.xml "$work/descriptions/"
cp "$description" "$work/descriptions/vexo32.xml"
chmod -R a+rX "$work/bin" "$work/descriptions"
export HOME="$work/home" PATH="$work/bin:$PATH"
chown -R "$user:$user" "$HOME" "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
"${run_as[@]}" vexo32 --set Fine=0 >/dev/null 2>"$work/set.err" || fail "--set failed"
fine_tuning_off

# step COMMAND...: one of the README's steps, as the user, without a shell;
# its standard output in step.out.
step() { "${run_as[@]}" "$@" >"$work/step.out" 2>"$work/step.err"; }

read -ra words <<<"${steps[0]}"
step "${words[@]}" || fail "'${steps[0]}' ended with status $?"
file="$HOME/.xscreensaver"
[ -f "$file" ] || fail "'${steps[0]}' made no $file: $(cat "$work/step.out")"
[ "$(stat -c %u "$file")" = "$user" ] || fail "$file is not the user's"
# The system's list under the user file's name, its last line carried on
# to the saver's.
stock="$(sed -n '/^\*programs:/,/\\n$/p' "$defaults" | sed '1s/^\*//')"
[ "$(grep -c . <<<"$stock")" -gt 50 ] || fail "$defaults holds no list of savers"
saver_line=$'\t\t\t\t"Vexo32 (a riddle)"  vexo32 --root\t\t    \\n'
listed="$(sed -n '/^programs:/,/\\n$/p' "$file")"
[ "$listed" = "$stock\\"$'\n'"$saver_line" ] ||
  fail "the list in $file is not the system's with Vexo32 last: $(diff <(echo "$stock") <(echo "$listed") | head)"
pass "'${steps[0]}' made $file: the $(grep -c . <<<"$stock")-line list of $defaults, Vexo32 last"

cp -p "$file" "$work/first"
inode="$(stat -c %i "$file")"
step "${words[@]}" || fail "'${steps[0]}' again ended with status $?"
grep -q 'already lists Vexo32 (a riddle): nothing changed' "$work/step.out" ||
  fail "run again, it said: $(cat "$work/step.out" "$work/step.err")"
cmp -s "$file" "$work/first" && [ "$(stat -c %i "$file")" = "$inode" ] || fail "run again, it rewrote $file"
pass "run again, it changes nothing"

# Wide enough for the tool's main window.
XVFB_SCREEN=1680x1050x24 start_display
start_settings_tool "$work/descriptions"
decline_daemon

previewing() { pgrep -u "$user" -f '^vexo32 --root --window-id ' >/dev/null; }
not_previewing() { ! previewing; }
# The first saver of the list, then Vexo32 by its name: the list's own
# search, which picks the row whose name starts with what is typed.
IFS=, read -r mx my _ <<<"$(window_geometry "$main")"
xdotool mousemove --sync $((mx + 120)) $((my + 250)) click 1
xdotool windowfocus --sync "$main" key Home
wait_until 10 not_previewing || fail "the first saver of the list is Vexo32, or its preview does not end"
xdotool type --delay 50 'Vexo32'
wait_until 20 previewing ||
  fail "typing Vexo32 in the list previews no vexo32: the tool runs $(pgrep -u "$user" -a | grep -v -e Xvfb -e xscreensaver-settings || true)"
# The search's entry, which covers the pane, goes; the row stays picked.
xdotool key Escape
preview_pane
shot="$(decode_clock 10 --settings=default --only-black --region="$px,$py,$pw,$ph")" ||
  fail "the ${pw} x ${ph} preview pane shows no whole clock of the local time"
pass "'${steps[1]}' lists Vexo32 (a riddle) and previews it: $shot"
