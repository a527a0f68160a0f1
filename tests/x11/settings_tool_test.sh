#!/usr/bin/env bash
# With xscreensaver's own settings tool, driven as a person drives it (by
# xdotool): its preview pane shows the whole clock; its Settings window
# for Vexo32 changes no option when its controls are only tabbed through;
# and every number typed into a number control stays as typed, in the
# middle and at the ends of the control's range. What the tool made of it
# is the command it saves in ~/.xscreensaver. The previews it ends say
# nothing.
#
# The tool runs as in settings_tool_lib.sh.
#
#   settings_tool_test.sh VEXO32 CLOCKSHOT X11HOST VEXO32-XML
source "$(dirname "$0")/e2e_lib.sh"
description="$(readlink -f "$4")"

source "$(dirname "$0")/settings_tool_lib.sh"

mkdir -p "$work/bin" "$work/home" "$work/descriptions" "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
cp "$vexo32" "$work/bin/vexo32"
cp "$description" "$work/descriptions/vexo32.xml"
chmod -R a+rX "$work/bin" "$work/descriptions"
export HOME="$work/home"
saver="$work/bin/vexo32"
write_xscreensaver_config "$saver --root"
chown -R "$user:$user" "$HOME" "$XDG_CONFIG_HOME" "$VEXO32_MACHINE_DIR"
"${run_as[@]}" "$saver" --set Fine=0 >/dev/null 2>"$work/set.err" || fail "--set failed"
fine_tuning_off

# Wide enough for the Settings window, which opens beside the main one.
XVFB_SCREEN=1680x1050x24 start_display

start_settings_tool "$work/descriptions"

preview_runs() { pgrep -u "$user" -f "^$saver --root --window-id " >/dev/null; }
wait_until 20 preview_runs || fail "the tool runs no preview: $(pgrep -u "$user" -a -f "$saver" || true)"
decline_daemon

preview_pane
shot="$(decode_clock 10 --settings=default --only-black --region="$px,$py,$pw,$ph")" ||
  fail "the ${pw} x ${ph} preview pane shows no whole clock of the local time"
pass "the tool's ${pw} x ${ph} preview shows the whole clock: $shot"

# saved_command: the command of the one saver in the programs: list of
# ~/.xscreensaver, its continued lines joined, blanks made single.
saved_command() {
  sed -n '/^programs:/,/\\n/p' "$HOME/.xscreensaver" | tr '\n\t' '  ' |
    sed -E 's/\\n.*//; s/^programs://; s/\\ / /g; s/ +/ /g; s/^ //; s/ $//'
}
saved_is() { [ "$(saved_command)" = "$1" ]; }

# open_settings: the tool's Settings window for the saver (Alt+S in the
# main window), with the input focus on its first control, Block width;
# sets dialog.
open_settings() {
  xdotool windowfocus --sync "$main" key alt+s
  others() {
    dialog="$(xdotool search --onlyvisible --name '^XScreenSaver: ' 2>/dev/null | grep -vx "$main" | head -n1 || true)"
    [ -n "$dialog" ]
  }
  wait_until 10 others || fail "Alt+S opens no Settings window"
  xdotool windowfocus --sync "$dialog"
}

# save BACK EXPECTED WHAT: Shift+Tab BACK times from the focused control
# goes back past Block width to Save, the last button, which Space presses:
# the window closes, and the saved command must become EXPECTED.
save() {
  local back="$1" expected="$2" what="$3"
  xdotool key --delay 30 --repeat "$back" shift+Tab
  xdotool key space
  closed() { ! xdotool search --onlyvisible --name '^XScreenSaver: ' 2>/dev/null | grep -qvx "$main"; }
  if ! wait_until 10 closed; then
    screenshot "$work/last-shot.ppm"
    fail "$what: Save was not pressed, the Settings window stays open"
  fi
  wait_until 10 saved_is "$expected" || fail "$what: the tool saved '$(saved_command)', not '$expected'"
}

# Tabbed through from Block width to the colour (six number fields, the
# two sliders, the shape), where the colour is typed: only the colour.
open_settings
xdotool key --delay 30 --repeat 9 Tab
xdotool type --delay 30 '#ff8000'
save 10 "$saver --root --color \"#ff8000\"" "tabbed through"
pass "tabbing through every control changes nothing: $(saved_command)"

# type_into VALUE...: from Block width on, each value typed into the next
# number control over what it holds, then Tab.
type_into() {
  local v
  for v in "$@"; do
    xdotool key ctrl+a
    xdotool type --delay 30 -- "$v"
    xdotool key Tab
  done
}

# The six number fields in the tool's order: Block width, Gap within a
# pair, Gap between pairs, Block height, Gap between blocks, Gap above the
# fifth; then Save, seven controls back. The defaults (25 8 30 20 2 15)
# add no option; the colour stays.
rounds=(
  "24 5 29 19 1 14|--xsize 24 --xspace 5 --xspace2 29 --ysize 19 --yspace 1 --yspace5 14"
  "25 8 30 20 2 15|"
  "26 9 31 21 3 16|--xsize 26 --xspace 9 --xspace2 31 --ysize 21 --yspace 3 --yspace5 16"
  "319 -24 443 1 215 -107|--xsize 319 --xspace -24 --xspace2 443 --ysize 1 --yspace 215 --yspace5 -107"
)
for round in "${rounds[@]}"; do
  values="${round%%|*}"
  options="${round#*|}"
  open_settings
  # shellcheck disable=SC2086 # one value a word
  type_into $values
  save 7 "$saver --root${options:+ $options} --color \"#ff8000\"" "typed $values"
  pass "typed $values, saved: $(saved_command)"
done

# Every preview the tool started it also ended, when its settings changed:
# what those savers said is in the tool's log, and none said anything (no
# X error about what it freed when its window went).
said="$(grep '^vexo32: ' "$work/tool.log" || true)"
[ -z "$said" ] || fail "a preview said: $said"
pass "the previews that the tool started and ended said nothing"
