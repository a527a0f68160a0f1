# xscreensaver's settings tool as a person runs it, for the tests that
# drive it; sourced after e2e_lib.sh.
#
# The tool finds a saver's settings description only in its own folder,
# /usr/share/xscreensaver/config: the test's descriptions are mounted over
# that folder in a mount namespace of the tool's alone, which needs root;
# the machine's folder stays as it is. The tool shows no preview as root,
# so the tool and its display run as an unprivileged user (65534), as in
# daemon_test.sh. A test that cannot have that namespace skips (77), and
# says why.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: mounting the settings description where the tool reads it needs root"
  exit 77
fi
# A root without the right to make mount namespaces (some containers).
if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIPPED: this root may not make a mount namespace (unshare --mount), where the description is mounted"
  exit 77
fi
command -v xscreensaver-settings >/dev/null || fail "xscreensaver-settings is not installed (scripts/deps.sh)"
user=65534
run_as=(setpriv --reuid="$user" --regid="$user" --clear-groups)

# The folder of the displays' sockets, as the root-run servers make it,
# where this is the first server since the machine started.
if [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
fi

# visible_window PATTERN: the id of the first shown window whose name
# matches.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }
shown() { [ -n "$(visible_window "$1")" ]; }
gone() { ! shown "$1"; }

# start_settings_tool DESCRIPTIONS: the tool, as the user, on the display,
# with the folder DESCRIPTIONS where it reads the descriptions; its output
# in tool.log. Sets main, the id of its main window, once shown.
start_settings_tool() {
  unshare --mount --propagation private sh -c 'mount --bind "$1" /usr/share/xscreensaver/config && shift && exec "$@"' \
    mount-descriptions "$1" "${run_as[@]}" xscreensaver-settings >"$work/tool.log" 2>&1 &
  wait_until 30 shown '^XScreenSaver: ' || fail "the settings tool shows no window"
  main="$(visible_window '^XScreenSaver: ')"
}

# decline_daemon: with no daemon running the tool offers to start one,
# some 5 s after it started: declined.
decline_daemon() {
  if wait_until 30 shown '^Warning$'; then
    xdotool windowfocus --sync "$(visible_window '^Warning$')" key Escape
    wait_until 10 gone '^Warning$' || fail "the tool's warning does not go"
  fi
}

# preview_pane: where the tool's preview pane stands and its size: sets
# px, py, pw and ph.
preview_pane() {
  local pane
  pane="$(visible_window '^XScreenSaver Settings Preview$')"
  [ -n "$pane" ] || fail "no preview pane"
  IFS=, read -r px py pw ph _ <<<"$(window_geometry "$pane")"
}
